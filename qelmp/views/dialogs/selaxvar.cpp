/*
 * Lets the user pick the variable of one axis and turns the choice into a signed number, negative
 * for a reversed axis. The constructor takes the request from the shared DlgParamBlock, fills the
 * list and selects the current variable. fillList() sets listBase_ and hasNone_, on which the
 * conversions between list row and variable depend, so it has to run before them. processOK()
 * writes a changed variable to the window, has the axis ranged anew and collects the windows to
 * redraw.
 */
#include "qelmp/views/dialogs/selaxvar.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QStringLiteral>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/window_management.h"
#include "qelmp/views/windows/window_ranges.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"

namespace qel {

selaxvar::selaxvar(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "selaxvar", modal, 352, 429, "selaxvar");
  ListBox1 = formListBox(this, "ListBox1", 10, 10, 332, 320, false);
  ListBox1->addItem(QStringLiteral("New Item"));
  CheckBox1 = formCheckBox(this, "CheckBox1", "Reverse Variable Range", 20, 340, 300);
  std::tie(PushButton1, PushButton2) = makeOkCancelButtons(this, {"PushButton1", 70}, {"PushButton2", 190}, 380);
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &selaxvar::processListBox);
  // Slots run in the order they are connected: accept() closes the dialog first, but processOK()
  // still runs within the same double click, before a caller waiting in exec() goes on.
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &selaxvar::processOK);
}

void selaxvar::processListBox() { qWarning("selaxvar::processListBox(): Not implemented yet!"); }
void selaxvar::processOK() { qWarning("selaxvar::processOK(): Not implemented yet!"); }

selaxvarDlg::selaxvarDlg(ViewModel& model, QWidget* parent)
    : selaxvar(parent),
      model_(model),
      collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)),
      window_(static_cast<WindowSettings*>(DlgParamBlock.ptr2)),
      viewMode_(DlgParamBlock.index),
      index_(DlgParamBlock.window - 1),
      command_(DlgParamBlock.mode) {
  DlgParamBlock.result = 0;
  current_ = axisVariable();
  fillList();
  const char* axis = command_ == cmd::XVariable ? "X" : command_ == cmd::YVariable ? "Y" : "Z";
  DlgParamBlock.setCaption(platform::cformat("Select %s-Variable of Window %d", axis, index_ + 1));
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  // The inverse of variableOfItem(). On a surface with "none", variable 3 gives row 3 + 1 - 0 = 4;
  // in a list that starts at variable 1 it gives row 2. There variable 0 gives -1, and no row is
  // selected.
  const int item = current_ == 0 && hasNone_ ? 0 : std::abs(current_) + hasNone_ - listBase_;
  if (item >= 0 && item < ListBox1->count()) ListBox1->setCurrentRow(item);
  CheckBox1->setChecked(current_ < 0);
  // Zero carries no sign, so there is nothing to reverse.
  CheckBox1->setEnabled(current_ != 0);
  enableWhileChosen(*ListBox1, *PushButton1);
}

int32_t& selaxvarDlg::axisVariable() {
  return command_ == cmd::XVariable ? window_->xVar : command_ == cmd::YVariable ? window_->yVar : window_->zVar;
}

int selaxvarDlg::variableOfItem(int k) const { return hasNone_ && k == 0 ? 0 : listBase_ - hasNone_ + k; }

void selaxvarDlg::fillList() {
  ListBox1->clear();
  const bool surface = viewMode_ == kViewSurface;
  const bool zAxis = command_ != cmd::XVariable && command_ != cmd::YVariable;
  bool none = false, sectionCoordinate = false;
  listBase_ = 1;
  hasNone_ = 0;
  if (surface) {
    listBase_ = 0;
    const bool mapWindow = window_->xVar == 0 && window_->yVar == 1;
    if (zAxis && !mapWindow) {
      none = true;
      // Surface variables count from 0, so "none" needs a row of its own that shifts the others by
      // one. In the other views 0 is no listed variable and can itself mean "none", so a listBase_
      // of 0 is enough.
      hasNone_ = 1;
    }
  } else if (command_ == cmd::XVariable) {
    sectionCoordinate = viewMode_ == kViewSection;
    if (sectionCoordinate) listBase_ = 0;
  } else if (zAxis && (viewMode_ == kViewScatter || (viewMode_ == kViewSection && window_->xVar != 0))) {
    // A section offers "none" for Z only while its X axis shows a variable, not the section
    // coordinate (xVar 0).
    none = true;
    listBase_ = 0;
  }
  if (none) ListBox1->addItem(QStringLiteral("none"));
  if (sectionCoordinate) ListBox1->addItem(QStringLiteral("Section Coordinate"));
  if (surface) {
    // isoVars is read from 0, vars below from 1, which is why listBase_ differs between them.
    for (int j = 0; j < std::min<int>(collection_->variables().isoVarCount, kIsoSurfaceSlots); ++j)
      ListBox1->addItem(platform::toQString(collection_->variables().isoVars[static_cast<size_t>(j)].plainLabel));
  } else {
    for (int v = 1; v <= std::min<int>(collection_->variables().varCount, kMaxVariables); ++v)
      ListBox1->addItem(platform::toQString(collection_->variables().vars[static_cast<size_t>(v)].plainLabel));
  }
}

void selaxvarDlg::processListBox() {
  const int row = chosenRow(*ListBox1);
  // The reversal belongs to the variable shown at opening. Picking another clears it, and going
  // back does not set it again.
  if (row >= 0 && variableOfItem(row) != std::abs(current_)) CheckBox1->setChecked(false);
}

void selaxvarDlg::processOK() {
  const int row = chosenRow(*ListBox1);
  if (row < 0) return;
  int chosen = variableOfItem(row);
  if (CheckBox1->isChecked()) chosen = -chosen;
  // An unchanged choice leaves result at 0 and marks no window.
  if (chosen == current_) return;
  DlgParamBlock.result = 1;
  changedWindows_.windows.mark(viewMode_, index_ + 1);
  ViewModel& model = model_;
  if (command_ == cmd::XVariable) {
    window_->xVar = chosen;
    // The old range belonged to the former variable; the unset minimum is in place before
    // autoRangeWindow() runs below.
    window_->xMin = kUnsetRange;
  } else if (command_ == cmd::YVariable) {
    window_->yVar = chosen;
    window_->yMin = kUnsetRange;
  } else {
    window_->zVar = chosen;
    window_->zMin = kUnsetRange;
    if (viewMode_ >= kViewScatter && viewMode_ <= kViewSurface) model.griddingOf(viewMode_, index_ + 1).levelCount = 0;
    if (chosen == 0) window_->plotMode = 0;
  }
  autoRangeWindow(model, *collection_, viewMode_, index_, *window_, changedWindows_);
  // Runs once the new variable is stored, and adds its windows to those already marked.
  changedWindows_ |= validateWindowVariables(model, collection_->variables());
}

}  // namespace qel
