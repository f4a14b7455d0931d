/*
 * Asks for a variable by a round trip through the shared DlgParamBlock: ask() stores the question
 * there, runs the dialog, then reads the result and the index back from the same block.
 */
#include "qelmp/collection/dialogs/variable_question_dialogs.h"

#include "platform/prompter.h"
#include "qelmp/mainwin/params/dlgparamblock.h"
#include "qelmp/mainwin/smalldialogs/selectavar.h"

namespace qel {
namespace {

int ask(RCollection& collection, const std::string& caption, const std::string& key, int preselected,
        int& variable) {
  if (!caption.empty()) DlgParamBlock.setCaption(caption);
  DlgParamBlock.ptr1 = &collection;
  DlgParamBlock.mode = 0;
  DlgParamBlock.index = preselected;
  DlgParamBlock.setText(key);
  selectavarDlg dialog;
  platform::prompter().runDialog(dialog);
  // A result other than 1 leaves the caller's variable as it was.
  if (DlgParamBlock.result != 1) return 0;
  variable = DlgParamBlock.index;
  return 1;
}

}  // namespace

int VariableQuestionDialogs::identify(RCollection& collection, const std::string& caption, const std::string& key,
                                      int& variable) {
  return ask(collection, caption, key, -1, variable);
}

int VariableQuestionDialogs::chooseVariable(RCollection& collection, const std::string& caption,
                                            const std::string& key, int& variable) {
  // The old choice goes in by value and the new one comes back by reference, so one variable can
  // serve as both.
  return ask(collection, caption, key, variable, variable);
}

}  // namespace qel
