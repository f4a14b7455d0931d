// The Utilities and Help commands that start other programs or show small
// dialogs, and the caption through the commands that rebuild a collection.
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/files/apppaths.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/qelversion.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Each test works on a collection opened at data/a24 under the test's root folder. A test queues
// the dialog answers on the prompter first and sends the menu command afterwards, because the
// dialog is opened and answered while dispatch() runs.
class UtilityCommandTest : public MainWindowTest {
 protected:
  // The base fixture comes first, since window and root are used right after it. The data folder
  // has to exist before the collection is written into it. A failed ASSERT here keeps the test
  // body from running on a collection that did not open.
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->session().paths.programDirShort = window->session().paths.programDir;
    fs::create_directories(root.file("data"));
    makeCollection(temp, base(), 3);
    ASSERT_EQ(window->session().collection.openFile(base() + ".var"), 0);
  }
  // The collection's path without an extension: the tests append .var or .log to it, and the
  // window caption shows it as it is.
  std::string base() const { return root.file("data/a24"); }
  // The selection has to be back at kNoCommand afterwards, so that several commands can be sent in
  // a row without an old one being taken again.
  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
    EXPECT_EQ(window->menuState().selectedId, kNoCommand) << id;
  }
  std::string caption() const { return window->windowTitle().toStdString(); }
  // The palette editor stand-in: logs its argument count and arguments.
  void writePaletteEditor(const std::string& log) {
    const std::string path = window->session().paths.programDir + kPaletteEditorName;
    // The script writes the argument count, a bar and the arguments, so a start without arguments
    // leaves "0|" and a line end. The quotes keep a log path with blanks in one piece.
    writeFile(path, "#!/bin/sh\necho \"$#|$*\" > '" + log + "'\n");
    // The script can only be started as a program with the execute permission, which owner_all
    // includes.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
  }
};

TEST_F(UtilityCommandTest, CommentGoesIntoTheCollectionLog) {
  const std::string log = base() + ".log";
  // Counted before the comments, so that only the lines added by this test matter, whatever the
  // log already holds.
  const size_t linesBefore = platform::readTextLines(log).size();
  std::string shownCaption;
  prompter.onDialog([&](QDialog& d) {
    auto& entry = dynamic_cast<smpleditDlg&>(d);
    shownCaption = entry.windowTitle().toStdString();
    EXPECT_TRUE(entry.LineEdit1->text().isEmpty());
    entry.LineEdit1->setText("bottle 12 leaked");
    entry.PushButton1->click();
    return 1;
  });
  prompter.onDialog([](QDialog& d) {  // OK on an empty text writes nothing
    dynamic_cast<smpleditDlg&>(d).PushButton1->click();
    return 1;
  });
  prompter.onDialog([](QDialog& d) {  // Cancel writes nothing
    auto& entry = dynamic_cast<smpleditDlg&>(d);
    entry.LineEdit1->setText("not this");
    entry.PushButton2->click();
    return 0;
  });
  // One round for each queued answer: a text with OK, an empty text with OK, and a text with
  // Cancel. Only the first may add a line, hence linesBefore + 1 below.
  for (int i = 0; i < 3; ++i) dispatch(cmd::AddLogComment);
  EXPECT_EQ(shownCaption, "Enter log-file comment");
  const std::vector<std::string> lines = platform::readTextLines(log);
  ASSERT_EQ(lines.size(), linesBefore + 1);
  const std::string& last = lines.back();
  const std::string comment = " COMMENT bottle 12 leaked";
  // Without this check a shorter line would make the unsigned difference below wrap round and
  // substr() throw. Greater rather than equal also demands that something stands before the
  // comment.
  ASSERT_GT(last.size(), comment.size());
  EXPECT_EQ(last.substr(last.size() - comment.size()), comment) << last;
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
}

TEST_F(UtilityCommandTest, VersionBoxShowsTheStartLogo) {
  // The picture file the box refers to has to be there before the Version command, so the start
  // logo is shown first.
  window->showLogo();
  const std::string logo = temp + "QELmplogo.png";
  ASSERT_TRUE(fs::exists(logo));
  // Set inside the handler, because its checks would pass unnoticed if the dialog never opened.
  bool shown = false;
  prompter.onDialog([&](QDialog& d) {
    auto& box = dynamic_cast<qelversionDlg&>(d);
    EXPECT_EQ(box.windowTitle().toStdString(), "QEL Version");
    EXPECT_EQ(box.picture()->pictureFile.toStdString(), logo);
    // The picture is drawn in the frame: more than one colour shows.
    box.resize(box.sizeHint());
    const QImage drawn = box.picture()->grab().toImage();
    const QImage picture(QString::fromStdString(logo));
    EXPECT_FALSE(picture.isNull());
    bool same = true;
    // Every third pixel in both directions is compared with the top left one, and the search ends
    // at the first difference.
    for (int y = 0; y < drawn.height() && same; y += 3)
      for (int x = 0; x < drawn.width() && same; x += 3) same = drawn.pixel(x, y) == drawn.pixel(0, 0);
    EXPECT_FALSE(same) << "the frame stays empty";
    shown = true;
    box.PushButton1->click();
    return 1;
  });
  window->display().canvasCleared = 1;
  dispatch(cmd::Version);
  EXPECT_TRUE(shown);
}

TEST_F(UtilityCommandTest, PaletteEditorStartsFromTheProgramFolderWithoutArguments) {
  const std::string log = root.file("editor.log");
  writePaletteEditor(log);
  dispatch(cmd::PaletteEditor);
  // The editor runs as a process of its own and may write after dispatch() has returned. The shell
  // creates the log before echo fills it, so waiting for the file alone could read it empty.
  ASSERT_TRUE(waitFor([&] { return fs::exists(log) && !readFile(log).empty(); }));
  EXPECT_EQ(readFile(log), "0|\n") << "started without arguments";
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(UtilityCommandTest, PaletteEditorThatCannotStartIsReported) {
  // No editor script is written in this test, so the start is expected to fail and the prompt to
  // quote the full command.
  dispatch(cmd::PaletteEditor);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Palette Editor could not be started ...");
  EXPECT_EQ(prompter.prompts()[0].text,
            "Command:\n" + window->session().paths.programDir + kPaletteEditorName + "\nfailed!");
}

// --- the caption keeps the collection's name --------------------------------

TEST_F(UtilityCommandTest, CaptionKeepsTheCollectionThroughCollectionCommands) {
  const std::string named = "Quelmar - " + base();
  ASSERT_EQ(caption(), named);

  dispatch(cmd::SortAndCondense);  // Sort and Condense
  EXPECT_EQ(caption(), named) << "sort and condense";
  EXPECT_EQ(window->session().collection.isOpen, 1);

  // The file name is queued before the command that asks for it.
  prompter.chooseFileResult(root.file("data/copy.var"));
  dispatch(cmd::CopyCollection);  // Copy: the source is opened again
  ASSERT_TRUE(fs::exists(root.file("data/copy.hob")));
  EXPECT_EQ(caption(), named) << "copy";

  // Variables are numbered from 1, so slot 0 stays unused and the array needs one element more.
  VariableDef kept[kMaxVariables + 1];
  for (int v = 1; v <= window->session().collection.variables().storedVarCount; ++v) {
    kept[v] = window->session().collection.variables().vars[static_cast<size_t>(v)];
    kept[v].param = v;
  }
  // All stored variables are in the array, but the count of 2 hands over just the first two, and
  // the others drop out of the collection.
  ASSERT_EQ(window->session().collection.changeVariableSet(&window->session().currentStation.station(), kept, 2), 1);
  EXPECT_EQ(window->session().collection.variables().storedVarCount, 2);
  EXPECT_EQ(caption(), named) << "variable set changed";

  prompter.chooseFileResult(root.file("data/moved.var"));
  dispatch(cmd::RenameCollection);  // Move/Rename
  // From here on base() no longer names the open collection, so the expected caption is built from
  // the new path.
  EXPECT_EQ(caption(), "Quelmar - " + root.file("data/moved")) << "renamed";
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
}

}  // namespace
}  // namespace qel::test
