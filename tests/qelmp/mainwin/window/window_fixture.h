#pragma once
// A main window for one test: an empty home, a small installation with the
// program folder and the logo, and a temporary directory, all below a fresh
// directory; the prompter records every message box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <filesystem>
#include <string>
#include <vector>

#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/startup.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {

class MainWindowTest : public ::testing::Test, protected TestUser {
 protected:
  ScriptedPrompter prompter;
  QPointer<RAppWindow> window;

  void SetUp() override {
    for (const std::string& dir : {home, temp, install + "bin_lx"}) std::filesystem::create_directories(dir);
    writeFile(install + "bin_lx/qelmp", "");
    std::filesystem::copy_file(sourceDir() + "/data/bin_lx/qel.bmp", install + "bin_lx/qel.bmp");
    window = new RAppWindow(qApp);
  }

  void TearDown() override {
    delete window.data();
    deleteClosedWindows();
  }

  // Runs what closing a window scheduled.
  static void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // The settings file's set-up group naming the test installation.
  void writeInstallation() {
    writeFile(home + ".qel_lx",
              "[Setup]\nQELMPHOME = " + install + "\nQELMPTEMP = " + temp + "\nQELMPUSER = alice\nQELMPHOST = box\n");
  }

  // The directories the set-up would find, without running it.
  void useInstallationPaths() {
    window->paths.installDir = install;
    window->paths.programDir = install + "bin_lx/";
    window->paths.tempDir = temp;
  }

  StartupResult start(const std::vector<std::string>& args) {
    return runStartup(*window, args, install + "bin_lx/qelmp");
  }
};

// The command item id of menu (not of its sub-menus); null when absent.
inline QAction* findAction(QMenu* menu, int id) {
  for (QAction* action : menu->actions())
    if (!action->menu() && !action->isSeparator() && action->data().toInt() == id) return action;
  return nullptr;
}

}  // namespace qel::test
