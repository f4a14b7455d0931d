#pragma once
// The command groups run without a main window: a session on a fresh copy
// of the installation tree's sample collection (the public P16C bottle
// section), views that draw on an offscreen canvas of a 30 x 22 cm page at
// 38 pixels per cm, and a command side that records what the commands ask
// of the window.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "qelmp/collection/current_station.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/commands/commandui.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/collection_views_bridge.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/views/support/view_hosts.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {

inline const std::string kCommandsInstallTree = QEL_INSTALL_TREE_DIR "/";

// The collection's host as the main window is one: the run status is the
// session's, and it listens to the station as the window does.
class SessionCollectionHost final : public HeadlessCollectionHost {
 public:
  using HeadlessCollectionHost::HeadlessCollectionHost;
  RunStatus& runStatus() override { return session->runStatus; }
  void currentStationChanged() override {
    HeadlessCollectionHost::currentStationChanged();
    if (onShowCurrentStation) onShowCurrentStation();
  }

  ProgramSession* session = nullptr;
  // What the window does to show the current station, where a test shows it.
  std::function<void()> onShowCurrentStation;
};

// What the commands ask of the window, recorded; a change is drawn as the
// window draws it when idle.
class RecordingCommandUi final : public CommandUi {
 public:
  RecordingCommandUi(Views& views, ProgramSession& session, RCanvas& canvas)
      : views_(views), session_(session), canvas_(canvas) {}
  int pointerWindow() const override { return window; }
  int stripVariable() const override { return variable; }
  int pointerObject() const override { return object; }
  int menuWindow() const override { return window; }
  RCanvas& canvas() override { return canvas_; }
  bool displayCleared() const override { return cleared; }
  void clearCanvas() override {}
  QWidget* dialogParent() override { return nullptr; }
  QLabel* progressField() override { return nullptr; }
  void drawChange(const RedrawRequest& request) override {
    drawn.push_back(request);
    views_.redraw(request);
  }
  int closeCollection(bool force) override {
    ++closes;
    return session_.collection.close(force);
  }

  int window = -1;
  int object = -1;
  int variable = 0;
  bool cleared = false;
  std::vector<RedrawRequest> drawn;
  int closes = 0;

 private:
  Views& views_;
  ProgramSession& session_;
  RCanvas& canvas_;
};

class CommandGroupsTest : public ::testing::Test {
 protected:
  static constexpr int kCanvasWidth = 1140, kCanvasHeight = 836;

  CommandGroupsTest() {
    resetViewModel();
    setCanvasExtent(kCanvasWidth, kCanvasHeight, 30.0f, 22.0f);
    collectionHost.session = &session;
    session.currentStation.addListener(collectionHost);
    session.runStatus.setDisplay(&collectionHost);
    session.paths.tempDir = dir.path() + "/";
    session.paths.programDir = kCommandsInstallTree + "bin_lx/";
    viewHost.programDir = kCommandsInstallTree + "bin_lx/";
    viewHost.coastDir = kCommandsInstallTree + "coast/";
    viewHost.includeDir = kCommandsInstallTree + "include/";
    session.collection.setViews(&collectionViews);
  }
  ~CommandGroupsTest() override {
    session.collection.close(true);
    session.collection.setViews(nullptr);
    resetViewModel();
  }

  void SetUp() override {
    if (!std::filesystem::exists(kCommandsInstallTree + "samples/P16C.var"))
      GTEST_SKIP() << "the sample collection is not in the installation tree";
  }

  // A fresh copy of the sample collection opened as the program opens it:
  // the default view and layout, the map drawn in a full pass, which lists
  // the valid stations.
  void openSample() {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& e : fs::directory_iterator(kCommandsInstallTree + "samples")) {
      const std::string file = e.path().filename().string();
      if (file.rfind("P16C.", 0) == 0) fs::copy_file(e.path(), dir.file(file), fs::copy_options::overwrite_existing);
    }
    ASSERT_EQ(session.collection.openFile(dir.file("P16C.var")), 0);
    ASSERT_GT(session.collection.selection.validCount, 30);
    session.runStatus.setRunState(kRunIdle);
    views.redraw({.map = true});
  }

  void setViewMode(int mode) { session.runStatus.setViewMode(mode); }

  QImage canvasImage() const { return canvas.pixmap->convertToFormat(QImage::Format_RGB32); }

  TempDir dir;
  // The kept map pictures go to the test's own folder, never the user's.
  ScopedEnv cacheEnv{"XDG_CACHE_HOME", dir.file("cache")};
  ScriptedPrompter prompter;
  SessionCollectionHost collectionHost{dir.path()};
  ProgramSession session{collectionHost};
  FakeCanvasHost canvasHost;
  RCanvas canvas{nullptr, &canvasHost, 0, 0, kCanvasWidth, kCanvasHeight, Qt::white};
  FakeViewHost viewHost{canvas};
  Views views{viewHost, session.collection, viewModel(), session.currentStation, session.runStatus};
  CollectionViewsBridge collectionViews{viewHost, views};
  RecordingCommandUi ui{views, session, canvas};
};

}  // namespace qel::test
