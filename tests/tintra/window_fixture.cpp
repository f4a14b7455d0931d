/*
 * Gives each window test its own home, configuration and program folders, a freshly started
 * library, reset editor globals and a scripted prompter. SetUp leaves the main window unmade, so a
 * test can either make one or run the whole program; openPalette, mouse and key need makeWindow
 * first. Events go straight to the widget through sendEvent, so their handlers have run when the
 * helper returns.
 */
#include "tests/tintra/window_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <filesystem>

#include "bromlet/lifecycle.h"
#include "tintra/colour_scale_fit.h"
#include "tintra/editor_state.h"
#include "tintra/graph_window.h"
#include "tintra/palette_drawing.h"
#include "tintra/palette_model.h"

namespace fs = std::filesystem;

namespace tintra::test {

void WindowTest::SetUp() {
  cwd_ = fs::current_path().string();
  home = dir.path() + "/home/";
  fs::create_directories(home);
  fs::create_directories(dir.path() + "/config");
  programDir = dir.path() + "/qel/bin_lx";
  fs::create_directories(programDir);
  homeEnv = std::make_unique<ScopedEnv>("HOME", dir.path() + "/home");
  configEnv = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", dir.path() + "/config");
  fs::create_directories(dir.path() + "/palettes");
  palettePath = dir.path() + "/palettes/my palette.pal";
  fs::copy_file(qel::test::sourceDir() + "/data/include/palettes/Qel.pal", palettePath);

  bromlet::initBromlet(nullptr);
  resetPaletteModel();
  resetEditorState();
  resetColourScaleFit();
  resetRowGeometry();
  prompter = std::make_unique<qel::test::ScriptedPrompter>();
}

void WindowTest::makeWindow() {
  window = std::make_unique<TintraWindow>(programDir);
  window->show();
  QApplication::processEvents();
}

void WindowTest::TearDown() {
  // The window goes first, while the prompter and the library it uses still exist. The current
  // folder is put back last because opening a palette moves it into the scratch folder.
  window.reset();
  prompter.reset();
  bromlet::freeBromlet();
  configEnv.reset();
  homeEnv.reset();
  fs::current_path(cwd_);
}

int WindowTest::openPalette() {
  theEditor.commandLineFile = "\"" + palettePath + "\"";
  return window->OpenPaletteFile();
}

void WindowTest::mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QWidget* viewport = window->graphWindow()->viewport();
  const QPointF local(x, y);
  QMouseEvent event(type, local, viewport->mapToGlobal(local), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(viewport, &event);
}

void WindowTest::key(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers) {
  QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, text);
  QApplication::sendEvent(window.get(), &event);
}

// Takes off the scroll offset: with iHscrollPos at 600, back-buffer column 650 lies at client
// column 50.
int WindowTest::clientX(int x) { return x - bromlet::iHscrollPos; }
int WindowTest::clientY(int y) { return y - bromlet::iVscrollPos; }

}  // namespace tintra::test
