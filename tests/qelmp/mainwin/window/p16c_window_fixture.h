#pragma once
// The real main window as the program starts it (the build's installation
// tree, production wiring) with the public P16C bottle section: the section
// is imported once per test program, and each opening takes a fresh copy of
// it. Helpers grab the canvas as the screen shows it, draw the current state
// again from scratch, and check that the data windows are drawn.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QRgb>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/dialogs/colvarsrcdlg.h"
#include "qelmp/collection/dialogs/editheaderdlg.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/startup.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/window/menu_driver.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {

inline const std::string kP16CInstallTree = QEL_INSTALL_TREE_DIR "/";

class P16CWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    const std::string tree = installTree();
    writeUserSettings(tree);
    if (importedP16C().empty()) GTEST_SKIP() << "the public P16C sample is not available";
    ASSERT_EQ(runStartup(*window, startArguments(), tree + "bin_lx/qelmp"), StartupResult::Running);
  }

  // The installation the program starts from (ending in '/'): the build's.
  virtual std::string installTree() { return kP16CInstallTree; }
  // Groups of the settings file besides the set-up's.
  virtual std::string moreSettings() { return {}; }
  // The settings file: the set-up naming the installation tree, the user
  // and the host, then moreSettings().
  virtual void writeUserSettings(const std::string& tree) { writeSettings(tree, moreSettings()); }
  // The program's command line: no file to open.
  virtual std::vector<std::string> startArguments() { return {"qelmp"}; }

  // A fresh copy of the imported section as collection `name`, opened.
  void openP16C(const std::string& name) {
    copyP16C(name);
    ASSERT_EQ(window->session().collection.openFile(root.file(name + ".var")), 0);
    ASSERT_GT(window->session().collection.selection.validCount, 30);
  }
  // File > New: collection `name` with the WOCE bottle variables, no stations yet.
  void newBottleCollectionFromMenu(const std::string& name) {
    prompter.chooseFileResult(root.file(name + ".var"));
    prompter.onDialog([](QDialog& d) {
      auto& dialog = dynamic_cast<colvarsrcDlg&>(d);
      dialog.ComboBox1->setCurrentIndex(dialog.ComboBox1->findText("WOCE WHP Bottle variables"));
      dialog.PushButton2->click();
      return 1;
    });
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::File}, cmd::NewCollection));
    ASSERT_TRUE(window->session().collection.isOpen);
  }
  // A fresh copy of the imported section as collection `name`; the path of
  // its variable file.
  std::string copyP16C(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path source(importedP16C());
    for (const fs::directory_entry& e : fs::directory_iterator(source.parent_path())) {
      const std::string file = e.path().filename().string();
      if (file.rfind("p16c.", 0) == 0)
        fs::copy_file(e.path(), root.file(name + file.substr(4)), fs::copy_options::overwrite_existing);
    }
    {
      // The variable file names its collection.
      HeadlessCollectionHost host(temp);
      RCollection copy(host, host.currentStation());
      EXPECT_EQ(copy.readVarFile(root.file(name), ""), 0);
      copy.paths.name = name;
      copy.writable = 1;
      EXPECT_EQ(copy.writeVarFile(root.file(name)), 0);
    }
    return root.file(name + ".var");
  }

  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  // A layout template (switching templates asks nothing).
  void useTemplate(int id) { dispatch(id); }
  // The map domain round the section, without drawing (a later command draws).
  void sectionDomain() { clampMapDomain(viewModel(), window->session().collection, -170.0f, -25.0f, -130.0f, 25.0f); }
  // The section of the spine text (coordinate 0 distance, 1 longitude, 2
  // latitude) loaded; by default along 152 W from 20 S to 20 N.
  void loadSection(const std::string& spine = "-152 -20 \n-152 20 \n", int coordinate = 0) {
    const std::string path = root.file("p16c.sec");
    writeFile(path, platform::cformat(">P16C\n%d 0.32 2 0 8\n", coordinate) + spine);
    prompter.chooseFileResult(path);
    dispatch(cmd::LoadSection);
    ASSERT_TRUE(window->views().sections().ready());
  }
  // The SECTION mode round the section, with the section loaded.
  void sectionMode(const std::string& spine = "-152 -20 \n-152 20 \n", int coordinate = 0) {
    sectionDomain();
    useTemplate(cmd::TemplateSection3);
    loadSection(spine, coordinate);
  }
  // Edit Header of the current station answered with a new position.
  void editPosition(float lon, float lat) {
    window->pointer().hoverKey = kTextStripHover;
    prompter.onDialog([=](QDialog& d) {
      auto& dialog = dynamic_cast<editheaderDlg&>(d);
      dialog.LE_lon->setText(QString::number(lon));
      dialog.LE_lat->setText(QString::number(lat));
      dialog.PB_ok->click();
      return 1;
    });
    dispatch(cmd::EditHeader);
  }
  // The pointer over the middle of window n (0 the map) of the view mode,
  // as the commands' hit test sees it.
  void pointAt(int n) {
    const int* box =
        n == 0 ? viewModel().map.pixelBox : viewModel().window(window->session().runStatus.viewMode(), n).pixelBox;
    window->hitTestCanvas((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
    ASSERT_EQ(window->pointer().hitWindow, n);
  }
  // What the screen shows of the canvas: its image with the markers and
  // the current station's profiles over it.
  QImage grabCanvas() const { return window->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // The canvas as a replot of the whole state draws it: cleared, the map in
  // a full pass, then every window of the view mode; the current station
  // and sample as they were.
  QImage replotFromScratch() {
    RCollection& c = window->session().collection;
    const StationCursor kept = window->session().currentStation.cursor();
    window->views().resetWindows(0);
    window->views().redraw({});
    if (kept.index >= 1 && kept.index <= c.selection.validCount) c.currentStation().select(c, kept.index, kept.sample);
    return grabCanvas();
  }

  // Every valid window of the view mode drawn: painted, nothing pending,
  // and its frame on all four sides in the axis colour.
  void expectWindowFramesDrawn(const QImage& image) const {
    const ViewModel& model = viewModel();
    const int mode = window->session().runStatus.viewMode();
    if (mode < kViewStation) return;
    for (int n = 1; n <= model.windowCounts[mode]; ++n) {
      const WindowSettings& w = model.window(mode, n);
      if (!w.valid) continue;
      EXPECT_TRUE(w.painted == 1 && w.redraw == 0) << "window " << n << " not drawn";
      if (w.axisColor < 0 || w.painted != 1) continue;
      const QRgb frame = paletteColour(w.axisColor);
      const int left = w.pixelBox[0], top = w.pixelBox[1], right = w.pixelBox[2], bottom = w.pixelBox[3];
      int onFrame = 0, looked = 0;
      for (int k = 1; k < 20; ++k) {
        const int x = left + (right - left) * k / 20, y = top + (bottom - top) * k / 20;
        for (const QPoint p : {QPoint(x, top), QPoint(x, bottom), QPoint(left, y), QPoint(right, y)}) {
          ++looked;
          onFrame += colourNear(image, p, frame, 1) ? 1 : 0;
        }
      }
      EXPECT_GE(onFrame, looked * 9 / 10) << "window " << n << ": " << onFrame << " of " << looked << " frame points";
    }
  }

 private:
  // A folder for the test program's life, beside those of the tests (whose
  // user's TMP points into one test's own folder).
  struct ProgramFolder {
    std::string path;
    ProgramFolder() {
      const char* base = std::getenv("TMPDIR");
      std::string pattern = std::string(base && *base ? base : "/tmp") + "/qelp16c-XXXXXX";
      if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~ProgramFolder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  };
  // The P16C section imported into a collection of that folder, once per
  // test program; empty when the public file is absent.
  std::string importedP16C() {
    static const ProgramFolder folder;
    static std::string base;
    if (base.empty() && !folder.path.empty()) {
      const std::string path = sharedDataFile("whp-bottle/p16c_31WTTUNES_3_example_hy1.csv");
      if (path.empty()) return {};
      std::filesystem::create_directories(folder.path + "/tmp");
      importP16CCollection(folder.path + "/tmp/", folder.path + "/p16c", path, prompter);
      base = folder.path + "/p16c";
    }
    return base;
  }
};

// The same on a fresh copy of the section, opened, with the menu bar.
class P16CMenuTest : public P16CWindowTest {
 protected:
  void SetUp() override {
    P16CWindowTest::SetUp();
    if (IsSkipped()) return;
    openP16C("p16c");
    window->createMenuBar();
  }
};

}  // namespace qel::test
