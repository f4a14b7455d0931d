/*
 * Drives the reading and writing of the program's settings and of its recent-files list through a
 * real settings file in a temporary home directory. A test typically writes the file or leaves it
 * absent, calls readSettings, then calls writeSettings or updateRecentFiles and looks at the file
 * again with entry() or list(). Part of what is read lands outside the ProgramSettings object, in
 * gBrowserCommand, gViewerCommand and the view model's gazetteer. The fixture resets the view
 * model after a test but not the two commands, so a test calls readSettings before it relies on
 * them.
 */
#include "qelmp/session/programsettings.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/registry.h"
#include "qelmp/session/files/configfile.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

using test::readFile;
using test::ScopedEnv;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

// A user with an empty home directory and registry.
class ProgramSettingsTest : public ::testing::Test {
 protected:
  // Members are built in this order: the directory first, then the variables naming it, and then
  // file, whose path homeDirectory() takes from HOME. Moving file up would aim the tests at the
  // real user's settings.
  TempDir home;
  ScopedEnv homeEnv{"HOME", home.path()};
  ScopedEnv configEnv{"XDG_CONFIG_HOME", home.file(".config")};
  std::string file = settingsFilePath(homeDirectory());
  ProgramSettings settings;

  // The settings read land in the program-wide gazetteer settings.
  void TearDown() override { resetViewModel(); }

  // A normal window on a 1200 x 1000 desktop.
  static WindowPlacement window(QRect client = QRect(100, 120, 600, 400)) {
    // clientRect is the area inside the frame, while the stored position is that of the frame: the
    // default client at (100, 120) gives left 100 - 4 = 96 and top 120 - 20 = 100. The size is
    // stored without the frame.
    WindowPlacement w;
    w.clientRect = client;
    w.desktopWidth = 1200;
    w.desktopHeight = 1000;
    w.frameTop = 20;
    w.frameSide = 4;
    w.frameSides = 8;
    return w;
  }

  std::string entry(const char* group, const char* key) {
    RConfigFile config(QString::fromStdString(file));
    config.setGroup(group);
    return config.readEntry(key, "<none>").toStdString();
  }
};

TEST_F(ProgramSettingsTest, SettingsFileIsInTheHomeDirectory) {
  EXPECT_EQ(homeDirectory(), home.path() + "/");
  EXPECT_EQ(file, home.path() + "/.qel_lx");
}

TEST_F(ProgramSettingsTest, FirstStartGivesDefaultsAndWritesTheFileOnClose) {
  readSettings(settings, viewModel().gazetteer, file);
  // Most of the screen's free area, on it.
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(free.contains(settings.geometry)) << settings.geometry.x() << "," << settings.geometry.y();
  EXPECT_GE(settings.geometry.width(), free.width() * 8 / 10);
  EXPECT_GE(settings.geometry.height(), free.height() * 8 / 10);
  EXPECT_EQ(settings.startMaximized, 0);
  EXPECT_EQ(gViewerCommand, "xdg-open");
  EXPECT_EQ(gBrowserCommand, "xdg-open");
  EXPECT_STREQ(viewModel().gazetteer.gazetteerName, "GazetteerGEBCO.gzt");
  EXPECT_EQ(viewModel().gazetteer.markerColor, 6);
  EXPECT_FLOAT_EQ(viewModel().gazetteer.markerSize, 0.8f);
  EXPECT_EQ(settings.printStamp, 1);
  EXPECT_EQ(settings.font.PSFontName, "Helvetica-BoldOblique");
  EXPECT_EQ(settings.font.nativePSFontName, "Helvetica");
  EXPECT_EQ(settings.font.fontWeight, 3);
  EXPECT_EQ(settings.font.fontItalic, 1);
  EXPECT_GE(settings.font.txtFontPtSize, 8);
  EXPECT_GE(settings.font.fontScaleFac, 0.85f);
  // The face the settings name on Windows, or the family the font matcher
  // draws for it here (Liberation Sans with the set-up's fonts).
  EXPECT_EQ(settings.font.fontName, QFontInfo(QFont("Arial")).family().toStdString());
  for (const auto& recent : settings.recentFiles) EXPECT_EQ(recent, "");
  EXPECT_FALSE(fs::exists(file));  // reading alone creates nothing

  ASSERT_TRUE(writeSettings(settings, viewModel().gazetteer, file, window(QRect(14, 30, 620, 460))));
  EXPECT_EQ(entry("Geometry", "Left"), "10");
  EXPECT_EQ(entry("Geometry", "Top"), "10");
  EXPECT_EQ(entry("Geometry", "Width"), "620");
  EXPECT_EQ(entry("Settings", "ViewerCommand"), "xdg-open");
  EXPECT_EQ(entry("Settings", "Gazetteer"), "GazetteerGEBCO.gzt");
  EXPECT_EQ(entry("Settings", "GazetteerMarkerSize"), "0.8");
  EXPECT_EQ(entry("Recent Files", "File7"), "");
}

TEST_F(ProgramSettingsTest, ScaleFollowsTheScreen) {
  // The rows fit desktopHeight / 1000 * 13 / textHeight for the scale, not below 0.85, and 8 times
  // the scale, cut to a whole number and not below 8, for the points. For 1200 and 13: 1.2, and
  // 9.6 becomes 9. For 600 and 13: 0.6 is raised to 0.85, and 6.8 to 8. For 1000 and 10: 1.3, and
  // 10.4 becomes 10.
  const struct {
    int desktopHeight, textHeight;
    float scale;
    int pointSize;
  } cases[] = {{1200, 13, 1.2f, 9}, {600, 13, 0.85f, 8}, {2000, 13, 2.0f, 16}, {1000, 10, 1.3f, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desktopHeight);
    const ScreenFontScale s = fontScaleFromScreen(c.desktopHeight, c.textHeight);
    EXPECT_NEAR(s.scale, c.scale, 1e-5);
    EXPECT_EQ(s.pointSize, c.pointSize);
  }
}

TEST_F(ProgramSettingsTest, StoredValuesAreReadBack) {
  writeFile(file,
            "[Font]\nfontName = Serif\nfontScaleFac = 1.5\ntxtFontPtSize = 12\nfontWeight = 1\n"
            "[Geometry]\nLeft = 30\nTop = 40\nWidth = 700\nHeight = 500\nshowMaximized = 1\n"
            "[Recent Files]\nFile0 = /data/a\n"
            "[Settings]\nBrowserCommand = firefox --new-window\nErrorLogFile = /tmp/err.log\n"
            "GazetteerMarkerColor = 3\nViewerCommand = less\n");
  readSettings(settings, viewModel().gazetteer, file);
  EXPECT_EQ(settings.geometry, QRect(30, 40, 700, 500));
  EXPECT_EQ(settings.startMaximized, 1);
  EXPECT_EQ(settings.font.fontName, "Serif");
  EXPECT_FLOAT_EQ(settings.font.fontScaleFac, 1.5f);
  EXPECT_EQ(settings.font.txtFontPtSize, 12);
  EXPECT_EQ(settings.font.fontWeight, 1);
  EXPECT_EQ(settings.recentFiles[0], "/data/a");
  EXPECT_EQ(settings.errorLogFile, "/tmp/err.log");
  EXPECT_EQ(gBrowserCommand, "firefox --new-window");
  EXPECT_EQ(gViewerCommand, "less");
  EXPECT_EQ(viewModel().gazetteer.markerColor, 3);
}

TEST_F(ProgramSettingsTest, BadNumbersFallBackToDefaults) {
  const struct {
    const char* markerSize;
    float expected;
  } cases[] = {{"0.05", 0.8f}, {"abc", 0.8f}, {"1.5", 1.5f}, {"0.1", 0.1f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markerSize);
    writeFile(file, std::string("[Settings]\nGazetteerMarkerSize = ") + c.markerSize + "\n");
    readSettings(settings, viewModel().gazetteer, file);
    EXPECT_FLOAT_EQ(viewModel().gazetteer.markerSize, c.expected);
  }
  // A font factor that is no positive number would hide every text.
  ProgramSettings defaults;
  // The default factor depends on the screen, so it is taken from a read of a file that does not
  // exist instead of being written here as a constant.
  readSettings(defaults, viewModel().gazetteer, home.file("none"));
  for (const char* factor : {"abc", "0", "-2"}) {
    SCOPED_TRACE(factor);
    writeFile(file, std::string("[Font]\nfontScaleFac = ") + factor + "\n");
    readSettings(settings, viewModel().gazetteer, file);
    EXPECT_FLOAT_EQ(settings.font.fontScaleFac, defaults.font.fontScaleFac);
  }
}

TEST_F(ProgramSettingsTest, LongFontNamesAreCut) {
  writeFile(file, "[Font]\nfontName = " + std::string(100, 'F') + "\n");
  readSettings(settings, viewModel().gazetteer, file);
  EXPECT_EQ(settings.font.fontName, std::string(80, 'F'));
}

TEST_F(ProgramSettingsTest, BrowserDefaultComesFromTheRegistry) {
  // The command line has blanks before, inside and after the quotes, and options at the end. The
  // expected result keeps just the text between the quotes; a cut at the first blank of the path
  // would end at /opt/web.
  ASSERT_TRUE(platform::registrySetValue(platform::RegistryRoot::ClassesRoot, "htmlfile\\shell\\open\\command", "",
                                         "  \"/opt/web browser/run\" -nohome -url  "));
  readSettings(settings, viewModel().gazetteer, file);
  EXPECT_EQ(gBrowserCommand, "/opt/web browser/run");
}

TEST_F(ProgramSettingsTest, WindowIsClampedToTheDesktop) {
  // In the third row the frame corner (896, 880) moves to 1200 - 600 and 1000 - 400. In the last
  // row the size is cut to 1200 - 8 = 1192 and 1000 - 20 - 4 = 976; that leaves room for a corner
  // up to (8, 24), so (6, 10) stays.
  const struct {
    QRect client;
    QRect stored;
  } cases[] = {
      {QRect(104, 120, 600, 400), QRect(100, 100, 600, 400)},  // frame taken off
      {QRect(-50, 120, 600, 400), QRect(0, 100, 600, 400)},    // dragged off the left edge
      {QRect(900, 900, 600, 400), QRect(600, 600, 600, 400)},  // off the bottom right
      {QRect(10, 30, 2000, 1500), QRect(6, 10, 1192, 976)},    // larger than the desktop
  };
  readSettings(settings, viewModel().gazetteer, file);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.client.left());
    ASSERT_TRUE(writeSettings(settings, viewModel().gazetteer, file, window(c.client)));
    EXPECT_EQ(settings.geometry, c.stored);
    EXPECT_EQ(entry("Geometry", "Left"), std::to_string(c.stored.left()));
    EXPECT_EQ(entry("Geometry", "Height"), std::to_string(c.stored.height()));
  }
}

TEST_F(ProgramSettingsTest, MaximisedWindowKeepsItsStoredGeometry) {
  readSettings(settings, viewModel().gazetteer, file);
  const int kept = settings.geometry.width();  // the size to come back to
  WindowPlacement w = window(QRect(0, 0, 1200, 1000));
  w.maximized = true;
  // Rules out a screen on which the default width happens to equal the maximised window's 1200.
  ASSERT_NE(kept, 1200);
  ASSERT_TRUE(writeSettings(settings, viewModel().gazetteer, file, w));
  EXPECT_EQ(entry("Geometry", "showMaximized"), "1");
  EXPECT_EQ(entry("Geometry", "Width"), std::to_string(kept));
}

TEST_F(ProgramSettingsTest, TinyWindowOrNoGazetteerSuppressesTheWrite) {
  readSettings(settings, viewModel().gazetteer, file);
  ASSERT_TRUE(writeSettings(settings, viewModel().gazetteer, file, window()));
  const std::string before = readFile(file);
  // Makes the settings differ from the file: a write that slipped through would change
  // BrowserCommand, and the comparison at the end would see it.
  gBrowserCommand = "changed";
  EXPECT_FALSE(writeSettings(settings, viewModel().gazetteer, file, window(QRect(100, 100, 4, 400))));
  EXPECT_FALSE(writeSettings(settings, viewModel().gazetteer, file, window(QRect(100, 100, 400, 4))));
  viewModel().gazetteer.gazetteerName[0] = '\0';
  EXPECT_FALSE(writeSettings(settings, viewModel().gazetteer, file, window()));
  EXPECT_EQ(readFile(file), before);
}

TEST_F(ProgramSettingsTest, OtherGroupsSurviveAWrite) {
  // Extra is a key inside a group that writeSettings fills itself, so the write has to update that
  // group key by key, not replace it.
  writeFile(file, "[Setup]\nQELMPHOME = /opt/qel/\n[Settings]\nExtra = kept\n");
  readSettings(settings, viewModel().gazetteer, file);
  ASSERT_TRUE(writeSettings(settings, viewModel().gazetteer, file, window()));
  EXPECT_EQ(entry("Setup", "QELMPHOME"), "/opt/qel/");
  EXPECT_EQ(entry("Settings", "Extra"), "kept");
}

// Recent files: collections in the home directory that exist on disk.
class RecentFilesTest : public ProgramSettingsTest {
 protected:
  void SetUp() override { readSettings(settings, viewModel().gazetteer, file); }

  // Returns the path without .var, the form in which open() takes it and the list names it. The
  // file is created because entries whose file is gone are dropped.
  std::string collection(const std::string& name) {
    writeFile(home.file(name + ".var"), "");
    return home.file(name);
  }
  void open(const std::string& basePath, const std::string& extension = ".var", int dataSource = 1,
            bool temporary = false) {
    OpenedCollection c;
    c.open = true;
    c.temporaryInput = temporary;
    c.basePath = basePath;
    c.extension = extension;
    c.dataSource = dataSource;
    updateRecentFiles(settings, viewModel().gazetteer, file, c, window());
  }
  // Reads into an object of its own, which leaves settings alone, but readSettings also overwrites
  // gBrowserCommand and the gazetteer from the file. Call it after checking unsaved values, not
  // before.
  std::vector<std::string> list() {
    ProgramSettings reread;
    readSettings(reread, viewModel().gazetteer, file);
    return {reread.recentFiles.begin(), reread.recentFiles.end()};
  }
};

TEST_F(RecentFilesTest, ReopeningMovesAnEntryToTheTop) {
  std::vector<std::string> names;
  for (const char* n : {"a", "b", "c", "d", "e"}) {
    names.push_back(collection(n));
    open(names.back());
  }
  EXPECT_EQ(list(), (std::vector<std::string>{names[4], names[3], names[2], names[1], names[0], "", "", ""}));
  open(names[1]);  // entry 3
  // b leaves the fourth place and a stays fifth: the entries above the old place move down by one,
  // the one below it does not move.
  EXPECT_EQ(list(), (std::vector<std::string>{names[1], names[4], names[3], names[2], names[0], "", "", ""}));
}

TEST_F(RecentFilesTest, NinthCollectionDropsTheOldest) {
  std::vector<std::string> names;
  for (int i = 0; i < 9; ++i) {
    names.push_back(collection(platform::cformat("c%d", i)));
    open(names.back());
  }
  const auto entries = list();
  EXPECT_EQ(entries.front(), names[8]);
  EXPECT_EQ(entries.back(), names[1]);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), names[0]), 0);
}

TEST_F(RecentFilesTest, VanishedFilesDisappear) {
  const std::string a = collection("a"), b = collection("b"), c = collection("c");
  open(a);
  open(b);
  // Removing the .var file makes a vanish, though its entry has no extension. The next open()
  // notices and closes the gap, so b follows c directly.
  fs::remove(a + ".var");
  open(c);
  EXPECT_EQ(list(), (std::vector<std::string>{c, b, "", "", "", "", "", ""}));
}

TEST_F(RecentFilesTest, NetCdfEntriesKeepTheirExtensionAndTemporaryCopiesNeverEnter) {
  writeFile(home.file("ocean.nc"), "");
  open(home.file("ocean"), ".nc", 2);
  // The temporary flag decides here, not the disk: unpacked.nc exists just like ocean.nc and still
  // stays off the list.
  writeFile(home.file("unpacked.nc"), "");
  open(home.file("unpacked"), ".nc", 2, true);
  EXPECT_EQ(list()[0], home.file("ocean.nc"));
  EXPECT_EQ(list()[1], "");
  open(home.file("ocean"), ".nc", 2);  // the same file again stays single
  EXPECT_EQ(list()[1], "");
}

// A network address is a recent file like any other: whether its server
// answers is told when it is opened again, not by its leaving the list.
TEST_F(RecentFilesTest, AnAddressStaysWhenOtherFilesAreOpened) {
  const std::string address = "http://127.0.0.1:8080/dods/ocean";
  open(address, ".nc", 2);
  const std::string a = collection("a");
  open(a);
  EXPECT_EQ(list(), (std::vector<std::string>{a, address + ".nc", "", "", "", "", "", ""}));
  open(address, ".nc", 2);
  EXPECT_EQ(list(), (std::vector<std::string>{address + ".nc", a, "", "", "", "", "", ""})) << "moved up, kept single";
}

// A collection opened by a path relative to the working folder (as a start
// from a shell names it) is listed by its absolute path, which opens it from
// any folder; a network address is listed as it was opened.
TEST_F(RecentFilesTest, EntriesNameLocalFilesByTheirAbsolutePath) {
  const std::string a = collection("a");
  fs::create_directories(home.file("sub"));
  // The working folder belongs to the whole process, so it is put back before the checks; the
  // entry must hold from there too.
  const fs::path working = fs::current_path();
  fs::current_path(home.path());
  open("sub/../a");
  fs::current_path(working);
  const fs::path listed = list()[0];
  EXPECT_TRUE(listed.is_absolute()) << listed;
  EXPECT_EQ(listed, listed.lexically_normal());
  // weakly_canonical rather than canonical, because a itself names no file: just a.var exists.
  // Both sides are resolved in case the temporary directory is reached through a symbolic link.
  EXPECT_EQ(fs::weakly_canonical(listed), fs::weakly_canonical(a));
  open("http://example.org/data/cast", ".nc", 2);
  EXPECT_EQ(list()[0], "http://example.org/data/cast.nc");
}

TEST_F(RecentFilesTest, UnsavedSettingsAndFlagsSurviveAnOpen) {
  const std::string a = collection("a");
  open(a);
  // The file still holds the old command. As open() takes the list from the file again, a plain
  // re-read would undo this change; instead the new value must survive and reach the file.
  gBrowserCommand = "changed-but-unsaved";
  settings.printStamp = 0;
  open(collection("b"));
  EXPECT_EQ(gBrowserCommand, "changed-but-unsaved");
  EXPECT_EQ(settings.printStamp, 0);
  EXPECT_EQ(entry("Settings", "BrowserCommand"), "changed-but-unsaved");
}

TEST_F(RecentFilesTest, ListIsReReadFromTheFile) {
  const std::string a = collection("a"), b = collection("b");
  open(a);
  // Another session added b meanwhile.
  {
    // settings has seen a but not b, so b can reach the list just by way of the file. The block
    // ends config's life before open() reads it.
    RConfigFile config(QString::fromStdString(file));
    config.setGroup("Recent Files");
    config.writeEntry("File0", QString::fromStdString(b));
    config.writeEntry("File1", QString::fromStdString(a));
  }
  const std::string c = collection("c");
  open(c);
  EXPECT_EQ(list(), (std::vector<std::string>{c, b, a, "", "", "", "", ""}));
}

}  // namespace
}  // namespace qel
