/*
 * Asks the user which variable of a collection is meant and returns its 1-based number. The
 * question object calls ask, which loads DlgParamBlock, runs the dialog and reads the block again.
 * The dialog takes its inputs from the block while it is constructed, and processOK writes the
 * choice back. Cancelling leaves result 0.
 */
#include "qelmp/collection/dialogs/identifyvar.h"

#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>

#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"

namespace qel {
namespace {

// Goes through unsigned char because tolower is undefined for negative values, which Latin-1
// letters above 0x7F would be where char is signed.
std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The block must be filled before the dialog is constructed, since the constructor reads it.
// Returns 1 with the chosen number in variable, or 0 with variable untouched.
int ask(RCollection& collection, const std::string& caption, const std::string& key, int previous, int& variable) {
  DlgParamBlock.ptr1 = &collection;
  if (!caption.empty()) DlgParamBlock.setCaption(caption);
  DlgParamBlock.setText(key);
  DlgParamBlock.index = previous;
  identifyvarDlg dialog;
  platform::prompter().runDialog(dialog);
  if (DlgParamBlock.result != 1) return 0;
  variable = DlgParamBlock.index;
  return 1;
}

}  // namespace

identifyvar::identifyvar(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "identifyvar", modal, 348, 429, "");
  ListBox1 = makeWidget<QListWidget>(this, "ListBox1", 10, 10, 328, 365);
  std::tie(PushButton1, PushButton2) = makeOkCancelButtons(this, {"PushButton1", 40}, {"PushButton2", 218}, 390);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &identifyvar::processOK);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &identifyvar::processListBox);
}

void identifyvar::processOK() { qWarning("identifyvar::processOK(): Not implemented yet!"); }
void identifyvar::processListBox() { qWarning("identifyvar::processListBox(): Not implemented yet!"); }

identifyvarDlg::identifyvarDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : identifyvar(parent, name, modal, flags) {
  auto* collection = static_cast<RCollection*>(DlgParamBlock.ptr1);
  previous_ = DlgParamBlock.index;
  DlgParamBlock.result = 0;
  if (DlgParamBlock.caption[0]) setWindowTitle(platform::toQString(DlgParamBlock.caption));
  const std::string key = lowerCase(DlgParamBlock.text);
  DlgParamBlock.setText(key);
  int preselected = -1;
  const int count = collection ? std::clamp(collection->variables().varCount, 0, kMaxVariables) : 0;
  for (int v = 1; v <= count; ++v) {
    const std::string label = collection->variables().vars[v].plainLabel;
    ListBox1->addItem(platform::toQString(label));
    // The first label that contains the key wins, ignoring case; an empty key matches nothing.
    // With the key "sal" and "Salinity [psu]" as variable 3, row 2 is preselected.
    if (preselected < 0 && !key.empty() && lowerCase(label).find(key) != std::string::npos) preselected = v - 1;
  }
  // A valid previous answer outranks the match by key. A previous answer of -1, or one beyond the
  // count, leaves the match in place.
  if (previous_ >= 1 && previous_ <= count) preselected = previous_ - 1;
  if (preselected >= 0) ListBox1->setCurrentRow(preselected);
  enableWhileChosen(*ListBox1, *PushButton1);
}

void identifyvarDlg::processOK() {
  const int chosen = chosenRow(*ListBox1) + 1;
  if (chosen < 1) return;
  // With no previous answer (-1), whatever is chosen counts as a change.
  if (chosen != previous_) changed_ = true;
  DlgParamBlock.index = chosen;
  DlgParamBlock.result = 1;
}

int IdentifyVariableQuestions::identify(RCollection& collection, const std::string& caption, const std::string& key,
                                        int& variable) {
  return ask(collection, caption, key, -1, variable);
}

int IdentifyVariableQuestions::chooseVariable(RCollection& collection, const std::string& caption,
                                              const std::string& key, int& variable) {
  // The current value goes in by value as the previous answer and by reference as the output, so
  // it is still there after a cancel.
  return ask(collection, caption, key, variable, variable);
}

}  // namespace qel
