// The layout document alone, on the public P16C section drawn without the
// main window and with passes that only note what they are asked: the view
// state it keeps and puts back around printing, what it marks for redraw,
// how often it replots a screen that still owes a part, the canvas taken as
// it stands while no collection is open, no file for a window the layout
// does not have, and its box found without drawing the data.
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/postscript/layout_document.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "qelmp/common/viewmode.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/postscript/postscript_settings.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/views/support/views_fixture.h"

namespace qel::test {
namespace {

class LayoutDocumentTest : public ViewsTest {
 protected:
  LayoutDocument::Passes notingPasses() {
    return {[this] {
              ++replots;
              if (replots >= settleAfter) viewModel().map.redraw = 0;
            },
            [this](QPainter&) { calls.push_back("windows"); },
            [this](PostScriptStream&) { calls.push_back("write windows"); },
            [this](QPainter&) { calls.push_back("map"); },
            [this](PostScriptStream&) { calls.push_back("write map"); },
            [this](QPainter&) { calls.push_back("window extents"); },
            [this](QPainter&) { calls.push_back("map extent"); },
            [this] { calls.push_back("screen map"); },
            [this] { return GObjectScene{viewModel(), views.runStatus().viewMode(), 0, {}, 0.0f, 0.0f}; }};
  }

  // The document of window of the laid-out windows, with the map or
  // without; the setting put back.
  int writeLayout(const std::string& file, int window, int showMap) {
    geometry.layoutWindowRects();
    const int shown = postScriptSettings().showMap;
    postScriptSettings().showMap = showMap;
    const int written = document.writePostScriptPlot(file, window, 0);
    postScriptSettings().showMap = shown;
    return written;
  }

  int replots = 0;
  int settleAfter = 1;
  std::vector<std::string> calls;
  LayoutGeometry geometry{views.runStatus(), collection, viewModel()};
  LayoutDocument document{viewHost, views.runStatus(), collection, viewModel(), collectionHost.currentStation(),
                          geometry, notingPasses()};
};

TEST_F(LayoutDocumentTest, PutsBackTheViewStateThatPrintingChanged) {
  openP16C();
  useTemplate(cmd::TemplateStation6);
  ViewModel& model = viewModel();
  const float mapLength = model.map.xLengthCm;
  const int xVar = model.window(kViewStation, 2).xVar;
  const int markerSize = canvas.markers.dotRadius;
  document.saveViewState();
  model.map.xLengthCm = mapLength + 3.0f;
  model.window(kViewStation, 2).xVar = xVar + 1;
  canvas.markers.dotRadius = markerSize + 4;
  document.restoreViewState();
  EXPECT_EQ(model.map.xLengthCm, mapLength);
  EXPECT_EQ(model.window(kViewStation, 2).xVar, xVar);
  EXPECT_EQ(canvas.markers.dotRadius, markerSize);
}

TEST_F(LayoutDocumentTest, MarksTheMapTheWindowsOrOneWindowForRedraw) {
  struct Row {
    int window;
    bool map;
    std::vector<int> windows;
  };
  openP16C();
  useTemplate(cmd::TemplateScatter6);
  const int mode = views.runStatus().viewMode();
  ASSERT_GE(viewModel().windowCounts[mode], 3);
  for (const Row& row : {Row{-1, true, {1, 2, 3}}, Row{0, true, {}}, Row{2, false, {2}}}) {
    SCOPED_TRACE(row.window);
    viewModel().map.redraw = 0;
    viewModel().map.painted = 1;
    for (int n = 1; n <= 3; ++n) {
      viewModel().window(mode, n).redraw = 0;
      viewModel().window(mode, n).painted = 1;
    }
    document.markForRedraw(row.window);
    EXPECT_EQ(viewModel().map.redraw, row.map ? 1 : 0);
    EXPECT_EQ(viewModel().map.painted, row.map ? 0 : 1);
    for (int n = 1; n <= 3; ++n) {
      const bool marked = std::find(row.windows.begin(), row.windows.end(), n) != row.windows.end();
      EXPECT_EQ(viewModel().window(mode, n).redraw, marked ? 1 : 0) << "window " << n;
      EXPECT_EQ(viewModel().window(mode, n).painted, marked ? 0 : 1) << "window " << n;
    }
  }
}

TEST_F(LayoutDocumentTest, ReplotsAScreenThatOwesAPartTwiceAtMost) {
  struct Row {
    int settleAfter;
    int replots;
  };
  openP16C();
  useTemplate(cmd::TemplateStation2);
  for (const Row row : {Row{1, 1}, Row{2, 2}, Row{5, 2}}) {
    SCOPED_TRACE(row.settleAfter);
    settleAfter = row.settleAfter;
    replots = 0;
    viewModel().map.redraw = 1;
    document.completeScreen();
    EXPECT_EQ(replots, row.replots);
  }
  viewModel().map.redraw = 0;
  replots = 0;
  document.completeScreen();
  EXPECT_EQ(replots, 0) << "a complete screen is not drawn again";
}

TEST_F(LayoutDocumentTest, WithoutACollectionTheCanvasIsTakenAsItStands) {
  canvas.painter->fillRect(QRect(0, 0, kCanvasWidth, kCanvasHeight), Qt::white);
  canvas.painter->fillRect(QRect(100, 200, 300, 100), Qt::red);
  QImage half(kCanvasWidth / 2, kCanvasHeight / 2, QImage::Format_RGB32);
  half.fill(Qt::black);
  {
    QPainter painter(&half);
    document.drawLayout(painter, -1, true);
  }
  EXPECT_EQ(half.pixel(125, 125), qRgb(255, 0, 0));
  EXPECT_EQ(half.pixel(40, 40), qRgb(255, 255, 255));
  EXPECT_TRUE(calls.empty()) << "nothing of the layout is drawn";
}

TEST_F(LayoutDocumentTest, AWindowTheLayoutDoesNotHaveGivesNoFile) {
  openP16C();
  useTemplate(cmd::TemplateStation6);
  const std::string file = dir.file("none.eps");
  EXPECT_EQ(writeLayout(file, viewModel().windowCounts[kViewStation] + 1, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(calls.empty());
}

// The part of the page a document covers is found from the extents of
// its windows and map, without drawing their data once more: a large
// collection would pay for its stations twice.
TEST_F(LayoutDocumentTest, FindsItsBoxWithoutDrawingTheData) {
  openP16C();
  useTemplate(cmd::TemplateStation6);
  ASSERT_EQ(writeLayout(dir.file("layout.eps"), -1, 1), 1);
  const auto drawn = [&](const char* pass) { return std::find(calls.begin(), calls.end(), pass) != calls.end(); };
  EXPECT_TRUE(drawn("window extents") && drawn("map extent"));
  EXPECT_FALSE(drawn("windows") || drawn("map")) << "data drawn off the page";
  EXPECT_TRUE(drawn("write windows") && drawn("write map"));
}

}  // namespace
}  // namespace qel::test
