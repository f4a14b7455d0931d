// What each request of a command draws on a canvas cleared before it, on
// the public P16C section in the SCATTER layout of two windows drawn without
// the main window: the frames of the windows looked for where their pixel
// boxes put them, the station dots of the map where the map's pixel box is.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/views/support/views_fixture.h"

namespace qel::test {
namespace {

QRgb colourOfIndex(int index) { return qRgb(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]); }

class RedrawRequestTest : public ScatterViewsTest {
 protected:
  // Window n of the view mode framed in its axis colour on all four sides.
  static bool windowFramed(const QImage& image, int n) {
    const WindowSettings& w = viewModel().window(kViewScatter, n);
    const QRgb frame = colourOfIndex(w.axisColor);
    const int left = w.pixelBox[0], top = w.pixelBox[1], right = w.pixelBox[2], bottom = w.pixelBox[3];
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    for (const QPoint p : {QPoint(midX, top), QPoint(midX, bottom), QPoint(left, midY), QPoint(right, midY)})
      if (image.pixel(p) != frame) return false;
    return true;
  }

  // Station dots of the map's dot colour inside the map's pixel box, below
  // the line of its title: the layout view writes "MAP" there in the same
  // colour, and a font may cover a pixel of it whole.
  static bool mapDotsShown(const QImage& image) {
    const MapSettings& m = viewModel().map;
    constexpr int kTitleLine = 24;
    const QRect box(QPoint(m.pixelBox[0], m.pixelBox[1] + kTitleLine), QPoint(m.pixelBox[2], m.pixelBox[3]));
    const QRgb dot = colourOfIndex(m.dotColor);
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (image.pixel(x, y) == dot) return true;
    return false;
  }
};

// A request naming windows of a view mode.
RedrawRequest windowsOf(int mode, std::initializer_list<int> windows) {
  RedrawRequest request;
  for (const int n : windows) request.windows.mark(mode, n);
  return request;
}

struct RedrawRow {
  std::string name;
  std::function<void()> prepare;
  RedrawRequest request;
  bool mapShown;
  std::vector<int> framed;  // the windows drawn, 1-based
};

TEST_F(RedrawRequestTest, EachRequestDrawsWhatChangedOnAClearedCanvas) {
  ASSERT_EQ(viewModel().windowCounts[kViewScatter], 2);
  // Window 1 shows the temperature across the depth, window 2 the salinity.
  const int temperature = std::abs(viewModel().window(kViewScatter, 1).xVar);
  ASSERT_NE(std::abs(viewModel().window(kViewScatter, 2).xVar), temperature);
  ASSERT_NE(std::abs(viewModel().window(kViewScatter, 2).yVar), temperature);
  const std::vector<RedrawRow> rows = {
      {"nothing owed: the kept map only", [] {}, {}, true, {}},
      {"one window", [] {}, {.window = 2}, true, {2}},
      {"a window flag left by a dialog", [] { viewModel().window(kViewScatter, 1).redraw = 1; }, {}, true, {1}},
      {"all windows", [] {}, {.allWindows = true}, true, {1, 2}},
      {"the map, the windows after it", [] {}, {.map = true}, true, {1, 2}},
      {"the map flag left by a dialog", [] { viewModel().map.redraw = 1; }, {}, true, {1, 2}},
      {"a window beyond the layout", [] {}, {.window = 3}, true, {}},
      {"the windows of an edited variable", [] {}, {.variable = temperature}, true, {1}},
      {"an edited variable's windows only, though the map was owed", [] { viewModel().map.redraw = 1; }, {.variable = temperature},
       true, {1}},
      {"both windows a command changed", [] {}, windowsOf(kViewScatter, {1, 2}), true, {1, 2}},
      {"a window owed by an earlier command", [this] { views.owe(windowsOf(kViewScatter, {2})); }, {}, true, {2}},
      {"a window of another view mode waits for it", [] {}, windowsOf(kViewStation, {1, 2}), true, {}},
      {"the map owed by an earlier command", [this] { views.owe({.map = true}); }, {}, true, {1, 2}},
  };
  for (const RedrawRow& row : rows) {
    SCOPED_TRACE(row.name);
    canvas.clear();
    row.prepare();
    views.redraw(row.request);
    const QImage image = canvasImage();
    EXPECT_EQ(mapDotsShown(image), row.mapShown);
    for (int n = 1; n <= 2; ++n) {
      const bool drawn = std::find(row.framed.begin(), row.framed.end(), n) != row.framed.end();
      EXPECT_EQ(windowFramed(image, n), drawn) << "window " << n;
    }
  }
}

// In the layout view a request shows the layout's grid, and what it asks of
// the windows waits for the view's end.
TEST_F(RedrawRequestTest, TheLayoutViewShowsItsGridAndTheWindowsWait) {
  views.runStatus().setRunState(kRunLayoutView);
  viewModel().configChange = ConfigChange::None;
  views.redraw({.map = true, .window = 1, .layout = true});
  const QImage image = canvasImage();
  EXPECT_FALSE(mapDotsShown(image)) << "the grid has an empty frame for the map";
  EXPECT_EQ(viewModel().map.redraw, 1);
  EXPECT_EQ(viewModel().window(kViewScatter, 1).redraw, 1);
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved) << "a layout change is a change of the configuration";
  views.runStatus().setRunState(kRunIdle);
}

}  // namespace
}  // namespace qel::test
