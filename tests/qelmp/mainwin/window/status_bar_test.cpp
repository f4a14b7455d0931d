// The status bar after an open given up on the way, with the public P16C
// section open and drawn: Ctrl+O of a file of a kind no open takes, File >
// Open of a new collection in a folder that does not exist, or whose set-up
// is left with Escape, and File > New left with Escape in each step of its
// set-up from a template or from a list of one's own. The section stays
// open, and the status bar goes on naming it and saying what it said before
// (status_bar_oracle.h). So it does after a layout template given up.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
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
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/menu_driver.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/status_bar_oracle.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class StatusAfterCommandTest : public P16CMenuTest {};

// Escape in the dialog that comes next.
void escapeNextDialog(ScriptedPrompter& prompter) {
  prompter.onDialog([](QDialog& d) {
    QTest::keyClick(&d, Qt::Key_Escape);
    return d.result();
  });
}

// The source of a new collection's variables chosen in its set-up.
void chooseVariableSource(ScriptedPrompter& prompter, const char* source) {
  prompter.onDialog([source](QDialog& d) {
    auto& dialog = dynamic_cast<colvarsrcDlg&>(d);
    dialog.ComboBox1->setCurrentIndex(dialog.ComboBox1->findText(source));
    dialog.PushButton2->click();
    return 1;
  });
}

TEST_F(StatusAfterCommandTest, AnOpenGivenUpLeavesTheStatusOfTheOpenCollection) {
  window->show();
  activate(*window);
  ASSERT_EQ(statusBarFaults(*window), "") << "P16C open and drawn";
  writeFile(root.file("notes.odt"), "not a collection\n");
  // A spreadsheet as template whose header its set-up must be told about.
  writeFile(root.file("columns.txt"), "a\tb\tc\n1\t2\t3\n");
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
      {"File > New from a template, the template's file dialog left (Escape)",
       [&] {
         prompter.chooseFileResult(root.file("new.var"));
         chooseVariableSource(prompter, ".var, .q4x or .txt file as template");
         prompter.chooseFileResult("");
         chooseFromMenuBar(*window, {MenuKey::File}, cmd::NewCollection);
       }},
      {"File > New from a spreadsheet template, its set-up left (Escape)",
       [&] {
         prompter.chooseFileResult(root.file("new.var"));
         chooseVariableSource(prompter, ".var, .q4x or .txt file as template");
         prompter.chooseFileResult(root.file("columns.txt"));
         escapeNextDialog(prompter);
         chooseFromMenuBar(*window, {MenuKey::File}, cmd::NewCollection);
       }},
      {"File > New, the variables of one's own left (Escape)",
       [&] {
         prompter.chooseFileResult(root.file("new.var"));
         chooseVariableSource(prompter, "user specifies variables manually");
         escapeNextDialog(prompter);
         chooseFromMenuBar(*window, {MenuKey::File}, cmd::NewCollection);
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

// A layout template on a changed configuration asks to save it first:
// Escape there gives the template up, Escape in the file dialog of Yes
// applies it unsaved. Either way the status bar names the collection in
// the mode shown.
TEST_F(StatusAfterCommandTest, ALayoutTemplateGivenUpOnTheWayLeavesTheStatusTrue) {
  window->show();
  activate(*window);
  dispatch(cmd::ScatterMode);
  ASSERT_EQ(statusBarFaults(*window), "") << "P16C in the SCATTER mode";
  const struct {
    const char* name;
    std::function<void()> answer;
  } ways[] = {
      {"the question to save the configuration left (Escape)", [&] { prompter.answer("&Cancel"); }},
      {"Yes to save, its file dialog left (Escape)",
       [&] {
         prompter.answer("&Yes");
         prompter.chooseFileResult("");
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    way.answer();
    chooseFromMenuBar(*window, MenuKey::Conf, {subMenuStep(MenuKey::Template), cmd::TemplateStation2});
    QApplication::processEvents();
    EXPECT_EQ(prompter.unusedAnswers(), 0u);
    ASSERT_EQ(window->session().collection.paths.name, "p16c");
    EXPECT_EQ(statusBarFaults(*window), "");
  }
}

}  // namespace
}  // namespace qel::test
