#pragma once
// A main window for one test: an empty home, a small installation with the
// program folder and the logo, and a temporary directory, all below a fresh
// directory; the prompter records every message box. The program-wide tables
// start as in a new process, whatever the test before left in them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <filesystem>
#include <string>
#include <vector>

#include "bromlet/gazetteer.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/startup.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/postscript/postscript_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {

// The File menu's "Open netCDF File".
inline constexpr int kOpenNetCdfFile = cmd::OpenNetCdfFile;

class MainWindowTest : public ::testing::Test, protected TestUser {
 protected:
  ScriptedPrompter prompter;
  QPointer<RAppWindow> window;

  void SetUp() override {
    for (const std::string& dir : {home, temp, install + "bin_lx"}) std::filesystem::create_directories(dir);
    writeFile(install + "bin_lx/qelmp", "");
    std::filesystem::copy_file(sourceDir() + "/data/bin_lx/qel.bmp", install + "bin_lx/qel.bmp");
    resetProgramTables();
    window = new RAppWindow(qApp);
  }

  void TearDown() override {
    delete window.data();
    deleteClosedWindows();
  }

  static void resetProgramTables() {
    resetViewModel();
    resetGObjectTable();
    resetDlgParamBlock();
    resetPostScriptSettings();
    resetDerivedVarChoices();
    currentGazetteer() = bromlet::Gazetteer{};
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
    window->session().paths.installDir = install;
    window->session().paths.programDir = install + "bin_lx/";
    window->session().paths.tempDir = temp;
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

// Opens menu of the window (what opening it does first) and chooses the
// command item id from it, as the user does.
inline void chooseFromMenu(RAppWindow& window, MenuKey menu, int id) {
  QMenu* m = window.menu(menu);
  ASSERT_NE(m, nullptr);
  emit m->aboutToShow();
  QAction* action = findAction(m, id);
  ASSERT_NE(action, nullptr) << id;
  action->trigger();
}

}  // namespace qel::test
