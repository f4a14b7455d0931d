// User coordinate systems, line widths, colours and the state resets.
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <cmath>
#include <cstring>
#include <string>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/colour_table.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/lifecycle.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::DrawingTest;

using DrawingState = DrawingTest;

// Each axis is given as minimum, maximum, length and offset, the last two in page units. For x the
// offset 2 starts the window at 2 * 20 = 40 and the length 10 ends it at 240; y counts up from the
// bottom of the buffer.
TEST_F(DrawingState, UserSystemMapsTheViewportOntoPixels) {
  // 20 pixels per page unit on a 580 x 404 back buffer.
  SetupUsrSys(0, 10, 10, 2, 0, 5, 5, 3);
  EXPECT_EQ(VX.pix0, 40);
  EXPECT_EQ(VX.pix1, 240);
  // Both edge columns count, so 240 - 40 + 1 = 201 pixels carry the 10 user units.
  EXPECT_FLOAT_EQ(VX.pixPerUser, 201.0f / 10.0f);
  EXPECT_FLOAT_EQ(VX.userPerPage, 1.0f);
  EXPECT_FLOAT_EQ(VX.pageMin, -2.0f);
  // The buffer is 580 / 20 = 29 page units wide and user 0 lies 2 units in, which leaves 27 up to
  // the right edge.
  EXPECT_FLOAT_EQ(VX.pageMax, 27.0f);
  EXPECT_EQ(VY.pix0, 404 - 60);
  EXPECT_EQ(VY.pix1, 344 - 100);
  EXPECT_LT(VY.pixPerUser, 0.0f);
  // The added 1 shortens the negative span: -100 + 1 = -99 pixels over 5 units, or -19.8.
  EXPECT_FLOAT_EQ(VY.pixPerUser, (244 - 344 + 1) / 5.0f);
  // ymin maps to the bottom row, values grow upwards.
  EXPECT_EQ(VY.pixel(0), 344);
  EXPECT_LT(VY.pixel(5), VY.pixel(0));
  // Positions are cut, not rounded: 5 * 20.1 + 40 = 140.5 lands on pixel 140.
  EXPECT_EQ(VX.pixel(5), static_cast<int>(std::trunc(5 * 20.1 + 40)));
}

// The pixels follow the unscaled arguments, while userPerPage divides by the scaled length: 10 /
// 20 = 0.5.
TEST_F(DrawingState, SizeScaleScalesTheRecordedLengthsButNotThePixels) {
  mCGS.sizeScale = 2.0f;
  SetupUsrSys(0, 10, 10, 2, 0, 5, 5, 3);
  EXPECT_FLOAT_EQ(VX.length, 20.0f);
  EXPECT_FLOAT_EQ(VX.offset, 4.0f);
  EXPECT_EQ(VX.pix0, 40);
  EXPECT_EQ(VX.pix1, 240);
  EXPECT_FLOAT_EQ(VX.userPerPage, 0.5f);
}

// Both ranges are empty and y also has length 0, so range and length would each be a zero divisor.
// The minimum must still map to the first pixel of its axis.
TEST_F(DrawingState, EmptyUserRangeDividesByNothing) {
  SetupUsrSys(5, 5, 10, 2, 1, 1, 0, 3);
  EXPECT_TRUE(std::isfinite(VX.pixPerUser));
  EXPECT_TRUE(std::isfinite(VY.pixPerUser));
  EXPECT_TRUE(std::isfinite(VY.userPerPage));
  EXPECT_EQ(VX.pixel(5), VX.pix0);
  EXPECT_EQ(VY.pixel(1), VY.pix0);
}

TEST_F(DrawingState, DefaultFontSizeOfAFullPageIsAbout17) {
  EXPECT_NEAR(DfltFontSize(29.0f, 20.2f), 17.1f, 0.05f);
  EXPECT_LT(DfltFontSize(14.5f, 10.1f), DfltFontSize(29.0f, 20.2f));
  // The arguments stay those that gave 17.1 above, so the 12 comes from the stored page length
  // alone.
  VX.pageLength = 0;
  EXPECT_FLOAT_EQ(DfltFontSize(29.0f, 20.2f), 12.0f);
}

TEST_F(DrawingState, PixelLineWidths) {
  struct Case {
    int index;
    float pixPerPage;
    int pixels;
    float pageWidth;
  };
  const Case cases[] = {
      {0, 20, 0, 0.005f},  {1, 20, 1, 0.025f},  {2, 20, 2, 0.055f}, {3, 20, 3, 0.11f}, {4, 20, 4, 0.22f},
      {5, 20, 8, 0.4f},    {3, 100, 11, 0.11f}, {5, 5, 3, 0.4f},    {7, 20, 1, 0.05f}, {-1, 20, 1, 0.05f},
  };
  for (const Case& c : cases) {
    VX.pixPerPage = c.pixPerPage;
    float pageWidth = -1;
    EXPECT_EQ(PixelLineWidth(c.index, &pageWidth), c.pixels) << "index " << c.index << " at " << c.pixPerPage;
    EXPECT_FLOAT_EQ(pageWidth, c.pageWidth) << "index " << c.index;
  }
}

// The mode decides what SetColor stores besides the index: mode 0 a flagged palette index, mode 1
// the RGB value of the entry. In mode 2 colorIndex moves on to 1 while the red of entry 12 stays
// in color.
TEST_F(DrawingState, SetColorAfterTheColourMode) {
  SetColor(5);
  for (int slot : mCGS.colorIndex) EXPECT_EQ(slot, 5);
  EXPECT_EQ(mCGS.color, kPaletteIndexFlag + 5u);
  SetColorMode(1);
  SetColor(12);
  EXPECT_EQ(mCGS.color, rgbColor(255, 0, 0));
  SetColorMode(2);
  SetColor(1);
  EXPECT_EQ(mCGS.color, rgbColor(255, 0, 0)) << "other modes keep the colour value";
  EXPECT_EQ(mCGS.colorIndex[0], 1);
  SetColorMode(1);
  SetColor(300);
  EXPECT_EQ(mCGS.color, rgbColor(255, 0, 0)) << "an index beyond the table reads nothing";
  SetColor(-1);
  EXPECT_EQ(mCGS.color, rgbColor(255, 0, 0));
}

TEST_F(DrawingState, ZColourIsTheColourMapsEntry) {
  CMapInitialize(0, 10, 0.1f, 0.1f);
  SetZColor(0);
  EXPECT_EQ(mCGS.colorIndex[0], 33);
  SetZColor(10);
  EXPECT_EQ(mCGS.colorIndex[0], 143);
  // The limits 0 and 10 belong to the map as 33 and 143; values outside take the neighbouring
  // indices 32 and 144.
  SetZColor(-1);
  EXPECT_EQ(mCGS.colorIndex[0], 32);
  SetZColor(11);
  EXPECT_EQ(mCGS.color, kPaletteIndexFlag + 144u);
}

TEST_F(DrawingState, DrawingWithoutALibraryPaletteIsLogged) {
  qel::test::TempDir dir;
  std::strcpy(szErrorLogFile, dir.file("error.log").c_str());
  DeleteMYPalette();
  const float x[1] = {100}, y[1] = {100};
  DrawSquares(hdcMem, x, y, 1, 1.0f);
  EXPECT_NE(qel::test::readFile(dir.file("error.log")).find("ERROR: SelectPalette in <SelectMyPalette> failed!"),
            std::string::npos);
  EXPECT_GT(inkCount(), 0) << "drawing goes on";
}

TEST_F(DrawingState, InitmemDCResetsStateAndCoversTheWholeBuffer) {
  mCGS.gridLines = 1;
  mCGS.frameText = 1;
  mCGS.sizeScale = 3;
  mCGS.lineWidth = 4;
  SetColor(7);
  SetColorMode(1);
  surface->fillRect(10, 10, 50, 50, kBlackBrush);
  InitmemDC();
  EXPECT_EQ(inkCount(), 0);
  EXPECT_EQ(VX.pix0, 0);
  EXPECT_EQ(VY.pix0, VY.pixExtent);
  EXPECT_LT(VY.pixel(100), VY.pixel(0));
  EXPECT_EQ(VX.pixel(100), 100);
  EXPECT_EQ(mCGS.gridLines, 0);
  EXPECT_EQ(mCGS.frameText, 0);
  // InitmemDC turns filling on, whereas InitCGS on its own leaves doFill at 0.
  EXPECT_EQ(mCGS.doFill, 1);
  EXPECT_FLOAT_EQ(mCGS.sizeScale, 1.0f);
  EXPECT_EQ(mCGS.lineWidth, 1);
  EXPECT_EQ(mCGS.colorIndex[0], 0);
  EXPECT_EQ(mCGS.colorMode, 0);
  EXPECT_FLOAT_EQ(mCGS.fontSize, 12.0f);
  EXPECT_FLOAT_EQ(mCGS.dfltFontSize, 12.0f);
}

TEST_F(DrawingState, InitCGSKeepsOnlyTheHostFlagAndReadsTheDevice) {
  mCGS.hostFlag = 42;
  mCGS.doFill = 1;
  // Without a device the size and colour count stay 0, which also shows that the earlier contents
  // were cleared. The later calls fill them from the surface: 8 bits per pixel make 1 << 8 = 256
  // colours.
  InitCGS(nullptr, &mCGS);
  EXPECT_EQ(mCGS.hostFlag, 42);
  EXPECT_EQ(mCGS.doFill, 0);
  EXPECT_EQ(mCGS.horzSizeMM, 0);
  EXPECT_EQ(mCGS.nDeviceColors, 0);
  EXPECT_EQ(mCGS.idle, 1);
  InitCGS(hdcMem, &mCGS);
  EXPECT_GT(mCGS.horzSizeMM, 0);
  EXPECT_EQ(mCGS.nDeviceColors, 1 << 30);
  bromlet::RasterSurface eightBits(10, 10, 8);
  InitCGS(&eightBits, &mCGS);
  EXPECT_EQ(mCGS.nDeviceColors, 256);
}

TEST_F(DrawingState, InitBromletSetsUpDrawingStateAndKeepsFontsAfterTheFirstCall) {
  EXPECT_STREQ(mFS.textFace, "Arial");
  EXPECT_DOUBLE_EQ(dli.lineExtra, 0.2);
  EXPECT_DOUBLE_EQ(dli.charSpacing, 1.0);
  // Values unlike the defaults are needed here, or a second call that set the defaults again would
  // go unnoticed.
  std::strcpy(mFS.textFace, "Times New Roman");
  dli.lineExtra = 0.5;
  mCGS.doFill = 1;
  ASSERT_EQ(initBromlet(nullptr), 1);
  EXPECT_STREQ(mFS.textFace, "Times New Roman");
  EXPECT_DOUBLE_EQ(dli.lineExtra, 0.5);
  EXPECT_EQ(mCGS.doFill, 0) << "the graphics state is fresh";
  EXPECT_EQ(mCGS.horzSizeMM, 0);
  EXPECT_EQ(hBP.color, 0u);
  // Font and line settings outlive initBromlet, so they are put back by hand to keep them out of
  // the next test.
  SetDfltFont(&mFS);
  dli.lineExtra = 0.2;
}

TEST_F(DrawingState, FrameIsTwoHPlusOnePixelsThickAndStraddlesTheViewport) {
  SetupUsrSys(0, 1, 10, 5, 0, 1, 10, 5);
  // The viewport clip leaves out row pix0, yet the frame must ink that row, so FrameVWP has to
  // widen the clip while it draws.
  ClipVWP(hdcMem, 1);
  FrameVWP(hdcMem, 12);  // h = trunc(20 * 0.015) = 0
  EXPECT_EQ(inkBox(), QRect(QPoint(100, 104), QPoint(300, 304)));
  EXPECT_EQ(countColor(entryColor(12)), inkCount());
  InitmemDC();
  VX.pixPerPage = 100;  // h = 1
  SetupUsrSys(0, 1, 2, 1, 0, 1, 1, 1);
  FrameVWP(hdcMem, 0);
  EXPECT_EQ(inkBox(), QRect(QPoint(VX.pix0 - 1, VY.pix1 - 1), QPoint(VX.pix1 + 1, VY.pix0 + 1)));
  // The viewport clip is back: nothing outside it.
  const QRect before = inkBox();
  const float x[1] = {-0.5f}, y[1] = {0.5f};
  DrawSquares(hdcMem, x, y, 1, 1.0f);
  EXPECT_EQ(inkBox(), before);
}

TEST_F(DrawingState, ClipToViewportOrWholeBuffer) {
  SetupUsrSys(0, 10, 10, 2, 0, 10, 10, 2);
  ClipVWP(hdcMem, 1);
  // The right column is inside the clip but the bottom row is not: columns 40 to 240, rows 164 to
  // 363.
  EXPECT_EQ(hdcMem->clipRect(), QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1, VY.pix0 - 1)));
  ClipVWP(hdcMem, 0);
  EXPECT_EQ(hdcMem->clipRect(), QRect(0, 0, kWidth, kHeight));
}

TEST_F(DrawingState, PaletteWrappersActOnlyInColourModeZero) {
  bromlet::RasterSurface s(4, 4);
  SelectMyPalette(&s, hMYpal);
  EXPECT_EQ(s.palette(), hMYpal);
  ResetMyPalette(&s);
  EXPECT_EQ(s.palette(), nullptr);
  SetColorMode(1);
  SelectMyPalette(&s, hMYpal);
  EXPECT_EQ(s.palette(), nullptr);
  // The surface is given its palette directly, because the wrapper does nothing in mode 1 and
  // ResetMyPalette would have nothing to leave in place.
  s.selectPalette(hMYpal);
  ResetMyPalette(&s);
  EXPECT_EQ(s.palette(), hMYpal);
}

TEST_F(DrawingState, PensAndBrushesAreSelectedAndReset) {
  const Pen pen = SelectMyPen(hdcMem, kPenDash, 3, rgbColor(1, 2, 3));
  EXPECT_EQ(hdcMem->pen().style, kPenDash);
  EXPECT_EQ(hdcMem->pen().width, 3);
  ResetMyPen(hdcMem, pen);
  EXPECT_EQ(hdcMem->pen().color, 0u);
  SelectMyBrush(hdcMem, rgbColor(9, 9, 9));
  EXPECT_EQ(hdcMem->brush().color, rgbColor(9, 9, 9));
  RestoreBrush(hdcMem, "test");
  EXPECT_EQ(hdcMem->brush().color, hBB.color);
  SelectMyPen(nullptr, kPenSolid, 1, 0);  // no device: nothing to select
}

TEST_F(DrawingState, SetDoFillSetsTheBackgroundMode) {
  SetDoFill(hdcMem, 0);
  EXPECT_FALSE(hdcMem->backgroundOpaque());
  EXPECT_EQ(mCGS.doFill, 0);
  SetDoFill(hdcMem, 1);
  EXPECT_TRUE(hdcMem->backgroundOpaque());
}
