#pragma once
// The variable choice of an export answered as a user who wants them all:
// "All", then OK.
#include <QDialog>

#include "qelmp/io/export/dialogs/outvarseldlg.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {

inline void chooseEveryVariable(ScriptedPrompter& prompter) {
  prompter.onDialog([](QDialog& d) {
    auto& choice = dynamic_cast<outvarselDlg&>(d);
    choice.processAll();
    choice.processOK();
    return 1;
  });
}

}  // namespace qel::test
