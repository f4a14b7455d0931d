// The interactive routines, driven by a host whose message queue is a
// script of mouse and key events.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/colour_bar.h"
#include "bromlet/constants.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/host_window.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::DrawingTest;
using qel::test::ScriptedHost;

// Puts a user window of 0..10 x 0..5 on columns 80 to 480 and rows 324 up to 124 and gives the
// library a scripted host. A test queues its events first and then calls the routine, which takes
// them in its own message loop until it ends.
class Interactive : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    UsrSys(hdcMem, 0, 10, 20, 4, 0, 5, 10, 4);
    // The host has the size of the back buffer, so the pixels of VX and VY can be used directly as
    // mouse positions.
    host = std::make_unique<ScriptedHost>(kWidth, kHeight);
    hWnd = hWndClient = hWndStatusBar = host.get();
    // A known text in pane 0 lets TearDown see that a routine puts back what its prompt replaced.
    host->status[0] = "Ready";
    host->repaint();
  }
  void TearDown() override {
    // Every routine leaves the host as it found it.
    EXPECT_EQ(mCGS.idle, 1);
    EXPECT_EQ(KBEmpty, 1);
    EXPECT_FALSE(host->captured);
    EXPECT_EQ(host->cursor, CursorShape::Arrow);
    EXPECT_EQ(host->status[0], "Ready");
    EXPECT_EQ(countRed(), 0) << "feedback erased";
    DrawingTest::TearDown();
  }
  // Counts in the window's image, not in the back buffer, since feedback is drawn on the window.
  // Only pure red matches.
  int countRed() const {
    const QImage& win = host->surface()->bitmap()->image();
    int n = 0;
    for (int y = 0; y < win.height(); ++y)
      for (int x = 0; x < win.width(); ++x) n += win.pixel(x, y) == qRgb(255, 0, 0);
    return n;
  }
  // Prompts are gone once a routine returns, so they are looked up in the history, where each text
  // carries its pane number and a colon in front.
  bool statusShown(const std::string& text) const {
    for (const std::string& s : host->statusHistory)
      if (s == text) return true;
    return false;
  }
  std::unique_ptr<ScriptedHost> host;
};

TEST_F(Interactive, ZoomAcceptsWithEnterAndAbortsWithEscape) {
  struct Case {
    std::function<void(ScriptedHost&)> script;
    int result;
  };
  const Case cases[] = {
      {[](ScriptedHost& h) { h.key(kKeyEnter); }, kKeyEnter},
      {[](ScriptedHost& h) { h.key(kKeyEscape); }, kKeyEscape},
      {[](ScriptedHost& h) { h.rightClick(10, 10); }, kKeyEscape},
      {[](ScriptedHost& h) { h.message(HostEvent::LeftPressOutsideClient); }, kKeyEscape},
      {[](ScriptedHost&) {}, kKeyEscape},  // the application quits
  };
  // Each case starts from the same box, and the script is emptied after it so that unread events
  // cannot reach the next one. The last case queues nothing, which ends the loop as an abort.
  for (const Case& c : cases) {
    c.script(*host);
    float xmin = 2, xmax = 6, ymin = 1, ymax = 3;
    EXPECT_EQ(ZoomViewPort(&xmin, &xmax, 1, &ymin, &ymax, 1), c.result);
    EXPECT_FLOAT_EQ(xmin, 2);
    EXPECT_FLOAT_EQ(xmax, 6);
    EXPECT_TRUE(statusShown("0:ZOOM:   L-MSE drag,  ENTER accept,  ESC abort ..."));
    EXPECT_TRUE(statusShown("1:LL: [2/1] - UR: [6/3]"));
    EXPECT_EQ(host->status[1], "");
    host->script.clear();
  }
}

// An empty x range is widened by one pixel so that the box has an extent, and the swapped y limits
// come back in rising order.
TEST_F(Interactive, ZoomWidensAnEmptyBoxAndOrdersItsCorners) {
  host->key(kKeyEnter);
  float xmin = 5, xmax = 5, ymin = 3, ymax = 1;
  EXPECT_EQ(ZoomViewPort(&xmin, &xmax, 2, &ymin, &ymax, 2), kKeyEnter);
  EXPECT_EQ(VX.pixel(xmax), VX.pixel(xmin) + 1) << "two columns";
  EXPECT_FLOAT_EQ(ymin, 1);
  EXPECT_FLOAT_EQ(ymax, 3);
}

TEST_F(Interactive, ZoomDragsTheCornerOrTheWholeBox) {
  float xmin = 2, xmax = 6, ymin = 1, ymax = 3;
  const int R = VX.pixel(xmax), T = VY.pixel(ymax), L = VX.pixel(xmin), B = VY.pixel(ymin);
  host->moveTo(R + 2, T - 3);
  // The step runs inside the routine's loop, after the move but before the press, so cursor and
  // capture must react to the mouse being near the corner alone.
  host->step([&] {
    EXPECT_TRUE(host->captured);
    EXPECT_EQ(host->cursor, CursorShape::SizeNESW);
    return HostEvent::Other;
  });
  host->leftPress(R + 2, T - 3);
  host->moveTo(R + 42, T - 23);
  host->leftRelease(R + 42, T - 23);
  host->key(kKeyEnter);
  ASSERT_EQ(ZoomViewPort(&xmin, &xmax, 1, &ymin, &ymax, 1), kKeyEnter);
  // The corner moves by the drag distance, not to the mouse position, so the press 2 pixels beside
  // it adds nothing. 40 pixels at 40.1 per unit take xmax from 6 to about 6.9975.
  EXPECT_NEAR(xmax, 6 + 40 / VX.pixPerUser, 1e-4);
  // VY.pixPerUser is negative, so the minus turns 20 pixels upwards into a larger y.
  EXPECT_NEAR(ymax, 3 - 20 / VY.pixPerUser, 1e-4);
  EXPECT_FLOAT_EQ(xmin, 2);
  EXPECT_FLOAT_EQ(ymin, 1);
  // Inside the box: all four move.
  const int cx = (L + R) / 2, cy = (B + T) / 2;
  host->moveTo(cx, cy);
  host->leftPress(cx, cy);
  host->moveTo(cx - 20, cy);
  host->leftRelease(cx - 20, cy);
  host->key(kKeyEscape);
  const float width = xmax - xmin;
  EXPECT_EQ(ZoomViewPort(&xmin, &xmax, 1, &ymin, &ymax, 1), kKeyEscape);
  EXPECT_NEAR(xmin, 2 - 20 / VX.pixPerUser, 1e-4) << "aborted, the values keep the last state shown";
  EXPECT_NEAR(xmax - xmin, width, 1e-4);
}

TEST_F(Interactive, ZoomWithoutAHostEndsAtOnce) {
  hWnd = hWndClient = hWndStatusBar = nullptr;
  float xmin = 2, xmax = 6, ymin = 1, ymax = 3;
  EXPECT_EQ(ZoomViewPort(&xmin, &xmax, 1, &ymin, &ymax, 1), kKeyEscape);
  EXPECT_EQ(mCGS.idle, 1);
  hWnd = hWndClient = hWndStatusBar = host.get();
}

TEST_F(Interactive, QuickZoomFromTheStartToTheRelease) {
  const int x0 = VX.pixel(3), y0 = VY.pixel(2);
  float xmin, xmax, ymin, ymax;
  // A release at the starting point leaves an empty box, and the result 0 tells the caller not to
  // zoom.
  host->leftRelease(x0, y0);
  EXPECT_EQ(ZoomViewPortQuick(x0, y0, &xmin, &xmax, &ymin, &ymax), 0);
  EXPECT_FLOAT_EQ(xmin, xmax);
  EXPECT_FLOAT_EQ(ymin, ymax);
  // The press that starts a quick zoom happens before the call, so the button state has to be set
  // by hand.
  CM_Bstatus = kLeftButton;
  host->moveTo(x0 + 40, y0 + 20);
  host->step([&] {
    EXPECT_GT(countRed(), 0) << "the box follows the mouse";
    return HostEvent::Other;
  });
  host->leftRelease(x0 + 40, y0 + 20);
  EXPECT_EQ(ZoomViewPortQuick(x0, y0, &xmin, &xmax, &ymin, &ymax), 1);
  // The tolerance of 0.03 units is a little more than one pixel, which is 1 / 40.1 = 0.025.
  EXPECT_NEAR(xmin, 3, 0.03);
  EXPECT_NEAR(xmax, 3 + 40 / VX.pixPerUser, 0.03);
  EXPECT_LT(ymin, ymax);
  // The mouse moved down, so the starting point becomes the upper limit of y.
  EXPECT_NEAR(ymax, 2, 0.03);
  EXPECT_TRUE(statusShown("0:Quick Zoom ..."));
  // A position left of the window, stored as an unsigned 16-bit value.
  CM_Bstatus = kLeftButton;
  host->moveTo(65530, y0);
  host->leftRelease(65530, y0);
  EXPECT_EQ(ZoomViewPortQuick(x0, y0, &xmin, &xmax, &ymin, &ymax), 1);
  EXPECT_EQ(CM_Xpos, -5) << "written back";
  EXPECT_NEAR(xmin, (-5 - VX.pix0) / VX.pixPerUser, 1e-4);
}

TEST_F(Interactive, GetPointsAddsAndRemovesByClicks) {
  float x[10] = {1}, y[10] = {1};
  const int first = VX.pixel(1);
  host->leftPress(100, 100);
  host->leftRelease(100, 100);
  host->leftPress(200, 150);
  host->leftRelease(200, 150);
  host->rightClick(first + 1, VY.pixel(1));  // nearest is the given point...
  host->rightClick(198, 148);                // ...then the second click
  host->key(kKeyEnter);
  // Ten points fit and one is given; two are added and two deleted. The first click remains and
  // has moved up to index 0, as the arrays are kept without gaps.
  ASSERT_EQ(GetPoints(x, y, 10, 1, rgbColor(0, 0, 255)), 1);
  EXPECT_NEAR(x[0], (100 - VX.pix0) / VX.pixPerUser, 1e-4);
  // Row 100 lies above the viewport's top row 124, so y is about 5.63: points are not limited to
  // the window's range.
  EXPECT_NEAR(y[0], (100 - VY.pix0) / VY.pixPerUser, 1e-4);
  EXPECT_TRUE(statusShown(
      "0:GetPoints:   L-MSE-CLICK add point,  R-MSE-CLICK delete point,  ENTER accept,  ESC abort ..."));
}

TEST_F(Interactive, GetPointsEndsWhenFullAndCancelsOnEscapeOrOutsideClicks) {
  float x[4] = {1, 2}, y[4] = {1, 2};
  host->leftPress(100, 100);
  host->leftRelease(100, 100);
  EXPECT_EQ(GetPoints(x, y, 3, 2, 0), 3) << "max = n + 1 ends after one click";
  // The routine ends with the release that fills the array and asks for no further event.
  EXPECT_EQ(host->steps, 2);
  host->rightClick(100, 100);
  host->key(kKeyEscape);
  // Cancelling returns 0, not the 2 points passed in.
  EXPECT_EQ(GetPoints(x, y, 4, 2, 0), 0);
  host->message(HostEvent::LeftPressOutsideClient);
  EXPECT_EQ(GetPoints(x, y, 4, 2, 0), 0);
}

TEST_F(Interactive, GetPointsKeepsToTheMarkersBuffer) {
  std::vector<float> x(5000), y(5000);
  host->key(kKeyEnter);
  // The 3000 points passed in are cut to what the marker buffer holds, although the arrays have
  // room for 5000.
  EXPECT_EQ(GetPoints(x.data(), y.data(), 5000, 3000, 0), kPointBufferPoints);
  const std::string shown = "1:" + std::to_string(kPointBufferPoints) + "/" + std::to_string(kPointBufferPoints);
  bool found = false;
  for (const std::string& s : host->statusHistory) found = found || s.rfind(shown, 0) == 0;
  EXPECT_TRUE(found);
}

TEST_F(Interactive, GetPointsShowsCirclesAroundItsPoints) {
  float x[3] = {}, y[3] = {};
  int blue = 0;
  host->leftPress(300, 200);
  host->leftRelease(300, 200);
  // The pixels are counted while GetPoints is still running, in a square of 20 x 20 around the
  // click.
  host->step([&] {
    const QImage& win = host->surface()->bitmap()->image();
    for (int yy = 190; yy < 210; ++yy)
      for (int xx = 290; xx < 310; ++xx) blue += win.pixel(xx, yy) == qRgb(0, 0, 255);
    return HostEvent::Other;
  });
  host->key(kKeyEnter);
  EXPECT_EQ(GetPoints(x, y, 3, 0, rgbColor(0, 0, 255)), 1);
  EXPECT_GT(blue, 8);
}

TEST_F(Interactive, TrackPolygonFollowsTheMouse) {
  const int px[3] = {100, 200, 150}, py[3] = {100, 100, 200};
  // The drag starts from the stored mouse position, so dx is 70 - 50 = 20 and dy is 65 - 60 = 5.
  CM_Xpos = 50;
  CM_Ypos = 60;
  host->moveTo(70, 65);
  host->leftRelease(70, 65);
  int dx = 0, dy = 0;
  TrackPolygon(px, py, 3, &dx, &dy);
  EXPECT_EQ(dx, 20);
  EXPECT_EQ(dy, 5);
  EXPECT_TRUE(statusShown("0:Move Polygon ..."));
  host->moveTo(40, 60);
  host->message(HostEvent::LeftPressOutsideClient);
  // The second drag starts where the first one ended, at (70, 65): 40 - 70 = -30 and 60 - 65 = -5.
  // A press outside the window ends it and keeps the offset.
  TrackPolygon(px, py, 3, &dx, &dy);
  EXPECT_EQ(dx, -30);
  EXPECT_EQ(dy, -5);
}

TEST_F(Interactive, MoveBitMapScrollsAndIgnoresJumps) {
  iHscrollLim = 500;
  iVscrollLim = 300;
  CM_Xpos = 100;
  CM_Ypos = 100;
  CM_Bstatus = kLeftButton;
  host->moveTo(90, 95);
  host->moveTo(2000, 95);
  host->leftRelease(2000, 95);
  // The move from (100, 100) to (90, 95) scrolls by 10 and 5, together 15. The jump to column 2000
  // must not count, or the position would leave 10.
  EXPECT_EQ(MoveBitMap(), 15);
  EXPECT_EQ(iHscrPos, 10);
  EXPECT_EQ(iVscrPos, 5);
  EXPECT_TRUE(statusShown("0:Move Canvas ..."));
}

TEST_F(Interactive, WithoutTheWindowsSurfaceTheRoutinesLogAndReturn) {
  qel::test::TempDir dir;
  std::strcpy(szErrorLogFile, dir.file("error.log").c_str());
  hWndClient = nullptr;
  int dx = 7, dy = 7;
  const int p[1] = {0};
  TrackPolygon(p, p, 1, &dx, &dy);
  // The offset is cleared even when nothing can be tracked, so the caller does not go on with the
  // old 7.
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(MoveBitMap(), 0);
  const std::string log = qel::test::readFile(dir.file("error.log"));
  EXPECT_NE(log.find("ERROR: No hdc in TrackPolygon!"), std::string::npos);
  EXPECT_NE(log.find("ERROR: No hdc in MoveBitMap!"), std::string::npos);
  hWndClient = host.get();
}

// Adds a colour bar for values 0 to 27 along the y range 0 to 5, so that the mouse can be placed
// on it by value.
class ColourBarZoom : public Interactive {
 protected:
  void SetUp() override {
    Interactive::SetUp();
    DrawColorBar(hdcMem, nullptr, "", 12, 0, 10, 20, 0, 5, 0, 27, 0.1f, 0.1f);
    host->repaint();
    // The sensitive columns start half a bar width right of the viewport.
    const int bp = truncToPixel(10 * 0.03 * static_cast<double>(VX.pixPerUser));
    // With 40.1 pixels per unit bp is 12. The sensitive columns start at 6 + 480 + 1 = 487, and
    // one bar width further in gives column 499.
    column = bp / 2 + VX.pix1 + 1 + bp;
  }
  int row(float z) const { return VY.pixel(z / 27.0f * 5.0f); }
  int column = 0;
};

TEST_F(ColourBarZoom, EnterKeepsTheRange) {
  host->key(kKeyEnter);
  float zlo = 5, zhi = 20;
  EXPECT_EQ(ZoomColorBar(&zlo, &zhi, 0), kKeyEnter);
  EXPECT_NEAR(zlo, 5, 0.01);
  EXPECT_NEAR(zhi, 20, 0.01);
  EXPECT_TRUE(statusShown("0:Z-ZOOM:   L-MSE drag,  ENTER accept,  ESC abort ..."));
  EXPECT_TRUE(statusShown("1:Z-Range: [5 - 20]"));
}

TEST_F(ColourBarZoom, ANearEndIsPickedBeforeTheMove) {
  float zlo = 5, zhi = 20;
  const int upper = row(zhi);
  // Between the ends but 3 pixels below the upper one: the upper end moves alone.
  host->moveTo(column, upper + 3);
  host->leftPress(column, upper + 3);
  host->moveTo(column, upper - 37);
  host->leftRelease(column, upper - 37);
  host->key(kKeyEnter);
  EXPECT_EQ(ZoomColorBar(&zlo, &zhi, 1), kKeyEnter);
  EXPECT_NEAR(zlo, 5, 0.01);
  // Only the distance from the press counts: 40 pixels up are 40 / 39.8 units, times 27 / 5 about
  // 5.43, so the upper end goes from 20 to about 25.43.
  EXPECT_NEAR(zhi, 20 + 40 / -VY.pixPerUser * 27 / 5, 0.05);
  // Well between the ends: both move.
  const float before = zhi - zlo;
  const int mid = (row(zlo) + row(zhi)) / 2;
  host->moveTo(column, mid);
  host->leftPress(column, mid);
  host->moveTo(column, mid + 20);
  host->leftRelease(column, mid + 20);
  host->key(kKeyEscape);
  EXPECT_EQ(ZoomColorBar(&zlo, &zhi, 1), kKeyEscape);
  // Moving down lowers both ends by the same amount. The values are kept although the drag was
  // aborted.
  EXPECT_LT(zlo, 5);
  EXPECT_NEAR(zhi - zlo, before, 0.05);
}

TEST_F(ColourBarZoom, AColourMapWithoutExtentHasNothingToDrag) {
  CMapInitialize(3, 3, 0, 1);
  float zlo = 3, zhi = 3;
  EXPECT_EQ(ZoomColorBar(&zlo, &zhi, 0), kKeyEscape);
  // The routine returns before it takes any event, so no script is needed here.
  EXPECT_EQ(host->steps, 0);
}

TEST_F(ColourBarZoom, EqualEndsAreSetOnePixelApart) {
  host->key(kKeyEnter);
  float zlo = 10, zhi = 10;
  EXPECT_EQ(ZoomColorBar(&zlo, &zhi, 2), kKeyEnter);
  EXPECT_GT(zhi, zlo);
  // Rows count downwards, so the upper end is one row less. One pixel is about 0.14 in value here,
  // which makes zhi about 10.14.
  EXPECT_EQ(row(zhi), row(zlo) - 1);
}
