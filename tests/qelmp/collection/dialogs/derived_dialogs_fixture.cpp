/*
 * Sets up a six-variable collection for tests of derived variables and answers in the user's
 * place. Questions about which variable is meant are served from a queue of variable numbers,
 * while dialogs are driven by handlers queued on prompts. Both have to be filled before the call
 * that asks. The question handler, the dialog block and the choice table are shared by the whole
 * program, so the constructor resets or installs them.
 */
#include "tests/qelmp/collection/dialogs/derived_dialogs_fixture.h"
#include "tests/support/variable_set_writer.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <gtest/gtest.h>

#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"

namespace qel::test {

// Caption and key are recorded even when no answer is left. In that case the result is 0 and
// variable is not touched.
int QueuedQuestions::identify(RCollection&, const std::string& caption, const std::string& key, int& variable) {
  captions.push_back(caption);
  keys.push_back(key);
  if (answers.empty()) return 0;
  variable = answers.front();
  answers.pop_front();
  return 1;
}

int QueuedQuestions::chooseVariable(RCollection& c, const std::string& caption, const std::string& key,
                                    int& variable) {
  return identify(c, caption, key, variable);
}

DerivedDialogTest::DerivedDialogTest() : c(*host, host->currentStation()) {
  resetDlgParamBlock();
  resetDerivedVarChoices();
  c.setViews(&views);
  // The literal is split after \xB0 because C is a hexadecimal digit and would otherwise be read
  // as part of the escape.
  create(c, "derived", {"Depth [m]", "Temperature [\xB0" "C]", "Salinity [psu]", "Oxygen [umol/kg]",
                        "Phosphate [umol/kg]", "Time [days since 1950-01-01 12:00:00]"});
  for (int v = 1; v <= writableVariables(c).storedVarCount; ++v)
    writableVariables(c).vars[static_cast<size_t>(v)].kind = -1;
  c.initIsoSurfaceVariables();
  setVariableQuestions(&questions);
}

DerivedDialogTest::~DerivedDialogTest() {
  // questions is destroyed with the fixture, so the global pointer to it has to be cleared first.
  setVariableQuestions(nullptr);
  c.close(true);
}

// An unknown label fails the test but still returns row 0, so the test carries on with the first
// choice.
int DerivedDialogTest::rowOf(const std::string& label) {
  for (int r = 0; r < kDerivedVarChoiceCount; ++r)
    if (label == DerivedVarChoices[static_cast<size_t>(r)].label) return r;
  ADD_FAILURE() << "no choice " << label;
  return 0;
}

void DerivedDialogTest::answerText(const std::string& text) {
  // The text is copied into the handler, which runs after this function has returned.
  prompts.onDialog([text](QDialog& dialog) {
    auto& entry = dynamic_cast<smpleditDlg&>(dialog);
    entry.LineEdit1->setText(QString::fromLatin1(text.c_str()));
    entry.PushButton1->click();
    return dialog.result();
  });
}

void DerivedDialogTest::cancelDialog() {
  prompts.onDialog([](QDialog& dialog) {
    dialog.reject();
    return 0;
  });
}

}  // namespace qel::test
