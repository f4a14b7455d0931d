// The program as a whole: its installation paths, its command line, the one
// prompter it shares with the library, and a run from start to exit.
#include <algorithm>
#include <chrono>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bromlet/lifecycle.h"
#include "platform/prompter.h"
#include "platform/registry.h"
#include "tests/support/test_paths.h"
#include "tests/tintra/window_fixture.h"
#include "bromlet/axis_system.h"
#include "bromlet/interactive.h"
#include "tintra/colour_scale_fit.h"
#include "tintra/editor_state.h"
#include "tintra/graph_window.h"
#include "tintra/install_paths.h"
#include "tintra/palette_drawing.h"
#include "tintra/palette_model.h"
#include "tintra/tintra_program.h"
#include "tintra/tintra_window.h"

namespace fs = std::filesystem;

namespace tintra::test {
namespace {

using ProgramTest = WindowTest;

TEST(CommandLine, QuotedPathIsTakenUpToTheNextQuote) {
  const struct {
    const char* line;
    const char* path;
  } cases[] = {
      {"", ""},
      {"/data/pal/ocean.pal", "/data/pal/ocean.pal"},
      {"/data/my pal/ocean.pal", "/data/my pal/ocean.pal"},
      {"\"/data/my pal/ocean.pal\" -x", "/data/my pal/ocean.pal"},
      {"-x \"/data/a b.pal", "/data/a b.pal"},
      {"\"\"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(commandLinePath(c.line), c.path) << c.line;
  EXPECT_EQ(commandLineOf({"Tintra"}), "");
  EXPECT_EQ(commandLineOf({"Tintra", "/data/my", "pal.pal"}), "/data/my pal.pal");
}

TEST_F(ProgramTest, HelpPageLiesBelowTheRegisteredRootOrAboveTheProgramFolder) {
  ReadInstallPaths(programDir);
  EXPECT_EQ(theEditor.installRoot, "");
  EXPECT_EQ(theEditor.helpFilePath, dir.path() + "/qel/doc/Tintra.htm");
  EXPECT_EQ(theEditor.homeDirectory, home);

  ASSERT_TRUE(qel::platform::registrySetValue(qel::platform::RegistryRoot::LocalMachine, "Software\\Quelmar",
                                              "Install Root", "/opt/qel"));
  ReadInstallPaths(programDir);
  EXPECT_EQ(theEditor.installRoot, "/opt/qel");
  EXPECT_EQ(theEditor.helpFilePath, "/opt/qel/doc/Tintra.htm");
}

TEST_F(ProgramTest, HelpPageIsPartOfTheInstallation) {
  ReadInstallPaths(std::string(QEL_INSTALL_TREE) + "/bin_lx");
  EXPECT_TRUE(fs::is_regular_file(theEditor.helpFilePath)) << theEditor.helpFilePath;
}

TEST_F(ProgramTest, HomeDirectoryIsTheFirstOfFourVariablesThatIsSet) {
  const struct {
    const char *home, *profile, *drive, *path, *expected;
  } cases[] = {
      {"/home/u", "/p", "/d", "/h", "/home/u/"},
      {nullptr, "/profile/", "/d", "/h", "/profile/"},
      {nullptr, nullptr, "/drive", "/h", "/drive/"},
      {nullptr, nullptr, nullptr, "/hp", "/hp/"},
      {nullptr, nullptr, nullptr, nullptr, "/"},
  };
  for (const auto& c : cases) {
    ScopedEnv h("HOME", c.home), p("USERPROFILE", c.profile), d("HOMEDRIVE", c.drive), hp("HOMEPATH", c.path);
    EXPECT_EQ(homeDirectoryFromEnvironment(), c.expected);
  }
}

TEST(SharedLibrary, TheEditorAndTheLibraryShareOnePrompter) {
  // The editor's prompter calls resolve into libBromlet.so, where the
  // library's own message boxes and file dialogs look for the prompter.
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&qel::platform::setPrompter), &info), 0);
  EXPECT_EQ(fs::canonical(info.dli_fname), fs::canonical(BROMLET_LIBRARY));
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&qel::platform::prompter), &info), 0);
  EXPECT_EQ(fs::canonical(info.dli_fname), fs::canonical(BROMLET_LIBRARY));
}

TEST(SharedLibrary, TheProgramFindsTheLibraryBesideItAndEverySymbolInIt) {
  // The dynamic loader lists what the program loads, binding every symbol
  // first, and stops before main.
  const QString program = QString(QEL_INSTALL_TREE) + "/bin_lx/Tintra";
  QProcess loader;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LD_TRACE_LOADED_OBJECTS", "1");
  env.insert("LD_WARN", "yes");
  env.insert("LD_BIND_NOW", "yes");
  loader.setProcessEnvironment(env);
  loader.setProcessChannelMode(QProcess::MergedChannels);
  loader.start(program, {});
  ASSERT_TRUE(loader.waitForFinished(30000)) << program.toStdString();
  const QString out = QString::fromLocal8Bit(loader.readAll());
  EXPECT_EQ(loader.exitCode(), 0) << out.toStdString();
  EXPECT_FALSE(out.contains("undefined symbol")) << out.toStdString();
  EXPECT_FALSE(out.contains("not found")) << out.toStdString();
  const QString beside = QFileInfo(QString(QEL_INSTALL_TREE) + "/bin_lx/libBromlet.so").canonicalFilePath();
  EXPECT_TRUE(out.contains("libBromlet.so => " + beside)) << out.toStdString();
}

// Runs the program's start-up and event loop; step is called from the loop
// until it returns true.
int runUntil(const std::string& commandLine, const std::string& programDir, const std::function<bool()>& step) {
  int turns = 0;
  std::function<void()> poll = [&] {
    if (++turns > 500) {
      ADD_FAILURE() << "the program did not get there";
      QApplication::exit(99);
    } else if (!step()) {
      QTimer::singleShot(10, poll);
    }
  };
  QTimer::singleShot(0, poll);
  return runTintra(commandLine, programDir, nullptr);
}

// The program's main window while it runs.
TintraWindow* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<TintraWindow*>(w)) return t;
  return nullptr;
}

TEST_F(ProgramTest, StartsOnTheCommandLinePaletteAndEndsWhenClosed) {
  const int result = runUntil("\"" + palettePath + "\"", programDir, [] {
    if (theEditor.viewMode != kPaletteShown) return false;
    EXPECT_EQ(mainWindow()->windowTitle().toStdString(), "Palette Editor - " + theEditor.currentFile);
    mainWindow()->command(kCmdExit);
    return true;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(theEditor.currentFile, palettePath);
  EXPECT_TRUE(prompter->fileRequests().empty());
  EXPECT_TRUE(prompter->prompts().empty());
  EXPECT_EQ(mainWindow(), nullptr);
  EXPECT_EQ(bromlet::hWnd, nullptr);
  EXPECT_EQ(bromlet::hdcMem, nullptr);
  EXPECT_EQ(bromlet::UTwrk, nullptr) << "the library was shut down";
}

TEST_F(ProgramTest, StartsWithTheOpenDialogAndAsksBeforeClosingAnEditedPalette) {
  prompter->chooseFileResult(palettePath);
  prompter->answer("&No");
  const int result = runUntil("", programDir, [] {
    if (theEditor.viewMode != kPaletteShown) return false;
    mainWindow()->command(kCmdRed);
    mainWindow()->command(kCmdSynchronize);  // red copied into green and blue
    mainWindow()->close();
    return true;
  });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(prompter->fileRequests().size(), 1u);
  EXPECT_EQ(prompter->fileRequests()[0].directory, home + "qel_local/palettes/");
  ASSERT_EQ(prompter->prompts().size(), 1u);
  EXPECT_EQ(prompter->prompts()[0].caption, "Closing Palette File ...");
}

// An item of the menu bar's menu titled title chosen as a user does: the
// menu opened under its title, the item made active and Enter pressed.
void chooseFromMenu(const QString& title, int id) {
  QMenuBar* bar = mainWindow()->menuBar();
  for (QAction* entry : bar->actions()) {
    QMenu* menu = entry->menu();
    if (!menu || entry->text() != title) continue;
    menu->popup(bar->mapToGlobal(bar->actionGeometry(entry).bottomLeft()));
    for (QAction* item : menu->actions())
      if (item->data().toInt() == id) menu->setActiveAction(item);
    ASSERT_NE(menu->activeAction(), nullptr) << id;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(menu, &enter);
    return;
  }
  ADD_FAILURE() << "no menu " << title.toStdString();
}

// Palette files the editor cannot read, the first named on the command
// line, the others chosen with File > Open: each is told with its name and
// why (a FIFO by its kind, at once: its open never waits for a writer), and
// the window stays empty, titled with no file.
TEST_F(ProgramTest, APaletteFileThatCannotBeReadIsToldAndNotShown) {
  struct Case {
    std::string path;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {dir.file("damaged.pal"), "its first line is no palette entry (an entry number and the red, green and blue "
                                "intensities)"},
      {dir.file("empty.pal"), "it is empty"},
      {dir.file("missing.pal"), "No such file or directory"},
      {dir.file("folder.pal"), "Is a directory"},
      {dir.file("pipe.pal"), "Is a FIFO (named pipe), not a regular file"},
  };
  qel::test::writeFile(cases[0].path, "\x7f\x01 0.5 0.5\n  1 0.000 0.000 0.000\n");
  qel::test::writeFile(cases[1].path, "");
  fs::create_directories(cases[3].path);
  ASSERT_EQ(::mkfifo(cases[4].path.c_str(), 0644), 0);
  const auto began = std::chrono::steady_clock::now();
  for (size_t i = 1; i < cases.size(); ++i) prompter->chooseFileResult(cases[i].path);
  const int result = runUntil("\"" + cases[0].path + "\"", programDir, [&] {
    if (prompter->prompts().empty()) return false;
    for (size_t i = 1; i < cases.size(); ++i) chooseFromMenu("File", kCmdOpen);
    EXPECT_EQ(mainWindow()->windowTitle().toStdString(), "Palette Editor");
    EXPECT_EQ(theEditor.viewMode, kNoPalette);
    mainWindow()->command(kCmdExit);
    return true;
  });
  EXPECT_EQ(result, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5)) << "no open waited";
  ASSERT_EQ(prompter->prompts().size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(prompter->prompts()[i].caption, "Open Palette File");
    EXPECT_EQ(prompter->prompts()[i].text,
              "Cannot read the palette file\n" + cases[i].path + "\n\n" + cases[i].cause + ".");
  }
}

// A palette named by a path relative to where the editor was started
// ("Tintra tin/Qel.pal") is the file there: it opens, although the editor
// makes the palette's folder its current one.
TEST_F(ProgramTest, ARelativePaletteNameIsTheFileWhereItWasGiven) {
  fs::create_directories(dir.file("tin"));
  fs::copy_file(palettePath, dir.file("tin/Qel.pal"));
  const QString started = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir.path()));
  const int result = runUntil("tin/Qel.pal", programDir, [this] {
    if (theEditor.viewMode != kPaletteShown && prompter->prompts().empty()) return false;
    mainWindow()->command(kCmdExit);
    return true;
  });
  QDir::setCurrent(started);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(prompter->prompts().empty()) << prompter->lastText();
  EXPECT_EQ(theEditor.currentFile, dir.file("tin/Qel.pal"));
}

// Opened on its command line, the editor shows the whole palette drawing
// at once: the part of the back buffer its graph window shows holds the
// intensity plot with its labels and title, the colour scale and the fixed
// rows, and the plot's top edge is drawn across the window.
TEST_F(ProgramTest, OpensAtASizeThatShowsTheWholePalettePlot) {
  const int result = runUntil("\"" + palettePath + "\"", programDir, [] {
    if (theEditor.viewMode != kPaletteShown || bromlet::iVscrPos == 0) return false;
    GraphWindow* graph = mainWindow()->graphWindow();
    const QRect shown(QPoint(bromlet::iHscrollPos, bromlet::iVscrollPos), graph->viewport()->size());
    // DrawPaletteRows leaves the intensity plot's system current.
    const int labelRoom = static_cast<int>(0.5f * bromlet::VY.pixPerPage);
    const QRect plot(QPoint(bromlet::VX.pixel(32.0f), bromlet::VY.pixel(1.0f)),
                     QPoint(bromlet::VX.pixel(145.0f), bromlet::VY.pixel(0.0f)));
    const QRect drawing(QPoint(static_cast<int>(0.5f * bromlet::VX.pixPerPage), plot.top() - labelRoom),
                        QPoint(plot.right() + labelRoom, theRows[3].bottom));
    EXPECT_TRUE(shown.contains(drawing)) << "shown " << shown.left() << "," << shown.top() << " " << shown.width()
                                         << "x" << shown.height() << "; drawing " << drawing.left() << ","
                                         << drawing.top() << " .. " << drawing.right() << "," << drawing.bottom();
    const QImage window = graph->viewport()->grab().toImage();
    int edge = 0;
    const int row = plot.top() - shown.top();
    for (int x = plot.left() + 2; x < plot.right() - 2; ++x)
      edge += qGray(window.pixel(std::clamp(x - shown.left(), 0, window.width() - 1), std::clamp(row, 0, window.height() - 1))) < 96;
    EXPECT_GE(edge, (plot.width() - 4) * 9 / 10) << "the plot's top edge in the window";
    mainWindow()->close();
    return true;
  });
  EXPECT_EQ(result, 0);
}

// Choosing each curve from the Edit menu or by its key, and a new number
// of control points, show the curve's control points and change no colour:
// the palette's bytes stay as read, and closing asks nothing.
TEST_F(ProgramTest, ChoosingTheCurvesChangesNoColour) {
  prompter->onDialog([](QDialog& d) {
    d.findChild<QLineEdit*>("50012")->setText("9");
    d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    return d.result();
  });
  PaletteModel read;
  const int result = runUntil("\"" + palettePath + "\"", programDir, [&] {
    if (theEditor.viewMode != kPaletteShown) return false;
    read = thePalette;
    const auto unchanged = [&](const char* step) {
      for (int c = 0; c < 3; ++c)
        for (int e = 0; e < kEditorEntries; ++e)
          ASSERT_EQ(thePalette.byte[c][e], read.byte[c][e]) << step << ": channel " << c << " entry " << e;
      EXPECT_EQ(thePalette.modified, 0) << step;
    };
    for (const auto& [id, channel] : {std::pair{kCmdRed, kRedCurve}, {kCmdGreen, kGreenCurve}, {kCmdBlue, kBlueCurve}}) {
      chooseFromMenu("Edit", id);
      EXPECT_EQ(theEditor.selectedChannel, channel);
      unchanged("Edit menu");
    }
    for (const auto& [key, channel] : {std::pair{Qt::Key_R, kRedCurve}, {Qt::Key_G, kGreenCurve}}) {
      QTest::keyClick(mainWindow(), key);
      EXPECT_EQ(theEditor.selectedChannel, channel);
      unchanged("key");
    }
    chooseFromMenu("Edit", kCmdControlPoints);
    EXPECT_EQ(theFit.n, 9);
    unchanged("control points");
    mainWindow()->close();
    return true;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(prompter->prompts().empty()) << prompter->prompts().front().text;
}

}  // namespace
}  // namespace tintra::test
