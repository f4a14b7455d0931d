#pragma once
// The palette editor's program-wide tables reset, the library started, and
// (for drawing) a back buffer of 580 x 404 pixels on the page of 29 x 20.2
// units with exactly 20 pixels per unit, set up as the editor's main window
// sets it up.
#include <gtest/gtest.h>

#include <QImage>
#include <QRgb>
#include <memory>

#include "bromlet/draw/raster_surface.h"

namespace tintra::test {

class EditorTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 580;
  static constexpr int kHeight = 404;
  void SetUp() override;
  void TearDown() override;

  // The back buffer hdcMem (made on first use).
  bromlet::RasterSurface* backBuffer();
  QImage& image() { return backBuffer()->bitmap()->image(); }
  QRgb pixel(int x, int y) { return image().pixel(x, y) & 0xFFFFFFu; }

  // Fills the palette with entry e = (e, 2e, 3e) mod 256 / 255 for 177
  // entries: every entry a colour of its own.
  static void fillDistinctPalette();

 private:
  std::unique_ptr<bromlet::RasterSurface> surface_;
};

// Colour value (0xRRGGBB, as QImage gives it) of palette entry e's bytes.
QRgb entryRgb(int e);

}  // namespace tintra::test
