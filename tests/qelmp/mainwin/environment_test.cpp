/*
 * Runs the application's start-up for a prepared user and installation, then checks the paths,
 * files and settings it leaves behind. The fixture lays out an installation tree with starter
 * files. The start-up tests store settings or queue a dialog answer, call setupEnvironment, and
 * compare AppPaths, the settings file, the local tree and the recorded prompts. An answer has to
 * be queued before the call that opens the dialog. The remaining tests drive the parts directly:
 * the guess from the program path, the installation check and the dialog form itself.
 */
#include "qelmp/mainwin/dialogs/quickinstall.h"
#include "qelmp/mainwin/environment.h"
#include "qelmp/session/files/apppaths.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "qelmp/mainwin/dialogs/quickinstalldlg.h"
#include "qelmp/mainwin/installationcheck.h"
#include "qelmp/session/files/configfile.h"
#include "qelmp/session/programsettings.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

using test::readFile;
using test::RecordingStatus;
using test::ScopedEnv;
using test::ScriptedPrompter;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

// A user with an empty home, an installation with starter files, and a
// temporary directory.
class EnvironmentTest : public ::testing::Test, protected test::TestUser {
 protected:
  // Passed to setupEnvironment as the path of the running program. Its bin_lx parent is what lets
  // a first start propose the installation directory. The base class is constructed before this
  // member, so install already has its value here.
  std::string program = install + "bin_lx/qelmp";
  ScriptedPrompter prompter;
  RecordingStatus status;
  AppPaths paths;

  void SetUp() override {
    // No qel_local directory is made under home, so a test can tell whether start-up created it.
    for (const char* dir : {"home", "tmp", "opt/qel/bin_lx", "opt/qel/include/palettes", "opt/qel/include/macros",
                            "opt/qel/data/gazetteer/CFGs", "opt/qel/data/SAVE/CFGs", "opt/qel/doc"})
      fs::create_directories(root.file(dir));
    // An empty file is enough, because the installation check only complains when the executable
    // is not found.
    writeFile(program, "");
    writeFile(install + "include/palettes/rainbow.pal", "palette");
    // The upper-case extension must still count as a palette, while readme.txt beside it must stay
    // behind.
    writeFile(install + "include/palettes/GREY.PAL", "grey");
    writeFile(install + "include/palettes/readme.txt", "not a palette");
    writeFile(install + "include/macros/sigma.mac", "macro");
    writeFile(install + "data/gazetteer/GazetteerGEBCO.gzt", "gazetteer");
    writeFile(install + "data/gazetteer/CFGs/map.cfg", "map");
    // The two files named start.cfg differ in content, so a copy taken from the wrong level shows
    // up in the comparison.
    writeFile(install + "data/SAVE/start.cfg", "save");
    writeFile(install + "data/SAVE/CFGs/start.cfg", "save cfg");
    // The one field of AppPaths these tests fill in before calling setupEnvironment; the others
    // they check are its results.
    paths.homeDir = homeDirectory();
  }

  std::string settingsFile() const { return settingsFilePath(home); }

  std::string setupEntry(const char* key) {
    RConfigFile config(QString::fromStdString(settingsFile()));
    config.setGroup("Setup");
    return config.readEntry(key, "<none>").toStdString();
  }

  // Replaces the settings file with a full Setup group, as an earlier start would have left it.
  // The user and computer names are fixed so that a test can recognise them. An empty tempDir
  // leaves the key present but without a value.
  void writeSetup(const std::string& installDir, const std::string& tempDir = "") {
    writeFile(settingsFile(), "[Setup]\nQELMPHOME = " + installDir + "\nQELMPTEMP = " + tempDir +
                                  "\nQELMPUSER = alice\nQELMPHOST = box\n");
  }

  // Answers the next quick-installation dialog with OK, keeping what it proposes.
  void acceptDialog(std::string* proposedInstallDir = nullptr) {
    // The lambda runs later, inside the call that opens the dialog, so proposedInstallDir must
    // still be valid then. Calling processOK puts the proposed values through the dialog's own
    // check, so bad values are not accepted just because this helper was used.
    prompter.onDialog([proposedInstallDir](QDialog& dialog) {
      // Casting to a reference throws std::bad_cast for another kind of dialog, so a wrong dialog
      // cannot pass unnoticed.
      auto& form = dynamic_cast<quickinstallDlg&>(dialog);
      // Read before processOK, which can rewrite the entries.
      if (proposedInstallDir) *proposedInstallDir = form.LineEdit1->text().toStdString();
      form.processOK();
      return form.result();
    });
  }
};

// Nothing is stored yet, so the dialog has to open and propose the directory taken from the
// program path: for a program in opt/qel/bin_lx that is everything up to and including opt/qel/.
TEST_F(EnvironmentTest, FirstStartCreatesTheUserTreeAndSettingsOnce) {
  std::string proposed;
  acceptDialog(&proposed);
  ASSERT_EQ(setupEnvironment(paths, program, status), 1);
  EXPECT_EQ(proposed, install);
  // No answer left over proves that the dialog was really opened.
  EXPECT_EQ(prompter.unusedAnswers(), 0u);

  EXPECT_EQ(paths.installDir, install);
  EXPECT_EQ(paths.tempDir, temp);
  EXPECT_EQ(paths.programDir, install + "bin_lx/");
  EXPECT_EQ(paths.programDirShort, install + "bin_lx/");
  EXPECT_EQ(paths.coastDir, install + "coast/");
  EXPECT_EQ(paths.includeDir, install + "include/");
  EXPECT_EQ(paths.docDir, install + "doc/");
  EXPECT_EQ(paths.guidePage, install + "doc/qelGuide.htm");
  EXPECT_EQ(paths.localDir, home + "qel_local/");

  const std::string local = paths.localDir;
  // The fixture's installation has no cmd_files directory, so start-up has to create that one
  // itself instead of copying it.
  for (const char* dir : {"data", "cmd_files", "data/gazetteer/CFGs", "data/SAVE/CFGs", "palettes", "macros"})
    EXPECT_TRUE(fs::is_directory(local + dir)) << dir;
  EXPECT_EQ(readFile(local + "data/gazetteer/GazetteerGEBCO.gzt"), "gazetteer");
  EXPECT_EQ(readFile(local + "data/gazetteer/CFGs/map.cfg"), "map");
  EXPECT_EQ(readFile(local + "data/SAVE/start.cfg"), "save");
  EXPECT_EQ(readFile(local + "data/SAVE/CFGs/start.cfg"), "save cfg");
  EXPECT_EQ(readFile(local + "palettes/rainbow.pal"), "palette");
  EXPECT_EQ(readFile(local + "palettes/GREY.PAL"), "grey");
  EXPECT_FALSE(fs::exists(local + "palettes/readme.txt"));
  EXPECT_EQ(readFile(local + "macros/sigma.mac"), "macro");
  EXPECT_EQ(status.shown.front(), "Copying files ...");
  EXPECT_EQ(status.text(), "idle");

  EXPECT_EQ(setupEntry("QELMPHOME"), install);
  EXPECT_EQ(setupEntry("QELMPTEMP"), temp);
  // Kept as a whole text, so the second start is caught changing any byte of the file and not just
  // the two keys above.
  const std::string settings = readFile(settingsFile());

  // The second start asks nothing and copies nothing over the user's files.
  writeFile(local + "data/SAVE/start.cfg", "edited by the user");
  writeFile(local + "palettes/rainbow.pal", "edited palette");
  // A fresh object, so that nothing found by the first start can carry over into the second.
  AppPaths again;
  again.homeDir = homeDirectory();
  // No answer is queued now. A dialog would be cancelled and the result would be 0, so the 1 shows
  // that none was needed.
  ASSERT_EQ(setupEnvironment(again, program, status), 1);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  EXPECT_EQ(readFile(local + "data/SAVE/start.cfg"), "edited by the user");
  EXPECT_EQ(readFile(local + "palettes/rainbow.pal"), "edited palette");
  EXPECT_EQ(readFile(settingsFile()), settings);
  EXPECT_EQ(again.installDir, paths.installDir);
}

// Palettes and macros are topped up file by file on later starts: a deleted palette comes back and
// an edited macro is kept. Data files are not topped up, so a gazetteer the user has deleted stays
// deleted.
TEST_F(EnvironmentTest, LaterStartsCopyOnlyMissingPalettesAndMacros) {
  writeSetup(install, temp);
  // This call also fills in paths.localDir, which the changes below depend on.
  ASSERT_EQ(setupEnvironment(paths, program, status), 1);
  // Removes the directory as well as its files, so the next start has to recreate both.
  fs::remove_all(paths.localDir + "palettes");
  writeFile(paths.localDir + "macros/sigma.mac", "mine");
  fs::remove(paths.localDir + "data/gazetteer/GazetteerGEBCO.gzt");
  ASSERT_EQ(setupEnvironment(paths, program, status), 1);
  EXPECT_EQ(readFile(paths.localDir + "palettes/rainbow.pal"), "palette");
  EXPECT_EQ(readFile(paths.localDir + "macros/sigma.mac"), "mine");
  EXPECT_FALSE(fs::exists(paths.localDir + "data/gazetteer/GazetteerGEBCO.gzt"));
  EXPECT_TRUE(prompter.prompts().empty());
}

// An empty settings file and a stored path containing _unknown_ must both count as having no
// installation. The program path /elsewhere/qelmp has no bin_ directory to derive a proposal from,
// which leaves the registry value. Even that is only proposed: the user still has to confirm it in
// the dialog.
TEST_F(EnvironmentTest, MissingInstallationEntryOpensTheDialogDespiteTheRegistry) {
  ASSERT_TRUE(platform::registrySetValue(platform::RegistryRoot::LocalMachine, "Software\\Quelmar (mp)", "Install Root",
                                         install));
  for (const char* settings : {"", "[Setup]\nQELMPHOME = /somewhere/_unknown_/\n"}) {
    SCOPED_TRACE(settings);
    // Overwrites what the previous pass stored; otherwise the second pass would find a valid
    // installation and open no dialog.
    writeFile(settingsFile(), settings);
    std::string proposed;
    acceptDialog(&proposed);
    ASSERT_EQ(setupEnvironment(paths, "/elsewhere/qelmp", status), 1);
    EXPECT_EQ(prompter.unusedAnswers(), 0u);
    EXPECT_EQ(proposed, install);  // the registry's value is proposed
    EXPECT_EQ(setupEntry("QELMPHOME"), install);
  }
}

TEST_F(EnvironmentTest, InstallationDirectoryGetsExactlyOneSeparator) {
  // install ends in a slash, so the second value is the same path without it. Both must give the
  // same installDir, because other paths are formed by appending names such as "doc/" directly.
  for (const std::string& stored : {install, install.substr(0, install.size() - 1)}) {
    SCOPED_TRACE(stored);
    writeSetup(stored, temp);
    ASSERT_EQ(setupEnvironment(paths, program, status), 1);
    EXPECT_EQ(paths.installDir, install);
    EXPECT_EQ(paths.tempDir, temp);
  }
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(EnvironmentTest, NamesFromTheSettingsFileWin) {
  writeSetup(install, temp);
  ASSERT_EQ(setupEnvironment(paths, program, status), 1);
  EXPECT_EQ(paths.userName, "alice");
  EXPECT_EQ(paths.computerName, "box");
}

// With nothing stored, temp can only come from the system's temporary directory. A blank entry
// must not count as a problem that opens the dialog.
TEST_F(EnvironmentTest, EmptyTemporarySettingMeansTheSystemsDirectory) {
  writeSetup(install, "");
  ASSERT_EQ(setupEnvironment(paths, program, status), 1);
  EXPECT_EQ(paths.tempDir, temp);
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(EnvironmentTest, MovedInstallationAsksAgainWithTheStoredValues) {
  // The directory gone/ is never created, so the stored installation fails the check. The dialog
  // must then show the stored value and not the one the program path would suggest, although that
  // one is valid here.
  writeSetup(root.file("gone/"), temp);
  std::string proposed;
  prompter.onDialog([&proposed](QDialog& dialog) {
    auto& form = dynamic_cast<quickinstallDlg&>(dialog);
    proposed = form.LineEdit1->text().toStdString();
    // Returns without calling processOK, so the entries are neither checked nor taken over.
    return 0;  // cancelled
  });
  EXPECT_EQ(setupEnvironment(paths, program, status), 0);
  EXPECT_EQ(proposed, root.file("gone/"));
  EXPECT_EQ(setupEntry("QELMPHOME"), root.file("gone/"));  // nothing written
  // The local tree may only be created once an installation has been accepted.
  EXPECT_FALSE(fs::exists(home + "qel_local"));
}

TEST_F(EnvironmentTest, CancelledFirstStartWritesNoSetup) {
  EXPECT_EQ(setupEnvironment(paths, program, status), 0);  // the prompter cancels dialogs
  EXPECT_EQ(setupEntry("QELMPHOME"), "<none>");
  EXPECT_FALSE(fs::exists(home + "qel_local"));
}

// Only the directory that directly holds the program counts. In /opt/bin_tools/qel/bin_lx/qelmp
// that is bin_lx, so the result is /opt/bin_tools/qel/, while /opt/bin_tools/qel/qelmp gives an
// empty string although bin_tools occurs further up. A plain bin does not qualify either, and an
// empty result means there is nothing to propose.
TEST_F(EnvironmentTest, InstallationProposedFromTheProgramPath) {
  EXPECT_EQ(installDirFromProgramPath("/opt/qel/bin_lx/qelmp"), "/opt/qel/");
  EXPECT_EQ(installDirFromProgramPath("/opt/bin_tools/qel/bin_lx/qelmp"), "/opt/bin_tools/qel/");
  EXPECT_EQ(installDirFromProgramPath("/opt/bin_tools/qel/qelmp"), "");
  EXPECT_EQ(installDirFromProgramPath("/usr/local/bin/qelmp"), "");
  EXPECT_EQ(installDirFromProgramPath("/bin_lx/qelmp"), "/");
  EXPECT_EQ(installDirFromProgramPath(""), "");
  // A relative path is completed with the current directory first, so the proposal is absolute.
  EXPECT_EQ(installDirFromProgramPath("bin_lx/qelmp"), QDir::currentPath().toStdString() + "/");
}

TEST_F(EnvironmentTest, CheckInstallationReportsEachProblemInOrder) {
  // Here 0 means that all is well, the reverse of setupEnvironment, which returns 1 on success.
  EXPECT_EQ(checkInstallation(install, temp, true, "caption"), 0);
  EXPECT_TRUE(prompter.prompts().empty());
  // The third argument decides whether problems are shown. With false, the return value alone
  // reports them.
  EXPECT_NE(checkInstallation(root.file("none/"), root.file("notmp/"), false, ""), 0);
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_NE(checkInstallation(root.file("none/"), root.file("notmp/"), true, "Installation problem..."), 0);
  // The first problem does not end the check: the bad installation is reported, then the bad
  // temporary directory.
  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Installation problem...");
  EXPECT_EQ(prompter.prompts()[0].text,
            "Bad Installation Directory!\n\nQEL executable " + root.file("none/bin_lx/qelmp") + " not found!");
  EXPECT_EQ(prompter.prompts()[1].text,
            "Bad temp Directory!\n\nQEL temp directory " + root.file("notmp/") + " not found or read-only!");
}

TEST_F(EnvironmentTest, DialogStaysOpenForBadEntries) {
  QuickInstallParams params;
  params.installDir = root.file("none");
  params.tempDir = root.file("notmp");
  params.computerName = "host";
  params.userName = "user";
  // The dialog writes its results back into params, so params is declared first and outlives it.
  quickinstallDlg dialog(params);
  EXPECT_EQ(dialog.windowTitle(), "QEL Quick Installation");
  EXPECT_EQ(dialog.LineEdit1->text().toStdString(), root.file("none"));
  EXPECT_EQ(dialog.LineEdit3->text(), "host");
  EXPECT_EQ(dialog.LineEdit3_2->text(), "user");
  dialog.processOK();
  EXPECT_EQ(params.result, 0);
  // Rejected is 0, which is also the result a QDialog starts with, so this shows that the dialog
  // was not accepted.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The entries are written back even when the check fails, already with their trailing slash:
  // none becomes none/.
  EXPECT_EQ(params.installDir, root.file("none/"));
  EXPECT_EQ(params.tempDir, root.file("notmp/"));
  EXPECT_EQ(prompter.prompts().size(), 2u);

  dialog.LineEdit1->setText(QString::fromStdString(install));
  dialog.LineEdit1_2->setText("");  // blank: the system's temporary directory
  dialog.LineEdit3_2->setText("someone");
  dialog.processOK();
  EXPECT_EQ(params.result, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(params.tempDir, temp);
  // The directory found for the blank entry is also put into the field, so the form shows what is
  // really used.
  EXPECT_EQ(dialog.LineEdit1_2->text().toStdString(), temp);
  EXPECT_EQ(params.userName, "someone");
  // Still the two prompts of the first attempt, so the corrected entries raised no new one.
  EXPECT_EQ(prompter.prompts().size(), 2u);
}

TEST_F(EnvironmentTest, FormButtons) {
  quickinstall form;
  EXPECT_EQ(form.objectName(), "quickinstall");
  EXPECT_EQ(form.size(), QSize(543, 346));
  EXPECT_EQ(form.LineEdit1->geometry(), QRect(10, 30, 520, 20));
  EXPECT_EQ(form.Layout5->geometry(), QRect(10, 162, 520, 54));
  EXPECT_EQ(form.TextLabel2_2_2_2->text(), "the bin_... directory. (hint: use \"/cdrom/qelmp\" if, for instance,");
  EXPECT_EQ(form.PushButton1_2->text(), "OK");
  {
    // The block ends the capture after these two calls. The click has to reach processOK through
    // the button's connection, while processHelp is called directly.
    test::WarningCapture warnings;
    form.PushButton1_2->click();
    form.processHelp();
    EXPECT_EQ(test::WarningCapture::messages(),
              (std::vector<std::string>{"quickinstall::processOK(): Not implemented yet!",
                                        "quickinstall::processHelp(): Not implemented yet!"}));
  }
  // Set to Accepted first, because Rejected is also the initial result and the button would
  // otherwise prove nothing.
  form.setResult(QDialog::Accepted);
  form.PushButton1_3->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);

  // OK runs the check of the implementation and closes only on success.
  QuickInstallParams params;
  params.installDir = install;
  params.tempDir = temp;
  quickinstallDlg dialog(params);
  // Goes through the button and not processOK, to show that the click reaches the dialog's own
  // slot and not the form's, which only warns.
  dialog.PushButton1_2->click();
  EXPECT_EQ(params.result, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace qel
