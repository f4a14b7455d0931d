// The palette drawn into the back buffer and the curves drawn on a window:
// row geometry, cell colours, the white intensity plot, curve and control
// point pixels, hit tests and the colour chooser's 16 colours. Pixel
// positions follow from the coordinate-system rule (pixel = trunc(pixel of
// minimum + (v - minimum) * pixels per unit)) on a 580 x 404 back buffer
// with 20 pixels per page unit; no glyph pixel is looked at.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QRgb>
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "bromlet/axis_system.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "tests/tintra/editor_fixture.h"
#include "tintra/colour_scale_fit.h"
#include "tintra/editor_state.h"
#include "tintra/palette_drawing.h"
#include "tintra/palette_edit.h"
#include "tintra/palette_model.h"

namespace tintra::test {
namespace {

using PaletteDrawingTest = EditorTest;

constexpr QRgb kBlack = 0x000000, kWhite = 0xFFFFFF;

QRgb lightColour() { return QGuiApplication::palette().color(QPalette::Midlight).rgb() & 0xFFFFFFu; }

// Columns of entry c in a fixed row: x = 50 + trunc(c * 481 / 16).
int fixedColumn(int c) { return 50 + c * 481 / 16; }

void expectRow(const RowGeometry& r, int first, int count, int left, int right, int cell, int bottom, int top) {
  EXPECT_EQ(r.first, first);
  EXPECT_EQ(r.count, count);
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.cellWidth, cell);
  EXPECT_EQ(r.bottom, bottom);
  EXPECT_EQ(r.top, top);
}

TEST_F(PaletteDrawingTest, RowRecordsFollowThePageLayout) {
  fillDistinctPalette();
  DrawPaletteRows(backBuffer());
  // Fixed rows: x 0..16 over 24 units from 2.5, y 3..0 over 4.5 units from 2.5.
  expectRow(theRows[0], 0, 16, 50, 531, 30, 294, 265);
  expectRow(theRows[1], 16, 16, 50, 531, 30, 324, 294);
  expectRow(theRows[2], 145, 16, 50, 531, 30, 354, 324);
  expectRow(theRows[3], 161, 16, 50, 531, 30, 383, 354);
  // Scale: x 32..145 over the same width, y 0..1 over 1.5 units from 8.5.
  expectRow(theRows[kScaleRow], 32, 113, 50, 530, 4, 234, 205);
}

TEST_F(PaletteDrawingTest, FixedCellsShowTheirEntriesInsideABlackOutlineOnLightGrey) {
  fillDistinctPalette();
  DrawPaletteRows(backBuffer());
  const int inset = 3;  // trunc(0.18 * 20)
  for (int r = 0; r < 4; ++r) {
    const RowGeometry& row = theRows[r];
    for (int c = 0; c < 16; ++c) {
      const int left = fixedColumn(c) + inset, right = fixedColumn(c + 1) - inset;
      const int top = row.top + inset, bottom = row.bottom - inset;
      const int e = row.first + c;
      SCOPED_TRACE(e);
      EXPECT_EQ(pixel((left + right) / 2, (top + bottom) / 2), entryRgb(e));
      EXPECT_EQ(pixel(left + 1, top + 1), entryRgb(e));
      EXPECT_EQ(pixel(right - 2, bottom - 2), entryRgb(e));
      EXPECT_EQ(pixel(left, (top + bottom) / 2), kBlack);
      EXPECT_EQ(pixel(right - 1, (top + bottom) / 2), kBlack);
      EXPECT_EQ(pixel((left + right) / 2, top), kBlack);
      EXPECT_EQ(pixel((left + right) / 2, bottom - 1), kBlack);
      EXPECT_EQ(pixel(left - 1, (top + bottom) / 2), lightColour()) << "the gap between cells";
    }
  }
  EXPECT_EQ(pixel(5, 5), lightColour());
  EXPECT_EQ(pixel(kWidth - 3, kHeight - 3), lightColour());
}

TEST_F(PaletteDrawingTest, ScaleCellsFillTheBarEdgeToEdge) {
  fillDistinctPalette();
  DrawPaletteRows(backBuffer());
  const RowGeometry& scale = theRows[kScaleRow];
  // Columns of entry e: 50 + trunc((e - 32) * 481 / 113) up to the next entry's.
  for (int e = kScaleFirst; e <= kScaleLast; ++e) {
    const int left = 50 + (e - 32) * 481 / 113;
    const int right = e == kScaleLast ? 530 : 50 + (e + 1 - 32) * 481 / 113;
    for (int y : {scale.top, scale.top + 5, scale.bottom - 1}) {
      EXPECT_EQ(pixel(left, y), entryRgb(e)) << "entry " << e << " row " << y;
      EXPECT_EQ(pixel(right - 1, y), entryRgb(e)) << "entry " << e << " row " << y;
    }
  }
  EXPECT_EQ(pixel(49, scale.top + 5), lightColour());
  EXPECT_EQ(pixel(530, scale.top + 5), lightColour());
  EXPECT_EQ(pixel(100, scale.top - 1), lightColour());
  EXPECT_EQ(pixel(100, scale.bottom), lightColour());
}

TEST_F(PaletteDrawingTest, IntensityPlotIsAWhiteFramedBox) {
  fillDistinctPalette();
  DrawPaletteRows(backBuffer());
  // x 50..530, intensity 1 at row 65 and 0 at row 164 (-99 pixels per unit).
  EXPECT_EQ(bromlet::VY.pix0, 164);
  EXPECT_EQ(bromlet::VY.pixel(1.0f), 65);
  for (int x : {60, 290, 520})
    for (int y : {70, 114, 158}) EXPECT_EQ(pixel(x, y), kWhite) << x << "," << y;
  EXPECT_EQ(pixel(290, 65), kBlack);
  EXPECT_EQ(pixel(50, 114), kBlack);
  EXPECT_EQ(pixel(529, 114), kBlack);
  EXPECT_EQ(pixel(290, 50), lightColour()) << "nothing drawn above the plot's frame";
}

TEST_F(PaletteDrawingTest, CurvesAreDrawnOnTheWindowShiftedByTheScrollOffsets) {
  fillDistinctPalette();
  DrawPaletteRows(backBuffer());
  bromlet::RasterSurface window(400, 200);
  float flat[kPaletteCapacity];
  std::fill(std::begin(flat), std::end(flat), 0.5f);
  bromlet::iHscrollPos = 30;
  bromlet::iVscrollPos = 10;
  DrawChannelLine(&window, flat, bromlet::rgbColor(255, 0, 0));
  QImage& img = window.bitmap()->image();
  // Intensity 0.5 lies on row 114 of the back buffer; x from pixel(32.5) = 52 to pixel(144.5) = 528.
  const int row = 114 - 10;
  for (int x = 52 - 30; x < 400; ++x) EXPECT_EQ(img.pixel(x, row) & 0xFFFFFFu, 0xFF0000u) << x;
  EXPECT_EQ(img.pixel(52 - 30 - 1, row) & 0xFFFFFFu, kWhite);
  EXPECT_EQ(img.pixel(100, row - 1) & 0xFFFFFFu, kWhite);
  EXPECT_EQ(img.pixel(100, row + 1) & 0xFFFFFFu, kWhite);
  EXPECT_EQ(pixel(100, 114), kWhite) << "the back buffer stays as it was";

  // Intensities far outside 0..1 (a palette file may hold any number) lie
  // at the ends of the pixel range; shifting them by the offsets must not
  // wrap them onto the window.
  bromlet::RasterSurface farWindow(400, 200);
  std::fill(std::begin(flat), std::end(flat), 1e30f);
  bromlet::iHscrollPos = -30;
  DrawChannelLine(&farWindow, flat, bromlet::rgbColor(0, 0, 255));
  std::fill(std::begin(flat), std::end(flat), -1e30f);
  bromlet::iVscrollPos = -10;
  DrawChannelLine(&farWindow, flat, bromlet::rgbColor(0, 0, 255));
  const QImage& farImage = farWindow.bitmap()->image();
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 400; x += 7) ASSERT_NE(farImage.pixel(x, y) & 0xFFFFFFu, 0x0000FFu) << x << "," << y;
}

TEST_F(PaletteDrawingTest, ControlPointsShowTheChannelsCoreColourAtEachPoint) {
  fillDistinctPalette();
  for (int e = kScaleFirst; e <= kScaleLast; ++e) thePalette.assign(kRed, e, 0.5f);
  FitAllChannels();
  DrawPaletteRows(backBuffer());
  bromlet::RasterSurface window(kWidth, kHeight);
  theEditor.selectedChannel = kNoChannel;
  DrawControlPoints(&window);
  QImage& img = window.bitmap()->image();
  EXPECT_EQ(img.pixel(290, 114) & 0xFFFFFFu, kWhite) << "nothing without a selected channel";
  theEditor.selectedChannel = kRedCurve;
  bromlet::mCGS.doFill = 0;
  DrawControlPoints(&window);
  EXPECT_EQ(bromlet::mCGS.doFill, 0) << "the fill flag is restored";
  for (int j = 0; j < theFit.n; ++j) {
    const float* p = &theFit.spline[kRed].points[2 * j];
    const int x = bromlet::VX.pixel(p[0]), y = bromlet::VY.pixel(p[1]);
    EXPECT_EQ(img.pixel(x, y) & 0xFFFFFFu, entryRgb(12)) << "control point " << j;
  }
}

TEST_F(PaletteDrawingTest, HitTestsMapPixelsToEntries) {
  fillDistinctPalette();
  DrawPaletteRows(backBuffer());
  const struct {
    int x, y, entry;
  } cases[] = {
      {50, 265, 0},     {80, 265, 0},      {81, 265, 1},      {530, 294, 15},  {50, 295, 16},   {50, 324, 16},
      {50, 325, 145},   {300, 383, 161 + (300 - 50) * 16 / 481}, {531, 300, -1}, {49, 300, -1},
      {50, 384, -1},    {50, 264, -1},     {50, 205, 32},   {529, 234, 32 + 479 * 113 / 480},
      {300, 220, 32 + 250 * 113 / 480},   {530, 220, -1},  {300, 100, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(entryAtPixel(c.x, c.y), c.entry) << c.x << "," << c.y;
}

TEST_F(PaletteDrawingTest, ColourChooserOffersTheRowOrSixteenScaleEntries) {
  fillDistinctPalette();
  DrawPaletteRows(backBuffer());
  const struct {
    int entry, base;
  } cases[] = {{0, 0}, {5, 0}, {31, 16}, {32, 24}, {140, 132}, {144, 136}, {150, 145}, {176, 161}, {177, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(customColourBase(c.entry), c.base) << c.entry;
}

TEST_F(PaletteDrawingTest, CustomColoursChangeOnlyEntriesThatDiffer) {
  fillDistinctPalette();
  uint8_t colours[16][3];
  for (int j = 0; j < 16; ++j)
    for (int c = 0; c < 3; ++c) colours[j][c] = thePalette.byte[c][132 + j];
  const PaletteModel before = thePalette;
  EXPECT_EQ(applyCustomColours(132, colours), 0) << "the colours as offered";
  EXPECT_EQ(thePalette.modified, 0);

  thePalette.assign(kGreen, 135, 0.5f);  // byte 127; 128 / 255 is 0.502, within 0.005
  colours[3][1] = 128;
  EXPECT_EQ(applyCustomColours(132, colours), 0);
  colours[3][1] = 200;
  EXPECT_EQ(applyCustomColours(132, colours), 1);
  EXPECT_NEAR(thePalette.intensity[kGreen][135], 200 / 255.0, 1e-6);
  EXPECT_NEAR(thePalette.intensity[kRed][135], thePalette.byte[kRed][135] / 255.0, 1e-6)
      << "all three channels take the colour";
  EXPECT_EQ(thePalette.modified, 1);
  for (int e = 0; e < kEditorEntries; ++e) {
    if (e != 135) {
      ASSERT_EQ(thePalette.intensity[kGreen][e], before.intensity[kGreen][e]) << e;
    }
  }
}

TEST_F(PaletteDrawingTest, PickedCellIsOutlinedInRed) {
  fillDistinctPalette();
  DrawPaletteRows(backBuffer());
  outlineEntryCell(backBuffer(), theRows[0], 3);
  // Cell 3 of row 0: w = 481 / 16; x from trunc(50 + 3w) = 140 to trunc(50 + 4w) = 170.
  EXPECT_EQ(pixel(140, 280), 0xFF0000u);
  EXPECT_EQ(pixel(170, 280), 0xFF0000u);
  EXPECT_EQ(pixel(155, 265), 0xFF0000u);
  EXPECT_EQ(pixel(155, 294), 0xFF0000u);
}

}  // namespace
}  // namespace tintra::test
