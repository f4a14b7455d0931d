// The start-up sequence on a main window, in this process: installation
// set-up, logo, command line, and the window closing on the way.
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/startup.h"
#include "qelmp/session/files/configfile.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

class StartupTest : public MainWindowTest {
 protected:
  // A window that reads the settings file as it stands now.
  void recreateWindow() {
    delete window.data();
    window = new RAppWindow(qApp);
  }
  std::string settingsEntry(const char* group, const char* key) {
    RConfigFile settings(QString::fromStdString(home + ".qel_lx"));
    settings.setGroup(group);
    return settings.readEntry(key, "<none>").toStdString();
  }
};

TEST_F(StartupTest, BadInstallationIsToldAndClosesTheWindow) {
  // No settings: the quick installation comes up, and the user cancels it.
  const StartupResult result = start({"qelmp", "a24.var"});
  EXPECT_EQ(result, StartupResult::BadInstallation);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Bad QEL installation...");
  EXPECT_EQ(prompter.prompts()[0].text, "See installation instructions on how to install and setup QEL.");
  EXPECT_TRUE(window->isHidden());
  deleteClosedWindows();
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(gAppWindow, nullptr);
}

TEST_F(StartupTest, StartsWithMenusAndTheLogo) {
  writeInstallation();
  EXPECT_EQ(start({"qelmp"}), StartupResult::Running);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Quelmar");
  EXPECT_EQ(window->menuState().menuBar->actions().size(), 13);
  EXPECT_EQ(window->session().paths.installDir, install);
  // The run's own folder in the temporary directory.
  EXPECT_EQ(window->session().paths.tempDir.rfind(temp + "qelmp-", 0), 0u) << window->session().paths.tempDir;
  EXPECT_TRUE(fs::exists(window->session().paths.tempDir + "QELmplogo.png"));
  EXPECT_EQ(window->session().runStatus.runState(), kRunNoCollection);
  EXPECT_EQ(window->statusParts().messageLabel->text(), "Choose File>Open to open or File>New to create a collection.");
  EXPECT_TRUE(prompter.prompts().empty());
  // The logo's centre is in view.
  const QRect shown = window->scrollView()->viewport()->rect().translated(
      window->scrollView()->horizontalScrollBar()->value(), window->scrollView()->verticalScrollBar()->value());
  EXPECT_TRUE(shown.contains(QPoint(window->canvasLayout().canvasWidth / 2, window->canvasLayout().canvasHeight / 2)));
}

TEST_F(StartupTest, QuitClosesTheWindowWhereverItStands) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"qelmp", "-q"}, std::vector<std::string>{"qelmp", "a24", "-q", "b.var"}}) {
    SCOPED_TRACE(args.size());
    writeInstallation();
    recreateWindow();
    EXPECT_EQ(start(args), StartupResult::Closed);
    EXPECT_TRUE(window->isHidden());
    EXPECT_NE(settingsEntry("Geometry", "Width"), "<none>");  // closed as File > Exit: settings written
    deleteClosedWindows();
    EXPECT_TRUE(window.isNull());
  }
}

// The archive is unpacked into the run's folder in the temporary directory
// and the copy opened there; a copy that is no netCDF file after all is not
// left behind, and the message names the user's file, not the copy.
TEST_F(StartupTest, ArchiveOnTheCommandLineIsUnpackedIntoTheTemporaryDirectory) {
  writeInstallation();
  fs::create_directories(root.file("in"));
  writeFile(root.file("in/section.nc"), "CDF\x01 netCDF");
  ASSERT_EQ(runShellCommand({"gzip", "-f", "section.nc"}, root.file("in")), 0);
  EXPECT_EQ(start({"qelmp", root.file("in/section.nc.gz")}), StartupResult::Running);
  ASSERT_EQ(prompter.captionCount("Opening .nc file ..."), 1);
  const std::string unpacked = window->session().paths.tempDir + "section.nc";
  EXPECT_EQ(unpacked.rfind(temp + "qelmp-", 0), 0u) << unpacked;
  EXPECT_NE(prompter.lastText().find(root.file("in/section.nc.gz")), std::string::npos) << prompter.lastText();
  EXPECT_EQ(prompter.lastText().find(window->session().paths.tempDir), std::string::npos) << prompter.lastText();
  EXPECT_FALSE(fs::exists(unpacked));
  EXPECT_TRUE(fs::exists(root.file("in/section.nc.gz")));
}

TEST_F(StartupTest, StoredGeometryIsRestored) {
  for (int maximized : {0, 1}) {
    SCOPED_TRACE(maximized);
    writeFile(home + ".qel_lx", "[Geometry]\nLeft = 30\nTop = 40\nWidth = 640\nHeight = 480\nshowMaximized = " +
                                    std::to_string(maximized) + "\n");
    recreateWindow();
    writeInstallation();  // keeps the geometry read by the window
    ASSERT_EQ(start({"qelmp"}), StartupResult::Running);
    EXPECT_EQ(window->isMaximized(), maximized == 1);
    if (!maximized) {
      EXPECT_EQ(window->size(), QSize(640, 480));
      EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(30, 40));
    }
  }
}

}  // namespace
}  // namespace qel::test
