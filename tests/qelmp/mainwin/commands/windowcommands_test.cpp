// The window's commands run on a session without a main window: the
// reference box, the version box on the run's start logo, and the palette
// editor that cannot be started.
#include "qelmp/mainwin/commands/windowcommands.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <optional>
#include <string>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/commands/commandtable.h"
#include "qelmp/widgets/smalldialogs/qelversion.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"
#include "tests/qelmp/mainwin/commands/command_groups_fixture.h"

namespace qel::test {
namespace {

class WindowCommandsTest : public CommandGroupsTest {
 protected:
  // The table passed in is empty, so no test here depends on a handler of the window's own.
  WindowCommands commands{session, ui, CommandTable()};
};

TEST_F(WindowCommandsTest, ReferenceNamesTheProgramAndItsVersion) {
  openSample();
  EXPECT_EQ(commands.run(cmd::Reference), std::nullopt);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "QEL Reference ...");
  // A search by rfind from position 0 can only match at the very start, so 0 means the text begins
  // with this line and npos that it does not; what follows the blank line is left open.
  EXPECT_EQ(prompter.lastText().rfind("Quelmar mp-Version 1.2a - 2002\n\n", 0), 0u) << prompter.lastText();
}

TEST_F(WindowCommandsTest, VersionBoxShowsTheRunsStartLogo) {
  openSample();
  std::string picture;
  // The name is copied out while the box is open, for the test to compare after the command has
  // returned. The cast to a reference throws if any other dialog comes up.
  prompter.onDialog([&picture](QDialog& d) {
    picture = dynamic_cast<qelversionDlg&>(d).picture()->pictureFile.toStdString();
    return 1;
  });
  EXPECT_EQ(commands.run(cmd::Version), std::nullopt);
  EXPECT_EQ(picture, session.paths.tempDir + "QELmplogo.png");
}

TEST_F(WindowCommandsTest, PaletteEditorThatCannotStartIsTold) {
  openSample();
  // This folder is never created, so the start must fail. The closing slash matters, as the
  // program's name follows it directly in the message.
  session.paths.programDirShort = dir.file("nowhere/");
  EXPECT_EQ(commands.run(cmd::PaletteEditor), std::nullopt);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Palette Editor could not be started ...");
  EXPECT_EQ(prompter.lastText(), "Command:\n" + dir.file("nowhere/") + "Tintra\nfailed!");
}

}  // namespace
}  // namespace qel::test
