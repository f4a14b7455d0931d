#pragma once
// Views drawn without the main window: the installation tree's sample
// collection (the public P16C bottle section, imported by the build) copied
// and opened on a collection whose views draw onto an offscreen canvas of a
// 30 x 22 cm page at 38 pixels per cm, through a host that holds only the
// canvas and the view mode.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "qelmp/collection/current_station.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/layout_editor.h"
#include "qelmp/views/collection_views_bridge.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/layout_templates.h"
#include "tests/qelmp/views/support/view_hosts.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {

inline const std::string kViewsInstallTree = QEL_INSTALL_TREE_DIR "/";

class ViewsTest : public ::testing::Test {
 protected:
  static constexpr int kCanvasWidth = 1140, kCanvasHeight = 836;

  ViewsTest() {
    resetViewModel();
    // One run status, the session's, as the window has: the collection's
    // host shows its progress, the views read their mode from it.
    collectionHost.runStatus().setViewMode(kViewStation);
    collectionHost.runStatus().setRunState(kRunIdle);
    setCanvasExtent(kCanvasWidth, kCanvasHeight, 30.0f, 22.0f);
    viewHost.programDir = kViewsInstallTree + "bin_lx/";
    viewHost.coastDir = kViewsInstallTree + "coast/";
    viewHost.includeDir = kViewsInstallTree + "include/";
    collection.setViews(&collectionViews);
  }
  ~ViewsTest() override {
    collection.close(true);
    collection.setViews(nullptr);
    resetViewModel();
  }

  void SetUp() override {
    if (!std::filesystem::exists(kViewsInstallTree + "samples/P16C.var"))
      GTEST_SKIP() << "the sample collection is not in the installation tree";
  }

  // A fresh copy of the sample collection opened as the program opens it:
  // no configuration yet, so the default view and layout, then the map and
  // the windows drawn.
  void openP16C() {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& e : fs::directory_iterator(kViewsInstallTree + "samples")) {
      const std::string file = e.path().filename().string();
      if (file.rfind("P16C.", 0) == 0) fs::copy_file(e.path(), dir.file(file), fs::copy_options::overwrite_existing);
    }
    ASSERT_EQ(collection.openFile(dir.file("P16C.var")), 0);
    ASSERT_GT(collection.selection.validCount, 30);
  }

  // Layout template id applied as the layout menu applies it, the view
  // mode it belongs to drawn.
  void useTemplate(int id) {
    const int mode = layoutTemplateMode(id);
    views.layoutEditor().applyLayoutTemplate(id);
    views.leaveViewMode(mode);
    views.switchViewMode(mode);
  }

  // The canvas image as drawn.
  QImage canvasImage() const { return canvas.pixmap->convertToFormat(QImage::Format_RGB32); }

  // The canvas as a replot of the whole state draws it: cleared, the map in
  // a full pass, then every window of the view mode; the current station
  // and sample as they were.
  QImage replotFromScratch() {
    const StationCursor kept = collectionHost.currentStation().cursor();
    views.resetWindows(0);
    views.redraw({});
    if (kept.index >= 1 && kept.index <= collection.selection.validCount)
      collectionHost.currentStation().select(collection, kept.index, kept.sample);
    return canvasImage();
  }

  TempDir dir;
  // The kept map pictures go to the test's own folder, never the user's.
  ScopedEnv cacheEnv{"XDG_CACHE_HOME", dir.file("cache")};
  ScriptedPrompter prompter;
  FakeCanvasHost canvasHost;
  RCanvas canvas{nullptr, &canvasHost, 0, 0, kCanvasWidth, kCanvasHeight, Qt::white};
  HeadlessCollectionHost collectionHost{dir.path()};
  RCollection collection{collectionHost, collectionHost.currentStation()};
  FakeViewHost viewHost{canvas};
  Views views{viewHost, collection, viewModel(), collectionHost.currentStation(), collectionHost.runStatus()};
  CollectionViewsBridge collectionViews{viewHost, views};
};

// The sample opened beside the public bottle file it was imported from.
class P16CBottleTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    if (IsSkipped()) return;
    bottleFile = sharedDataFile("whp-bottle/p16c_31WTTUNES_3_example_hy1.csv");
    if (bottleFile.empty()) GTEST_SKIP() << "the public P16C bottle file is absent";
    openP16C();
  }

  std::string bottleFile;
};

// The sample opened in the SCATTER layout of two windows.
class ScatterViewsTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    if (IsSkipped()) return;
    openP16C();
    useTemplate(cmd::TemplateScatter2);
  }
};

}  // namespace qel::test
