#pragma once
// The editor's main window as the program makes it, on the offscreen
// platform, with a scripted prompter, a scratch home and configuration
// folder (registry and Qt settings), and the usual palette copied to a file
// whose name has a blank.
#include <gtest/gtest.h>

#include <QEvent>
#include <QString>
#include <memory>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"
#include "tintra/tintra_window.h"

namespace tintra::test {

using qel::test::ScopedEnv;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A window made like the program's (its program folder inside the scratch folder).
  void makeWindow();
  // Opens palettePath through the command line (no dialog); OpenPaletteFile's result.
  int openPalette();

  // Mouse and key events as the platform delivers them.
  void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons);
  void key(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The graph-window client position of a back-buffer pixel.
  static int clientX(int x);
  static int clientY(int y);

  qel::test::TempDir dir;
  std::string home;          // with a trailing '/'
  std::string palettePath;   // the usual palette, 177 entries
  std::string programDir;
  std::unique_ptr<ScopedEnv> homeEnv, configEnv;
  std::unique_ptr<qel::test::ScriptedPrompter> prompter;
  std::unique_ptr<TintraWindow> window;

 private:
  std::string cwd_;
};

}  // namespace tintra::test
