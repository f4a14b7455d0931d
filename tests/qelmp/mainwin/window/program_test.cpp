// The qelmp program of the build's installation tree, started as a user would.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "qelmp/mainwin/configfile.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"

namespace qel::test {
namespace {

const std::string kTree = QEL_INSTALL_TREE_DIR "/";

TEST(Program, QuitOptionEndsTheProgramCleanly) {
  const TestUser user;  // the program inherits its HOME and the offscreen platform
  std::filesystem::create_directories(user.home);
  std::filesystem::create_directories(user.temp);
  user.writeSettings(kTree);

  QProcess program;
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QString::fromStdString(kTree + "bin_lx/qelmp"), {"-q"});
  ASSERT_TRUE(program.waitForFinished(60000)) << "qelmp -q did not end";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();

  // It started fully (the logo) and closed as File > Exit does (the settings).
  EXPECT_TRUE(std::filesystem::exists(user.temp + "QELmplogo.png"));
  RConfigFile settings(QString::fromStdString(user.home + ".qel_lx"));
  settings.setGroup("Geometry");
  EXPECT_EQ(settings.readNumEntry("Width", -1), 620);
}

}  // namespace
}  // namespace qel::test
