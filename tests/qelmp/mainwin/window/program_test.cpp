// The qelmp program of the build's installation tree, started as a user would.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <filesystem>

#include "qelmp/mainwin/configfile.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"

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

TEST(Program, CommandFileRunsWithoutTheUserAndQuits) {
  const TestUser user;
  std::filesystem::create_directories(user.home);
  std::filesystem::create_directories(user.temp);
  user.writeSettings(kTree);
  const std::string base = user.root.file("a24");
  makeCollection(user.temp, base, 3);
  ASSERT_FALSE(std::filesystem::exists(base + ".inv"));
  writeFile(user.root.file("run.cmd"), "# open and leave\n"
                                       "open_collection " + base + ".var   # three stations\n"
                                       "quit\n");

  QProcess program;
  program.setProcessChannelMode(QProcess::MergedChannels);
  const QString commandFile = QString::fromStdString(user.root.file("run.cmd"));
  program.start(QString::fromStdString(kTree + "bin_lx/qelmp"), {"-x", commandFile});
  ASSERT_TRUE(program.waitForFinished(60000)) << "qelmp -x did not end";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();

  // The collection was opened (its inventory built, the recent-file list
  // updated) and the window closed as File > Exit does (geometry written).
  EXPECT_TRUE(std::filesystem::exists(base + ".inv"));
  RConfigFile settings(QString::fromStdString(user.home + ".qel_lx"));
  settings.setGroup("Recent Files");
  EXPECT_EQ(settings.readEntry("File0", "").toStdString(), base);
  settings.setGroup("Geometry");
  EXPECT_EQ(settings.readNumEntry("Width", -1), 620);
}

// The program draws the station map of the collection it opens and writes
// it as a picture of the command file: one blue dot per station.
TEST(Program, CommandFileWritesTheStationMap) {
  const TestUser user;
  std::filesystem::create_directories(user.home);
  std::filesystem::create_directories(user.temp);
  user.writeSettings(kTree);
  const std::string base = user.root.file("a24");
  makeCollection(user.temp, base, 4, {}, [](int n) { return std::pair<float, float>(301.3f + 9.7f * n, -37.1f + 8.3f * n); });
  const std::string map = user.root.file("map.png");
  writeFile(user.root.file("run.cmd"), "open_collection " + base + ".var\n"
                                       "export_graphics " + map + ",0,150\n"
                                       "quit\n");
  QProcess program;
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QString::fromStdString(kTree + "bin_lx/qelmp"),
                {"-x", QString::fromStdString(user.root.file("run.cmd"))});
  ASSERT_TRUE(program.waitForFinished(120000)) << "qelmp -x did not end";
  EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
  const QImage picture(QString::fromStdString(map));
  ASSERT_FALSE(picture.isNull());
  // Dots of the default dot colour (palette entry 1, blue) stand apart.
  int blue = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++blue;
    }
  EXPECT_GT(blue, 4);
  EXPECT_LT(blue, 4 * 200);
}

}  // namespace
}  // namespace qel::test
