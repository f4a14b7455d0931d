#pragma once
// Scripted answers of the dialog that edits the collection's variable list,
// queued on a test's prompter.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <string>

#include "qelmp/collection/dialogs/colvardefdlg.h"
#include "tests/qelmp/mainwin/window/user_input.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {

// Add/Delete Variables: the row of the variable whose label starts with
// `label` moved up to row `to` with the Up button, or deleted when `to` is
// negative; then OK.
inline void answerVariableListEdit(ScriptedPrompter& prompter, const std::string& label, int to) {
  prompter.onDialog([label, to](QDialog& d) {
    auto& dialog = dynamic_cast<colvardefDlg&>(d);
    return execScripted(dialog, [&dialog, label, to] {
      const int row = rowStarting(*dialog.ListBox1, label);
      ASSERT_GE(row, 0) << label;
      clickRow(*dialog.ListBox1, row);
      if (to < 0) clickWidget(*dialog.PushButton5);
      for (int r = row; r > to && to >= 0; --r) clickWidget(*dialog.PushButton2);
      if (to >= 0) {
        EXPECT_EQ(rowStarting(*dialog.ListBox1, label), to);
      }
      clickWidget(*dialog.PushButton6);
    });
  });
}

}  // namespace qel::test
