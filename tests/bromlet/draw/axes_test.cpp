// Axes with ticks, labels and titles, and the graduated bars of map frames.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include "bromlet/axes.h"
#include "bromlet/axis_system.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/lifecycle.h"
#include "bromlet/map_axes.h"
#include "tests/bromlet/draw/drawing_fixture.h"

using namespace bromlet;
using qel::test::DrawingTest;

// Pixel rows grow downwards, so VY.pix0 is the bottom edge of the viewport and VY.pix1 the top,
// while VX.pix0 is the left edge and VX.pix1 the right.
class Axes : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // A viewport of 20 x 10 page units, 4 units from the page's lower left.
    UsrSys(hdcMem, 0, 10, 20, 4, 0, 5, 10, 4);
  }
  // Anything but pure white counts as ink, including faint edge pixels of smoothed text.
  bool inked(int x, int y) { return image().pixel(x, y) != qRgb(255, 255, 255); }
};

TEST_F(Axes, XAxisTicksLabelsAndTitles) {
  const int yp = VY.pixel(0);
  XAxLabels(hdcMem, 0, 0, 0.5f, 1, "distance", "section");
  // The axis line and a small tick every half unit hanging below it.
  EXPECT_TRUE(inked(VX.pixel(3.3f), yp));
  // With small ticks every 0.5 there is one at 2.5 and none at 2.25.
  EXPECT_TRUE(inked(VX.pixel(2.5f), yp + 1));
  EXPECT_FALSE(inked(VX.pixel(2.25f), yp + 1));
  // Labels below the ticks, the axis title below them, the plot title above the viewport.
  const QRect below = inkBox(QRect(QPoint(0, yp + 4), QPoint(kWidth - 1, kHeight - 1)));
  EXPECT_GT(below.width(), VX.pixel(9) - VX.pixel(1));
  const QRect above = inkBox(QRect(QPoint(0, 0), QPoint(kWidth - 1, VY.pix1 - 1)));
  ASSERT_FALSE(above.isEmpty());
  EXPECT_NEAR(above.center().x(), VX.pixel(5), 3) << "the plot title is centred";
  // Without grid lines the viewport stays empty.
  EXPECT_TRUE(inkBox(QRect(QPoint(VX.pix0 + 1, VY.pix1 + 1), QPoint(VX.pix1 - 1, VY.pix0 - 2))).isEmpty());
}

// The fill, alignment and frame settings are given unusual values first, so that a call that
// changes them and doesn't put them back is noticed. The clip rectangle must again be the
// viewport.
TEST_F(Axes, GridLinesAndStateAreRestored) {
  mCGS.gridLines = 1;
  mCGS.frameText = 1;
  SetDoFill(hdcMem, 1);
  SetLorgVal(hdcMem, 4);
  XAxLabels(hdcMem, 0, 0, 0.5f, 1, "", "");
  EXPECT_TRUE(inked(VX.pixel(3), VY.pixel(2.5f)));
  EXPECT_FALSE(inked(VX.pixel(3.5f), VY.pixel(2.5f))) << "grid lines only at labelled ticks";
  EXPECT_EQ(mCGS.lorg, 4);
  EXPECT_EQ(mCGS.frameText, 1);
  EXPECT_EQ(mCGS.doFill, 1);
  EXPECT_EQ(hdcMem->clipRect(), QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1, VY.pix0 - 1)));
}

TEST_F(Axes, TicksJustOutsideTheViewportAreStillDrawn) {
  // Pixel columns: start -0.04 lands 2 pixels left of the viewport, -0.06 three.
  const int yp = VY.pixel(0);
  ASSERT_EQ(VX.pixel(-0.04f), VX.pix0 - 2);
  // Both spacings of 100 exceed the axis span of 10, so the start value is the one tick that can
  // fall near the viewport.
  XAxisLabels(hdcMem, 0, -0.04f, 100, 100, "", "", 0);
  EXPECT_TRUE(inked(VX.pix0 - 2, yp + 1));
  InitmemDC();
  UsrSys(hdcMem, 0, 10, 20, 4, 0, 5, 10, 4);
  ASSERT_EQ(VX.pixel(-0.06f), VX.pix0 - 3);
  XAxisLabels(hdcMem, 0, -0.06f, 100, 100, "", "", 0);
  EXPECT_FALSE(inked(VX.pix0 - 3, yp + 1));
}

TEST_F(Axes, ZeroSpacingsDrawOnlyTheAxis) {
  XAxLabels(hdcMem, 0, 0, 0, 0, "", "");
  YAxLabels(hdcMem, 0, 0, 0, 0, "");
  const QRect ink = inkBox();
  // Each axis line leaves out the pixel at its far end: the x axis stops at VX.pix1 - 1 and the y
  // axis at VY.pix1 + 1.
  EXPECT_EQ(ink, QRect(QPoint(VX.pix0, VY.pix1 + 1), QPoint(VX.pix1 - 1, VY.pix0)));
}

TEST_F(Axes, YAxisTitleOffsetGrowsWithHorizontalLabels) {
  const double rotated = YAxisLabels(hdcMem, 0, 0, 0.5f, 1, "depth", 0);
  EXPECT_GT(rotated, 0.0);
  // The viewport starts 4 page units from the left, so a title further out than that would leave
  // the page.
  EXPECT_LT(rotated, 4.0) << "page units";
  InitmemDC();
  UsrSys(hdcMem, 0, 10, 20, 4, 0, 5, 10, 4);
  const double shortLabels = YAxLabelsH(hdcMem, 0, 0, 0.5f, 1, "depth");
  InitmemDC();
  // Labels up to 5000 have four digits where the first axis had one, and the title must move out
  // to clear them.
  UsrSys(hdcMem, 0, 10, 20, 4, 0, 5000, 10, 4);
  const double longLabels = YAxLabelsH(hdcMem, 0, 0, 500, 1000, "depth");
  EXPECT_GT(longLabels, shortLabels);
  // Labels and title lie left of the axis.
  EXPECT_LT(inkBox().left(), VX.pix0 - 10);
  EXPECT_LE(inkBox().right(), VX.pix0 + 1);
}

TEST_F(Axes, MapAxesHaveDegreeLabelsAndGraduatedBars) {
  bromlet::RasterSurface big(1000, 800);
  hdcMem = &big;
  VX.pixExtent = 1000;
  VY.pixExtent = 800;
  VX.pageLength = 5;
  VY.pageLength = 4;
  // 1000 pixels over 5 page units and 800 over 4 both give 200 pixels per unit, and these fields
  // have to agree before UsrSys places the viewport.
  VX.pixPerPage = VY.pixPerPage = 200;
  UsrSys(&big, 0, 10, 3, 1, 0, 10, 2, 1);
  EXPECT_EQ(DrawXMapFrame(nullptr, 0, 0, 2), 5) << "0.025 page units at 200 pixels each";
  SetColor(12);
  XMapLabels(&big, 0, 0, 2, 2);
  const QImage& im = big.bitmap()->image();
  // Two pixels below the edge lies inside the bar, which is 0.025 * 200 = 5 pixels thick. With
  // segments of 2 units, x = 1 falls in the first and x = 3 in the second.
  const int row = VY.pix0 + 2;
  EXPECT_EQ(im.pixel(VX.pixel(3), row), qRgb(255, 0, 0)) << "second segment dark";
  EXPECT_EQ(im.pixel(VX.pixel(1), row), qRgb(255, 255, 255)) << "first segment white";
  EXPECT_EQ(im.pixel(VX.pixel(1), VY.pix0), qRgb(255, 0, 0)) << "white segments are outlined";
  EXPECT_EQ(im.pixel(VX.pixel(3), VY.pix1 - 2), qRgb(255, 0, 0)) << "the top bar";
  YMapLabels(&big, 0, 0, 5, 5);
  // Segments are 5 units long here, so y = 7 is in the second, dark one and y = 2 in the first,
  // white one, on both sides of the frame.
  EXPECT_EQ(im.pixel(VX.pix0 - 2, VY.pixel(7)), qRgb(255, 0, 0));
  EXPECT_EQ(im.pixel(VX.pix1 + 2, VY.pixel(7)), qRgb(255, 0, 0));
  EXPECT_EQ(im.pixel(VX.pix1 + 2, VY.pixel(2)), qRgb(255, 255, 255));
  // The surface big ends with this test, so hdcMem must point at the fixture's surface again
  // before anything else uses it.
  hdcMem = surface.get();
}
