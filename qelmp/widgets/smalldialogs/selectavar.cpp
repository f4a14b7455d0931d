/*
 * Lists the labels of a collection's variables or iso-surface variables, selects a starting entry
 * and writes the user's choice to the shared parameter block. The constructor takes its inputs
 * from the block, and processOK compares the choice with the index still standing there. Rows
 * count from 0, while ordinary variables count from 1, so both methods convert between the two.
 */
#include "qelmp/widgets/smalldialogs/selectavar.h"

#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>

#include "platform/latin1.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"

namespace qel {
namespace {

std::string lowered(const char* text) {
  std::string s(text);
  // std::tolower is defined only for EOF and the values of unsigned char, hence the parameter
  // type: a negative char must not reach it.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

selectavar::selectavar(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "selectavar", modal, 422, 363, "");
  std::tie(PushButton1, PushButton2) = makeOkCancelButtons(this, {"PushButton1", 110}, {"PushButton2", 220}, 320);
  ListBox1 = makeWidget<QListWidget>(this, "ListBox1", 10, 10, 402, 295);
  ListBox1->addItem("New Item");
}

void selectavar::processOK() { qWarning("selectavar::processOK(): Not implemented yet!"); }

selectavarDlg::selectavarDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : selectavar(parent, name, modal, flags) {
  DlgParamBlock.result = 0;
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  DlgParamBlock.setText(lowered(DlgParamBlock.text));
  const std::string search = DlgParamBlock.text;
  ListBox1->clear();
  preselection_ = -1;
  const auto* collection = static_cast<const RCollection*>(DlgParamBlock.ptr1);
  if (collection && DlgParamBlock.mode == 0) {
    const int count = std::min(collection->variables().varCount, kMaxVariables);
    // A valid number takes precedence over the search text; index 0 or one above count leaves the
    // preselection to the search.
    if (DlgParamBlock.index > 0 && DlgParamBlock.index <= count) preselection_ = DlgParamBlock.index - 1;
    // Slot 0 of vars is not listed: variable 5 stands in row 4.
    for (entry_ = 1; entry_ <= count; ++entry_) {
      const char* label = collection->variables().vars[static_cast<size_t>(entry_)].label;
      ListBox1->addItem(platform::toQString(label));
      // Only the first match counts, as preselection_ is no longer negative after it. An empty
      // search text matches the first label.
      if (preselection_ < 0 && lowered(label).find(search) != std::string::npos) preselection_ = entry_ - 1;
    }
  } else if (collection && DlgParamBlock.mode == 1) {
    const int count = std::min(collection->variables().isoVarCount, kIsoSurfaceSlots);
    for (entry_ = 0; entry_ < count; ++entry_) {
      const char* label = collection->variables().isoVars[static_cast<size_t>(entry_)].label;
      ListBox1->addItem(platform::toQString(label));
      if (preselection_ < 0 && lowered(label).find(search) != std::string::npos) preselection_ = entry_;
    }
  }
  // This also selects the row, so the preselected entry counts as chosen and OK starts enabled.
  if (preselection_ >= 0) ListBox1->setCurrentRow(preselection_);
  enableWhileChosen(*ListBox1, *PushButton1);
}

void selectavarDlg::processOK() {
  int k = chosenRow(*ListBox1);
  if (k < 0) return;
  if (DlgParamBlock.mode == 0) ++k;
  // An unchanged choice leaves result at 0, just as a cancelled dialog does. In mode 0 with index
  // 5, OK on row 4 gives k = 5 and returns here.
  if (k == DlgParamBlock.index) return;
  DlgParamBlock.index = k;
  DlgParamBlock.result = 1;
}

}  // namespace qel
