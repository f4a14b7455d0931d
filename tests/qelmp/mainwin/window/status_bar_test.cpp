// The status bar after an open given up on the way, with the public P16C
// section open and drawn: Ctrl+O of a file of a kind no open takes, and
// File > Open of a new collection in a folder that does not exist, or whose
// set-up is left with Escape. The section stays open, and the status bar goes
// on naming it and saying what it said before (status_bar_oracle.h).
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QString>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "qelmp/collection/dialogs/colvarsrcdlg.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/windowstate.h"
#include "tests/qelmp/mainwin/window/menu_driver.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/status_bar_oracle.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class StatusAfterCommandTest : public P16CMenuTest {};

TEST_F(StatusAfterCommandTest, AnOpenGivenUpLeavesTheStatusOfTheOpenCollection) {
  window->show();
  activate(*window);
  ASSERT_EQ(statusBarFaults(*window), "") << "P16C open and drawn";
  writeFile(root.file("notes.odt"), "not a collection\n");
  const struct {
    const char* name;
    std::function<void()> giveUp;
  } ways[] = {
      {"Ctrl+O of a file of unknown type",
       [&] {
         prompter.chooseFileResult(root.file("notes.odt"));
         QTest::keyClick(window.data(), Qt::Key_O, Qt::ControlModifier);
       }},
      {"File > Open in a folder that does not exist",
       [&] {
         prompter.chooseFileResult(root.file("nowhere/new.var"));
         chooseFromMenuBar(*window, {MenuKey::File}, cmd::OpenCollection);
       }},
      {"File > Open of a new collection, its set-up left (Escape)",
       [&] {
         prompter.chooseFileResult(root.file("new.var"));
         prompter.onDialog([](QDialog& d) {
           auto& dialog = dynamic_cast<colvarsrcDlg&>(d);
           QTest::keyClick(&dialog, Qt::Key_Escape);
           return dialog.result();
         });
         chooseFromMenuBar(*window, {MenuKey::File}, cmd::OpenCollection);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const QString message = window->statusParts().messageLabel->text();
    way.giveUp();
    QApplication::processEvents();
    EXPECT_EQ(prompter.unusedAnswers(), 0u);
    ASSERT_EQ(window->session().collection.paths.name, "p16c");
    EXPECT_EQ(statusBarFaults(*window), "");
    EXPECT_EQ(window->statusParts().messageLabel->text().toStdString(), message.toStdString());
  }
}

}  // namespace
}  // namespace qel::test
