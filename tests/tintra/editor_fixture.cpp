/*
 * Brings the global palette, editor, fit and row state to a known start before each test and
 * releases the library afterwards. The back buffer is built on the first request and then reused,
 * so pixels and axis settings persist between calls within a test. TearDown destroys it before the
 * library is freed.
 */
#include "tests/tintra/editor_fixture.h"

#include <QRgb>

#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "tintra/colour_scale_fit.h"
#include "tintra/editor_state.h"
#include "tintra/palette_drawing.h"
#include "tintra/palette_model.h"

namespace tintra::test {

void EditorTest::SetUp() {
  bromlet::initBromlet(nullptr);
  resetPaletteModel();
  resetEditorState();
  resetColourScaleFit();
  resetRowGeometry();
  bromlet::iHscrollPos = bromlet::iVscrollPos = 0;
}

void EditorTest::TearDown() {
  // Cleared while the surface still exists, so hdcMem does not dangle when freeBromlet runs.
  if (bromlet::hdcMem == surface_.get()) bromlet::hdcMem = nullptr;
  surface_.reset();
  bromlet::freeBromlet();
}

bromlet::RasterSurface* EditorTest::backBuffer() {
  if (!surface_) {
    surface_ = std::make_unique<bromlet::RasterSurface>(kWidth, kHeight);
    bromlet::hdcMem = surface_.get();
    bromlet::hBitmap = surface_->bitmap();
    bromlet::Vbmp_size_cx = kWidth;
    bromlet::Vbmp_size_cy = kHeight;
    bromlet::VX.pixExtent = kWidth;
    bromlet::VY.pixExtent = kHeight;
    bromlet::VX.pageLength = kPageWidth;
    bromlet::VY.pageLength = kPageHeight;
    bromlet::VX.pixPerPage = 20.0f;
    bromlet::VY.pixPerPage = 20.0f;
    bromlet::InitCGS(surface_.get(), &bromlet::mCGS);
    bromlet::InitmemDC();
  }
  return surface_.get();
}

void EditorTest::fillDistinctPalette() {
  for (int e = 0; e < kEditorEntries; ++e)
    for (int c = 0; c < 3; ++c) thePalette.assign(c, e, static_cast<float>((e * (c + 1)) % 256) / 255.0f);
  thePalette.count = kEditorEntries;
}

// The alpha bits stay zero, matching the masked value from pixel(): bytes 12, 24, 36 give
// 0x0C1824.
QRgb entryRgb(int e) {
  return (static_cast<QRgb>(thePalette.byte[kRed][e]) << 16) | (static_cast<QRgb>(thePalette.byte[kGreen][e]) << 8) |
         thePalette.byte[kBlue][e];
}

}  // namespace tintra::test
