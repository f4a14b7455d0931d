#pragma once
// The main window with a collection of three profiles shown in the SCATTER
// mode, window 1 a temperature-salinity plot over salinity 34..36 and
// temperature 0..20, and the helpers that run the object tools with clicks
// on the canvas and answer their dialogs.
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/scatter_windows.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {

class GraphicsObjectsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->session().paths.coastDir = sourceDir() + "/data/coast/";
    std::filesystem::copy_file(sourceDir() + "/data/bin_lx/PSGraph.ps", install + "bin_lx/PSGraph.ps");
  }

  static std::vector<ProfileSpec> stations() {
    std::vector<ProfileSpec> list;
    for (int n = 0; n < 3; ++n) {
      ProfileSpec s;
      s.lon = 200.0f + 7.0f * n;
      s.lat = -30.0f + 12.0f * n;
      s.depth = {10.0f, 200.0f, 800.0f};
      s.temperature = {17.0f - n, 11.0f - n, 5.0f - n};
      s.salinity = {34.4f + 0.2f * n, 34.8f + 0.2f * n, 35.2f + 0.2f * n};
      list.push_back(s);
    }
    return list;
  }
  static int samplesInCollection() { return 9; }

  void openScatter(const std::string& name) {
    makeProfileCollection(temp, root.file(name), stations());
    ASSERT_EQ(window->session().collection.openFile(root.file(name + ".var")), 0);
    dispatch(cmd::ScatterMode);
    const WindowSettings& w = temperatureSalinityWindow(1);
    window->views().replot(0);
    ASSERT_EQ(w.painted, 1);
    window->display().canvasScrollable = 0;
  }

  void dispatch(int id) {
    window->getSelectedID(id);
    window->processMenuItem();
  }
  const QImage& canvas() const { return *window->canvas()->pixmap; }

  // The canvas pixel of a value pair in window 1.
  static QPoint pixelOf(float x, float y) {
    const WindowSettings& w = viewModel().window(kViewScatter, 1);
    return {static_cast<int>((x - w.xMin) * w.xPixPerUser + static_cast<float>(w.pixelBox[0])),
            static_cast<int>((y - w.yMin) * w.yPixPerUser + static_cast<float>(w.pixelBox[3]))};
  }

  // Runs the command of a tool with the pointer last at `at` (the tool's
  // window), the steps playing the user's part inside its loop.
  void runTool(int id, QPoint at, std::vector<std::function<void()>> steps) {
    window->hitTestCanvas(at.x(), at.y());
    CanvasScript script(std::move(steps));
    dispatch(id);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.timedOut());
  }
  void click(QPoint at) { QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier, at); }
  void typeKey(Qt::Key key) { QTest::keyClick(window.data(), key); }

  // The next dialog of that kind edited, then accepted with OK.
  template <typename Dialog>
  void answer(std::function<void(Dialog&)> edit = {}) {
    prompter.onDialog([edit](QDialog& d) {
      auto& dialog = dynamic_cast<Dialog&>(d);
      if (edit) edit(dialog);
      dialog.processOK();
      return 1;
    });
  }

  static GObject& lastObject() { return gobjectTable().at(gobjectTable().count() - 1); }

  // One object of every kind in window 1, drawn after the data, replotted.
  void placeOneOfEachKind() {
    GObjectTable& t = gobjectTable();
    auto& a = std::get<GOAnnotation>(t.create(GO_ANNOTATION, -1, 1, 1, 1, 0, 0)->body);
    std::strcpy(a.Text, "Front ~$a~#");
    a.x = 34.3f;
    a.y = 18.0f;
    auto& s = std::get<GOSymbol>(t.create(GO_SYMBOL, 0, 1, 1, 1, 0, 1)->body);
    s.x = 35.6f;
    s.y = 3.0f;
    s.symbolSize = 5.0f;
    s.FillColor = 4;
    auto& line = std::get<GOPath>(t.create(GO_LINE, 0, 1, 1, 1, 0, 2)->body);
    line.x = {34.2f, 35.8f};
    line.y = {1.0f, 1.5f};
    auto& polyline = std::get<GOPath>(t.create(GO_POLYLINE, 0, 1, 1, 1, 0, 3)->body);
    polyline.x = {34.1f, 34.5f, 34.9f};
    polyline.y = {5.0f, 9.0f, 6.0f};
    polyline.nStrokePts = 3;
    auto& polygon = std::get<GOPath>(t.create(GO_POLYGON, 0, 1, 1, 1, 0, 4)->body);
    polygon.x = {35.2f, 35.8f, 35.5f, 35.2f};
    polygon.y = {12.0f, 12.0f, 16.0f, 12.0f};
    polygon.FillColor = 6;
    auto& set = std::get<GOSymbolSet>(t.create(GO_SYMBOLSET, 0, 1, 1, 1, 1, 2)->body);
    set.x = {34.6f, 35.4f};
    set.y = {14.0f, 8.0f};
    std::strcpy(set.Text, "two samples");
    t.rebuildLegendSets();
    viewModel().window(kViewScatter, 1).redraw = 1;
    window->views().replot(0);
  }
};

}  // namespace qel::test
