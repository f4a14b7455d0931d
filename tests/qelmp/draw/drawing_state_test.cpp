#include "bromlet/fonts.h"
#include "qelmp/draw/drawing_state.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>
#include <string>

#include "bromlet/interactive.h"

#include "tests/qelmp/draw/canvas_fixture.h"

namespace qel::test {
namespace {

using DrawingStateTest = CanvasTest;

TEST_F(DrawingStateTest, InitCGSSetsTheStartValuesAndBlack) {
  GraphicsState state;
  state.lorg = 7;
  state.nPalEntries = 33;
  QColor colour(1, 2, 3);
  InitCGS(&state, &colour);
  EXPECT_EQ(state.clipToViewport, 1);
  EXPECT_EQ(state.frameAfterContour, 1);
  EXPECT_EQ(state.gridLines, 1);
  EXPECT_EQ(state.frameText, 0);
  EXPECT_EQ(state.doFill, 0);
  EXPECT_EQ(state.idle, 1);
  EXPECT_EQ(state.lineWidth, 1);
  EXPECT_EQ(state.fontKind, 1);
  EXPECT_FLOAT_EQ(state.sizeScale, 1.0f);
  EXPECT_FLOAT_EQ(state.dfltFontSize, 12.0f);
  EXPECT_FLOAT_EQ(state.fontSize, 12.0f);
  EXPECT_EQ(state.lorg, 7);
  EXPECT_EQ(state.nPalEntries, 33);
  EXPECT_EQ(mCGSCanvas.penStyle, Qt::SolidLine);
  EXPECT_EQ(mCGSCanvas.printing, 0);
  EXPECT_FLOAT_EQ(mCGSCanvas.refPageWidth, 29.0f);
  EXPECT_FLOAT_EQ(mCGSCanvas.refPageHeight, 20.2f);
  EXPECT_EQ(colour, QColor(0, 0, 0));
}

TEST_F(DrawingStateTest, CanvasExtentKeepsWholePixelsPerCentimetre) {
  setCanvasExtent(1234, 850, 29.0f, 20.2f);
  EXPECT_EQ(VX.pixExtent, 1234);
  EXPECT_EQ(VY.pixExtent, 850);
  EXPECT_FLOAT_EQ(VX.pixPerPage, 42.0f);  // 1234 / 29 = 42.55
  EXPECT_FLOAT_EQ(VY.pixPerPage, 42.0f);  // 850 / 20.2 = 42.08
}

TEST_F(DrawingStateTest, UserSystemMapsUserValuesToPixels) {
  // 40 pixels per cm, canvas 600 rows high.
  setCanvasExtent(1200, 600, 30.0f, 15.0f);
  SetupUsrSys(0, 10, 20, 2, 0, 5, 10, 2);
  EXPECT_EQ(VX.pix0, 80);
  EXPECT_EQ(VX.pix1, 880);
  EXPECT_FLOAT_EQ(VX.pixPerUser, 80.1f);  // (880 - 80 + 1) / 10
  EXPECT_FLOAT_EQ(VX.userPerPage, 0.5f);
  EXPECT_FLOAT_EQ(VX.pageMin, -1.0f);
  EXPECT_FLOAT_EQ(VX.pageMax, 14.0f);
  // y counts rows from the bottom: yMin lies on the larger row.
  EXPECT_EQ(VY.pix0, 520);
  EXPECT_EQ(VY.pix1, 120);
  EXPECT_FLOAT_EQ(VY.pixPerUser, -79.8f);  // (120 - 520 + 1) / 5
  EXPECT_EQ(VY.pixel(0.0f), 520);
  EXPECT_EQ(VX.pixel(5.0f), 480);  // trunc(5 * 80.1 + 80) = 480
  EXPECT_EQ(VY.pixel(2.5f), 320);  // trunc(520 - 199.5) = 320
}

TEST_F(DrawingStateTest, PrintingShrinksTheViewport) {
  setCanvasExtent(1200, 600, 30.0f, 15.0f);
  mCGSCanvas.printing = 1;
  SetupUsrSys(0, 10, 20, 2, 0, 5, 10, 2);
  mCGSCanvas.printing = 0;
  EXPECT_FLOAT_EQ(VX.length, 18.4f);
  EXPECT_FLOAT_EQ(VX.offset, 2.84f);
  EXPECT_EQ(VX.pix0, 113);  // trunc(40 * 2.84)
  EXPECT_EQ(VX.pix1, 849);  // trunc(40 * 21.24)
  EXPECT_FLOAT_EQ(VY.length, 9.2f);
  EXPECT_EQ(VY.pix0, 486);  // trunc(600 - 40 * 2.84)
}

TEST_F(DrawingStateTest, LineStylesMapToQtPens) {
  const struct {
    int index;
    int style;
  } cases[] = {{1, Qt::DashLine}, {2, Qt::DotLine}, {3, Qt::DashDotLine}, {4, Qt::DashDotLine},
               {0, Qt::SolidLine}, {7, Qt::SolidLine}};
  for (const auto& c : cases) {
    SetLineStyle(c.index);
    EXPECT_EQ(mCGSCanvas.penStyle, c.style) << "index " << c.index;
  }
}

TEST_F(DrawingStateTest, LabelOriginFactors) {
  const struct {
    int lorg;
    double x, y;
  } cases[] = {{1, -0.5, -1}, {2, -0.5, 0}, {3, -1, -1}, {4, -1, 0},    {5, 0, -1},       {6, 0, 0},
               {7, -1, -0.5}, {8, 0, -0.5}, {9, -0.5, -0.5}, {0, -0.5, -0.5}, {12, -0.5, -0.5}};
  for (const auto& c : cases) {
    SetLorgVal(nullptr, c.lorg);
    EXPECT_EQ(mCGS.lorg, c.lorg);
    EXPECT_DOUBLE_EQ(bromlet::dli.lorgX, c.x) << "lorg " << c.lorg;
    EXPECT_DOUBLE_EQ(bromlet::dli.lorgY, c.y) << "lorg " << c.lorg;
  }
}

// Sizes are points of the page (1/28.35 cm at the canvas's pixels per cm),
// whatever the device's own dots per inch.
TEST_F(DrawingStateTest, SymbolFontIsLargerAndPrintingSmaller) {
  QImage image(10, 10, QImage::Format_RGB32);
  image.setDotsPerMeterY(11811);  // 300 dpi
  QPainter p(&image);
  const auto pixels = [&] { return p.font().pointSizeF() * image.logicalDpiY() / 72.0; };
  const double point = VY.pixPerPage / 28.35;
  SetMYFont(&p, 1, 10.0f);
  EXPECT_NEAR(pixels(), 10.0 * point, 1e-4);
  EXPECT_EQ(p.font().weight(), QFont::Bold);  // weight index 3
  SetMYFont(&p, 2, 10.0f);
  EXPECT_EQ(p.font().family(), QString("Symbol"));
  EXPECT_NEAR(pixels(), 12.5 * point, 1e-4);
  EXPECT_EQ(mCGS.fontKind, 2);
  EXPECT_FLOAT_EQ(mCGS.fontSize, 10.0f);
  EXPECT_STREQ(mCGS.fontFace, "Symbol");
  mCGSCanvas.printing = 1;
  SetMYFont(&p, 2, 10.0f);
  mCGSCanvas.printing = 0;
  EXPECT_NEAR(pixels(), 10.0 * point, 1e-4);
  mFS.sizeFactor = 1.5f;
  SetMYFont(&p, 1, 10.0f);
  EXPECT_NEAR(pixels(), 15.0 * point, 1e-4) << "the settings' size factor";
}

TEST_F(DrawingStateTest, SetColorTakesTheTableEntry) {
  SetColor(4);
  EXPECT_EQ(currentColor, QColor(204, 0, 0));
  for (int w : mCGS.colorIndex) EXPECT_EQ(w, 4);
  SetColor(300);  // outside the table: the colour stays
  EXPECT_EQ(currentColor, QColor(204, 0, 0));
}

// A frame is 2k + 1 pixels about the viewport's edge, or two pixels from
// the edge outwards where that would be one: never as thin as a grid line.
TEST_F(DrawingStateTest, FrameThicknessFollowsPixelsPerCentimetre) {
  const struct {
    int width, height;
    float pageWidth, pageHeight;
    int thickness;
    int firstRow;  // below the viewport's bottom row
  } cases[] = {{1200, 600, 30.0f, 15.0f, 2, 0}, {3000, 1500, 30.0f, 15.0f, 3, -1}};
  for (const auto& c : cases) {
    setCanvasExtent(c.width, c.height, c.pageWidth, c.pageHeight);
    QImage image(c.width, c.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    SetupUsrSys(0, 1, 10, 2, 0, 1, 5, 2);
    FrameVWP(&p, 1);
    p.end();
    // Count the blue rows of the bottom border under the middle column.
    const int x = (VX.pix0 + VX.pix1) / 2;
    int rows = 0, first = -1;
    for (int y = VY.pix0 - 5; y <= VY.pix0 + 5; ++y) {
      const bool blue = image.pixel(x, y) == qRgb(0, 0, 255);
      rows += blue;
      if (blue && first < 0) first = y;
    }
    EXPECT_EQ(rows, c.thickness) << c.width << " pixels";
    EXPECT_EQ(first - VY.pix0, c.firstRow) << c.width << " pixels";
  }
}

TEST_F(DrawingStateTest, UsrSysClipsToTheViewport) {
  setCanvasExtent(1200, 600, 30.0f, 15.0f);
  QImage image(1200, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  UsrSys(&p, 0, 10, 20, 2, 0, 5, 10, 2);
  p.fillRect(image.rect(), Qt::black);
  p.end();
  EXPECT_EQ(image.pixel(79, 300), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(80, 300), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(880, 300), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(881, 300), qRgb(255, 255, 255));
  EXPECT_GT(mCGS.dfltFontSize, 0.0f);
}

// The program's default label size of a viewport of w x h cm on a page of
// W x H cm: 14 points times (0.75 (w / W + h / H))^0.49, on a page higher
// than the reference page's 20.2 cm times sqrt(20.2 / H), else on one wider
// than its 29 cm times sqrt(29 / W). Page lengths are single precision.
double programLabelSize(double w, double h, float W, float H) {
  const double page = H > 20.2f ? std::sqrt(20.2 / H) : W > 29.0f ? std::sqrt(29.0 / W) : 1.0;
  return 14.0 * std::pow(0.75 * (w / W + h / H), 0.49) * page;
}

// UsrSys leaves the program's label size on every page the canvas or a
// picture draws on: the reference page, the wide page of a 1600 x 1000
// screen, the Temporal Distribution's upright page and a tall canvas page;
// printing sizes the shrunk viewport.
TEST_F(DrawingStateTest, UsrSysLeavesTheProgramsLabelSizeOnEveryPage) {
  struct Case {
    float pageWidth, pageHeight, xLength, yLength;
    bool printing;
  } cases[] = {{29.0f, 20.2f, 10.2f, 4.0f, false}, {37.9f, 20.2f, 10.2f, 4.0f, false},
               {37.9f, 20.2f, 29.0f, 20.2f, false}, {21.0f, 30.0f, 12.0f, 9.0f, false},
               {29.0f, 25.6f, 7.0f, 7.7f, false},  {37.9f, 20.2f, 10.2f, 4.0f, true}};
  QImage image(1200, 900, QImage::Format_RGB32);
  QPainter p(&image);
  for (const Case& c : cases) {
    setCanvasExtent(1200, 900, c.pageWidth, c.pageHeight);
    mCGSCanvas.printing = c.printing ? 1 : 0;
    UsrSys(&p, 0, 1, c.xLength, 2, 0, 1, c.yLength, 2);
    const double shrink = c.printing ? 0.92 : 1.0;
    EXPECT_NEAR(mCGS.dfltFontSize, programLabelSize(shrink * c.xLength, shrink * c.yLength, c.pageWidth, c.pageHeight),
                1e-4)
        << c.xLength << " x " << c.yLength << " cm on " << c.pageWidth << " x " << c.pageHeight
        << (c.printing ? " printed" : "");
  }
  mCGSCanvas.printing = 0;
}

TEST_F(DrawingStateTest, FullKeyRingDropsTheEleventhKey) {
  bromlet::KBInitialize();
  for (int k = 0; k < 11; ++k) KBAddKey(0, 'a' + k, 0);
  int type = 0, one = 0, two = 0;
  bromlet::KBGetKey(&type, &one, &two);
  EXPECT_EQ(one, 'a');
  KBAddKey(0, 'z', 0);  // room again after one read
  std::string keys;
  while (!bromlet::KBEmpty) {
    bromlet::KBGetKey(&type, &one, &two);
    keys += static_cast<char>(one);
  }
  EXPECT_EQ(keys, "bcdefghijz");
}

}  // namespace
}  // namespace qel::test
