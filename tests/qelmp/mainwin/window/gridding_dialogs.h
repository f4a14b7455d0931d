#pragma once
// The Window Properties dialog of a data window answered as a user opens
// its gridding properties from it.
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

#include "qelmp/views/dialogs/dopt2.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {

// VG Gridding chosen, Properties opened (the next dialog answer serves
// them), then OK.
inline void answerGriddedWindowProperties(ScriptedPrompter& prompter) {
  prompter.onDialog([](QDialog& d) {
    auto& options = dynamic_cast<dopt2Dlg&>(d);
    options.RadioButton3->click();  // VG Gridding
    options.PushButton5->click();   // Properties
    options.PushButton9->click();
    return 1;
  });
}

}  // namespace qel::test
