/*
 * Edits the user's iso-surface variables directly in the collection's table and keeps the first
 * four records out of the list. List line n stands for table position n + 4, and the slots convert
 * between the two. Add, Update, Delete and both syncs write the records and then call
 * updateControls, which rebuilds the list and drops the selection. Selecting a line runs
 * processAlready, which sets selected_ and enables the buttons; Edit loads that line and turns the
 * next Add into an update.
 */
#include "qelmp/collection/dialogs/defisovardlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <string>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

namespace {

constexpr int kFixedIsoVars = 4;
// Counts the four fixed records too, so 15 are left for the user: at a count of 18 the new record
// takes position 18, and at 19 adding is refused.
constexpr int kMaxIsoVarsInUse = 19;

// The value text of a definition: the bottom and top of surface variable 1
// by name, other values with the given form.
std::string isoValueText(const ISOSURVAR& iso, const char* format) {
  // The two special values have a meaning only for surface variable 1. They can be compared
  // exactly, as processAdd stores the same constants.
  if (iso.surfaceVariable == 1 && iso.isoValue == kIsoBottom) return "Bottom";
  if (iso.surfaceVariable == 1 && iso.isoValue == kIsoTop) return "Top";
  std::string text = platform::cformat(format, iso.isoValue);
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

defisovarDlg::defisovarDlg(QWidget* parent)
    : defisovar(parent), collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)) {
  DlgParamBlock.result = 0;
  if (!collection_) return;
  for (int v = 1; v <= collection_->variables().varCount && v < kVariableSlots; ++v) {
    const QString label = platform::toQString(collection_->variables().vars[static_cast<size_t>(v)].plainLabel);
    ComboBox1->addItem(label);
    ComboBox2->addItem(label);
  }
  if (collection_->variablesToWrite({}).isoVarCount > kFixedIsoVars)
    setNew(&collection_->variablesToWrite({}).isoVars[kFixedIsoVars]);
  updateControls();
  processAlready();
}

void defisovarDlg::setNew(ISOSURVAR* iso) {
  if (!iso) return;
  // Variables count from 1 and box entries from 0, so variable 3 is entry 2. Setting the index
  // does not fire activated, so processSurVar cannot replace the value set below.
  ComboBox1->setCurrentIndex(iso->variable - 1);
  ComboBox2->setCurrentIndex(iso->surfaceVariable - 1);
  LineEdit1->setText(platform::toQString(isoValueText(*iso, "%12.4f")));
}

void defisovarDlg::updateControls() {
  {
    // Blocked so that processAlready does not run against a half-built list; the state it would
    // set is reset by hand below.
    const QSignalBlocker block(ListBox1);
    ListBox1->clear();
    for (int i = kFixedIsoVars; collection_ && i < collection_->variables().isoVarCount; ++i)
      ListBox1->addItem(platform::toQString(collection_->variables().isoVars[static_cast<size_t>(i)].plainLabel));
  }
  if (topLine_ < ListBox1->count())
    ListBox1->scrollToItem(ListBox1->item(topLine_), QAbstractItemView::PositionAtTop);
  editIndex_ = selected_ = -1;
  selectedCount_ = 0;
  for (QPushButton* b : {PushButton4, PushButton5, PushButton6, PushButton7}) b->setEnabled(false);
}

void defisovarDlg::endEditing() {
  editIndex_ = -1;
  PushButton8->setText("Add");
}

void defisovarDlg::processAlready() {
  selectedCount_ = 0;
  int line = -1;
  for (int i = 0; i < ListBox1->count(); ++i) {
    if (!ListBox1->item(i)->isSelected()) continue;
    ++selectedCount_;
    line = i;
  }
  selected_ = selectedCount_ == 1 ? line : -1;
  PushButton4->setEnabled(selectedCount_ >= 1);
  for (QPushButton* b : {PushButton5, PushButton6, PushButton7}) b->setEnabled(selectedCount_ == 1);
  // An edit lasts only while its line is the sole selection; selecting a second line as well makes
  // selected_ -1 and ends it.
  if (editIndex_ >= 0 && selected_ != editIndex_) endEditing();
}

// Offers the value of the first user record on the same surface variable; with no such record the
// typed text stays.
void defisovarDlg::processSurVar(int position) {
  if (!collection_) return;
  const int surface = position + 1;
  for (int i = kFixedIsoVars; i < collection_->variables().isoVarCount; ++i) {
    const ISOSURVAR& iso = collection_->variables().isoVars[static_cast<size_t>(i)];
    if (iso.surfaceVariable != surface) continue;
    LineEdit1->setText(platform::toQString(isoValueText(iso, "%g")));
    return;
  }
}

void defisovarDlg::processEdit() {
  if (!collection_ || selected_ < 0) return;
  editIndex_ = selected_;
  setNew(&collection_->variablesToWrite({}).isoVars[static_cast<size_t>(selected_ + kFixedIsoVars)]);
  PushButton8->setText("Update");
}

// Call this after the new fields are set, because the label is made from the record, and before
// updateControls, which lists that label.
void defisovarDlg::redefined(ISOSURVAR& iso) {
  iso.valid = 0;
  iso.dirty = 1;
  iso.rangeMin = bromlet::xmiss;
  if (CollectionViews* views = collection_->views())
    views->makeIsoSurfaceVarLabel(iso, collection_->variables().vars.data());
  changed_ = true;
}

void defisovarDlg::processAdd() {
  if (!collection_) return;
  const int variable = ComboBox1->currentIndex() + 1;
  const int surface = ComboBox2->currentIndex() + 1;
  const std::string text = platform::fromQString(LineEdit1->text());
  float value = 0.0f;
  // Text that does not parse as a number counts as 0 and is not refused.
  if (!platform::parseFloat(text, value)) value = 0.0f;
  if (surface == 1) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The b test must come first, since "bottom" also contains a t. One such letter is enough,
    // upper or lower case.
    if (lower.find('b') != std::string::npos) value = kIsoBottom;
    else if (lower.find('t') != std::string::npos) value = kIsoTop;
  }
  // An update needs no free slot, so the limit applies only to adding. A box without a selection
  // has index -1 and fails the check as variable 0.
  const bool adding = editIndex_ < 0;
  if (variable < 1 || surface < 1 || value == bromlet::xmiss ||
      (adding && collection_->variables().isoVarCount >= kMaxIsoVarsInUse)) {
    platform::showMessage(platform::MessageIcon::Warning, "Could not add iso-surface variable ...",
                          "Invalid definition or too many iso-variables.");
    endEditing();
    return;
  }
  const int position = adding ? collection_->variablesToWrite({}).isoVarCount++ : editIndex_ + kFixedIsoVars;
  ISOSURVAR& iso = collection_->variablesToWrite({}).isoVars[static_cast<size_t>(position)];
  iso.kind = position;
  iso.variable = variable;
  iso.surfaceVariable = surface;
  iso.isoValue = value;
  redefined(iso);
  topLine_ = std::max(position - kFixedIsoVars, 0);
  updateControls();
  endEditing();
}

void defisovarDlg::processDelete() {
  if (!collection_) return;
  bool removed = false;
  for (int line = ListBox1->count() - 1; line >= 0; --line) {
    if (!ListBox1->item(line)->isSelected()) continue;
    auto& table = collection_->variablesToWrite({}).isoVars;
    const int position = line + kFixedIsoVars;
    std::move(table.begin() + position + 1, table.begin() + collection_->variables().isoVarCount,
              table.begin() + position);
    --collection_->variablesToWrite({}).isoVarCount;
    removed = true;
  }
  if (!removed) return;
  // Records that moved down keep their position as their kind.
  for (int i = kFixedIsoVars; i < collection_->variables().isoVarCount; ++i)
    collection_->variablesToWrite({}).isoVars[static_cast<size_t>(i)].kind = i;
  changed_ = true;
  topLine_ = 0;
  updateControls();
}

// Skips records that already match, the selected one among them, so they are not marked for
// computing again.
template <class Differs, class Set>
bool defisovarDlg::synchronise(Differs differs, Set set) {
  bool any = false;
  for (int i = kFixedIsoVars; i < collection_->variables().isoVarCount; ++i) {
    ISOSURVAR& iso = collection_->variablesToWrite({}).isoVars[static_cast<size_t>(i)];
    if (!differs(iso)) continue;
    set(iso);
    redefined(iso);
    any = true;
  }
  return any;
}

void defisovarDlg::processVSync() {
  if (!collection_ || selected_ < 0) return;
  const int variable = collection_->variables().isoVars[static_cast<size_t>(selected_ + kFixedIsoVars)].variable;
  synchronise([&](const ISOSURVAR& iso) { return iso.variable != variable; },
              [&](ISOSURVAR& iso) { iso.variable = variable; });
  // Must be taken before updateControls, which sets selected_ to -1.
  topLine_ = selected_;
  updateControls();
}

void defisovarDlg::processSSync() {
  if (!collection_ || selected_ < 0) return;
  const ISOSURVAR& model = collection_->variables().isoVars[static_cast<size_t>(selected_ + kFixedIsoVars)];
  const int surface = model.surfaceVariable;
  const float value = model.isoValue;
  // Surface variable and value are copied together, since the bottom and top values mean something
  // only with surface variable 1.
  synchronise([&](const ISOSURVAR& iso) { return iso.surfaceVariable != surface || iso.isoValue != value; },
              [&](ISOSURVAR& iso) {
                iso.surfaceVariable = surface;
                iso.isoValue = value;
              });
  topLine_ = selected_;
  updateControls();
}

void defisovarDlg::processOK() { DlgParamBlock.result = changed_ ? 1 : 0; }

void defisovarDlg::processHelp() { showDialogHelp("IDH_QEL_DEFSURF"); }

}  // namespace qel
