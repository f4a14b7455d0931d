// Sizes of the canvas, the text strip, the page unit and the status fields.
#include "qelmp/mainwin/canvaslayout.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QSize>

namespace qel {
namespace {

ScreenMetrics desktop(int width, int height) {
  ScreenMetrics m;
  m.desktopWidth = width;
  m.desktopHeight = height;
  m.frameTop = 30;
  m.frameSide = 4;
  m.menuBarHeight = 25;
  m.statusBarHeight = 20;
  m.textLineSpacing = 14;
  return m;
}

// The scroll view of a 1200 x 900 client area: 1200 x (900 - 58 - 2 - 20 - 25).
TEST(CanvasLayout, CanvasFillsTheScrollViewTheWindowLeaves) {
  const CanvasLayout l = canvasLayoutFor(desktop(1280, 1024), QSize(1200, 900));
  EXPECT_EQ(l.frameSides, 8);
  EXPECT_EQ(l.chromeHeight, 25 + 8 + 20);
  EXPECT_EQ(l.txtWinHeight, 3 * 14 + 16);
  EXPECT_EQ(l.txtWinWidth, 1272);
  EXPECT_EQ(l.canvasWidth, 1200);
  EXPECT_EQ(l.canvasHeight, 900 - 58 - 2 - 20 - 25);
}

TEST(CanvasLayout, ThePageUnitFitsTheReferencePageIntoTheView) {
  struct Case {
    int width, height;
    float scale, pageWidth, pageHeight;
  };
  // 1200 x 900: height limits (795 / 20.2 < 1200 / 29); 800 x 1000: width limits.
  const Case cases[] = {{1200, 900, 795 / 20.2f, 1200 / (795 / 20.2f), 20.2f},
                        {800, 1000, 800 / 29.0f, 29.0f, 895 / (800 / 29.0f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const CanvasLayout l = canvasLayoutFor(desktop(1920, 1200), QSize(c.width, c.height));
    EXPECT_EQ(l.canvasWidth, c.width);
    EXPECT_FLOAT_EQ(l.pixelsPerUnitX, c.scale);
    EXPECT_FLOAT_EQ(l.pixelsPerUnitY, c.scale);
    EXPECT_NEAR(l.pageWidth, c.pageWidth, 1e-4);
    EXPECT_NEAR(l.pageHeight, c.pageHeight, 1e-4);
  }
}

// A view of 500 x 295 would draw the page at 14.6 pixels per unit: the
// page keeps the legible scale (27) and the view scrolls over it.
TEST(CanvasLayout, ASmallWindowScrollsOverAPageAtTheLegibleScale) {
  const CanvasLayout l = canvasLayoutFor(desktop(1280, 1024), QSize(500, 400));
  EXPECT_FLOAT_EQ(l.pixelsPerUnitX, kLegiblePixelsPerUnit);
  EXPECT_EQ(l.canvasWidth, 783);   // 29 x 27
  EXPECT_EQ(l.canvasHeight, 546);  // 20.2 x 27, rounded up
  EXPECT_NEAR(l.pageWidth, 29.0f, 1e-4);
}

TEST(CanvasLayout, TinyWindowKeepsAPageToDrawOn) {
  const CanvasLayout l = canvasLayoutFor(desktop(100, 100), QSize(0, 0));
  EXPECT_GE(l.canvasWidth, 1);
  EXPECT_GE(l.canvasHeight, 1);
  EXPECT_GT(l.pixelsPerUnitX, 0.0f);
  EXPECT_GT(l.pageHeight, 0.0f);
}

TEST(CanvasLayout, ScrollViewLiesBelowTheTextStrip) {
  // frameSide / 2 truncates: 5 / 2 = 2.
  EXPECT_EQ(scrollViewGeometry(800, 600, 5, 58, 25, 20), QRect(0, 2 + 58 + 25, 800, 600 - 58 - 2 - 20 - 25));
}

TEST(CanvasLayout, StatusFieldsShareTheStrip) {
  struct Case {
    float pixelsPerUnit;
    int windowX, windowWidth, progressX, progressWidth;
  };
  // Strip 1000 - 25 + 6 = 981: the window field takes 20 % (196) or 5 units,
  // the progress field 40 % of the rest or 6.5 units, whichever is less.
  const Case cases[] = {{40.0f, 785, 196, 525, 260}, {30.0f, 831, 150, 636, 195}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelsPerUnit);
    const StatusFields f = statusFieldLayout(1000, 25, 20, c.pixelsPerUnit);
    EXPECT_EQ(f.window, QRect(c.windowX, 0, c.windowWidth, 20));
    EXPECT_EQ(f.progress, QRect(c.progressX, 0, c.progressWidth, 20));
    EXPECT_EQ(f.message, QRect(0, 0, c.progressX, 20));
  }
}

}  // namespace
}  // namespace qel
