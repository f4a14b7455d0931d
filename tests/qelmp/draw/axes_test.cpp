#include "qelmp/draw/axes.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include "qelmp/draw/drawing_state.h"
#include "tests/qelmp/draw/canvas_fixture.h"

namespace qel::test {
namespace {

class AxesTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    SetupUsrSys(0, 10, 20, 4, 0, 5, 10, 4);  // columns 160..960, rows 440..40
    SetColor(1);
  }
  QRgb blue() const { return entry(1); }
  // Ink pixels of column x between rows a and b.
  int inkInColumn(int x, int a, int b) const {
    int n = 0;
    for (int y = a; y <= b; ++y) n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
  }
};

TEST_F(AxesTest, PlainXAxisHasLineTicksAndGridLines) {
  QPainter p(&image);
  XAxisLabels(&p, 0, 0, 1, 2, "x title", "title", 0);
  p.end();
  // The axis line along the bottom of the viewport.
  EXPECT_EQ(image.pixel(VX.pixel(3.5f), VY.pix0), blue());
  // A major tick at x = 4 with its grid line up to the top row.
  EXPECT_EQ(image.pixel(VX.pixel(4), VY.pix0 + 2), blue());
  EXPECT_EQ(image.pixel(VX.pixel(4), VY.pixel(2.5f)), blue());
  EXPECT_EQ(image.pixel(VX.pixel(4), VY.pix1), blue());
  // A minor tick at x = 3 below the axis, no grid line above it.
  EXPECT_EQ(image.pixel(VX.pixel(3), VY.pix0 + 2), blue());
  EXPECT_EQ(image.pixel(VX.pixel(3), VY.pixel(2.5f)), qRgb(255, 255, 255));
  // Labels and the x title below the axis, the title above the viewport.
  EXPECT_GT(inkInColumn(VX.pixel(5), VY.pix0 + 15, kHeight - 1), 0);
  EXPECT_GT(inkInColumn(VX.pixel(5), 0, VY.pix1 - 2), 0);
}

TEST_F(AxesTest, GridLinesOnlyWhenAsked) {
  mCGS.gridLines = 0;
  QPainter p(&image);
  XAxisLabels(&p, 0, 0, 1, 2, "", "", 0);
  YAxisLabels(&p, 0, 0, 1, 2, "", 0);
  p.end();
  EXPECT_EQ(image.pixel(VX.pixel(4), VY.pixel(2.5f)), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(VX.pixel(5), VY.pixel(2)), qRgb(255, 255, 255));
}

TEST_F(AxesTest, MajorTicksThickenWithThePixelDensity) {
  setCanvasExtent(3000, 1500, 30, 15);  // 100 pixels per cm: ticks 3 pixels wide
  image = QImage(3000, 1500, QImage::Format_RGB32);
  image.fill(Qt::white);
  SetupUsrSys(0, 10, 20, 4, 0, 5, 10, 4);
  mCGS.gridLines = 0;
  QPainter p(&image);
  XAxisLabels(&p, 0, 0, 1, 2, "", "", 0);
  p.end();
  const int x = VX.pixel(4), row = VY.pix0 + 3;
  int width = 0;
  for (int c = x - 5; c <= x + 5; ++c) width += image.pixel(c, row) == blue();
  EXPECT_EQ(width, 3);
}

TEST_F(AxesTest, StateIsPutBack) {
  QPainter p(&image);
  SetLorgVal(&p, 5);
  SetDoFill(&p, 1);
  mCGS.frameText = 1;
  mCGS.clipToViewport = 1;
  XAxisLabels(&p, 0, 0, 1, 2, "x", "t", 0);
  YAxisLabels(&p, 0, 0, 1, 2, "y", 0);
  EXPECT_EQ(mCGS.lorg, 5);
  EXPECT_EQ(mCGS.doFill, 1);
  EXPECT_EQ(mCGS.frameText, 1);
  EXPECT_TRUE(p.hasClipping());
  EXPECT_EQ(p.clipBoundingRect().toRect(), QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1, VY.pix0)));
}

TEST_F(AxesTest, HorizontalLabelsMoveTheTitleFurtherOut) {
  SetupUsrSys(0, 10, 20, 4, 0, 100000, 10, 4);
  QPainter p(&image);
  const float turned = YAxisLabels(&p, 0, 0, 10000, 20000, "y", 0);
  const float horizontal = YAxisLabels(&p, 0, 0, 10000, 20000, "y", kAxisHorizontalLabels);
  p.end();
  EXPECT_GT(turned, 0.0f);
  EXPECT_GT(horizontal, turned);
  // The tick labels lie left of the axis.
  int ink = 0;
  for (int x = 0; x < VX.pix0 - 5; ++x) ink += inkInColumn(x, VY.pix1, VY.pix0) > 0;
  EXPECT_GT(ink, 0);
}

TEST_F(AxesTest, MapAxesDrawTheBars) {
  mCGS.gridLines = 0;
  QPainter p(&image);
  XMapLabels(&p, 0, 0, 1, 2);
  YMapLabels(&p, 0, 0, 1, 2);
  p.end();
  // 0..1 white, 1..2 coloured along the bottom bar and the left bar.
  EXPECT_EQ(image.pixel(VX.pixel(1.5f), VY.pix0 + 1), blue());
  EXPECT_EQ(image.pixel(VX.pix0 - 1, VY.pixel(1.5f)), blue());
  EXPECT_EQ(image.pixel(VX.pixel(0.5f), VY.pix0 + 1), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace qel::test
