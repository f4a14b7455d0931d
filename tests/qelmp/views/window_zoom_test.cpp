// The zoom commands of the views on the public P16C section drawn without
// the main window: Zoom Out makes a data window's ranges three times as
// wide around the same centre and marks the window for redrawing; a window
// outside the layout is left alone.
#include <gtest/gtest.h>

#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/zoom_commands.h"
#include "tests/qelmp/views/support/views_fixture.h"

namespace qel::test {
namespace {

using WindowZoomTest = ScatterViewsTest;

TEST_F(WindowZoomTest, ZoomOutTriplesTheRangesAroundTheSameCentre) {
  WindowSettings& w = viewModel().window(kViewScatter, 2);
  const float x0 = w.xMin, x1 = w.xMax, y0 = w.yMin, y1 = w.yMax;
  ASSERT_LT(x0, x1);
  ASSERT_EQ(w.redraw, 0);
  EXPECT_EQ(views.zoom().zoomOutWindow(2), 1);
  EXPECT_FLOAT_EQ(w.xMin, x0 - (x1 - x0));
  EXPECT_FLOAT_EQ(w.xMax, x1 + (x1 - x0));
  EXPECT_FLOAT_EQ(w.yMin, y0 - (y1 - y0));
  EXPECT_FLOAT_EQ(w.yMax, y1 + (y1 - y0));
  EXPECT_EQ(w.redraw, 1);
}

TEST_F(WindowZoomTest, AWindowOutsideTheLayoutIsNotZoomed) {
  const int outside = viewModel().windowCounts[kViewScatter] + 1;
  const WindowSettings before = viewModel().window(kViewScatter, outside);
  EXPECT_EQ(views.zoom().zoomOutWindow(outside), 0);
  EXPECT_EQ(views.zoom().zZoomWindow(outside), 0);
  EXPECT_EQ(views.zoom().zoomIntoWindow(outside, 1), 0);
  const WindowSettings& after = viewModel().window(kViewScatter, outside);
  EXPECT_EQ(after.xMin, before.xMin);
  EXPECT_EQ(after.xMax, before.xMax);
}

}  // namespace
}  // namespace qel::test
