// Graphics state set-up, the back buffer reset, viewport clipping and frame,
// and the pen, brush and palette wrappers of the raster back end.
#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <cstdint>

#include "bromlet/axis_system.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/draw/raster_device.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing/state_defaults.h"
#include "bromlet/drawing/user_system.h"
#include "bromlet/drawing/viewport_state.h"
#include "bromlet/drawing/viewport_frame.h"
#include "bromlet/drawing_state.h"
#include "bromlet/errorlog.h"
#include "bromlet/fonts.h"
#include "bromlet/lifecycle.h"

namespace bromlet {

// hBP and hBB are set by initEveryTime and are what RestorePen and RestoreBrush select.
Pen hBP;
Brush hBB;
Pen hOP;
Brush hOB;
Pen hCP;
Brush hCB;
void* hOF = nullptr;

namespace {

// initBromlet's drawing steps: the graphics state without a device and the
// stock pen and brush every time, the default fonts and text spacing once.
void initEveryTime() {
  // No device is known at this point, so the device's size in millimetres and its colour count are
  // not read from a surface.
  InitCGS(nullptr, &mCGS);
  hBP = kBlackPen;
  hBB = kBlackBrush;
}

void initOncePerProcess() {
  SetDfltFont(&mFS);
  dli.charSpacing = 1.0;
  dli.lineExtra = 0.2;
}

// The constant exists for the side effect of its initialiser, which registers both hooks during
// static initialisation, before any code calls for them at run time.
[[maybe_unused]] const bool hooksRegistered = [] {
  registerDrawingInitHooks({&initEveryTime, &initOncePerProcess});
  return true;
}();

}  // namespace

void InitCGS(RasterSurface* hdc, GraphicsState* state) {
  // The host flag is the one field that survives the reset, so it must already hold a valid value
  // when this is called.
  const int32_t hostFlag = state->hostFlag;
  *state = GraphicsState{};
  state->hostFlag = hostFlag;
  // The order matters: the shared defaults go over the cleared state, and the assignments after
  // them have the last word.
  drawing::setStateDefaults(state);
  state->lineStyle = 0;
  state->cosAngle = 1.0;
  state->sinAngle = 0.0;
  state->color = 0;
  // The full-screen client size is what a window system can tell without a
  // window; caption, menu, frame and scroll-bar sizes belong to the host's
  // widgets and stay 0.
  if (qGuiApp && QGuiApplication::primaryScreen()) {
    const QSize available = QGuiApplication::primaryScreen()->availableSize();
    state->cxFullScreen = available.width();
    state->cyFullScreen = available.height();
  }
  if (hdc) {
    state->horzSizeMM = hdc->horzSizeMM();
    state->vertSizeMM = hdc->vertSizeMM();
    state->nDeviceColors = hdc->deviceColors();
  }
}

void InitmemDC() {
  // Clipping goes off first so that the white fill reaches the whole bitmap and not just the last
  // viewport.
  ClipVWP(hdcMem, 0);
  if (hdcMem) hdcMem->fillRect(0, 0, Vbmp_size_cx, Vbmp_size_cy, kWhiteBrush);
  Vdraw_ticmark = 0;
  mCGS.gridLines = 0;
  mCGS.frameText = 0;
  mCGS.idle = 1;
  mCGS.frameAfterContour = 1;
  mCGS.clipToViewport = 1;
  mCGS.sizeScale = 1.0f;
  mCGS.lineWidth = 1;
  SetLorgVal(hdcMem, 0);
  SetDoFill(hdcMem, 1);
  for (int32_t& slot : mCGS.colorIndex) slot = 0;
  // Makes user units equal to bitmap pixels, from 0 to the bitmap's width and height, with no
  // offset and with the page lengths already in force.
  UsrSys(hdcMem, 0, static_cast<float>(Vbmp_size_cx), VX.pageLength, 0, 0, static_cast<float>(Vbmp_size_cy),
         VY.pageLength, 0);
  mCGS.fontKind = 1;
  mCGS.dfltFontSize = mCGS.fontSize = 12.0f;
  // The cosine and sine are stored beside the angle, so all three have to be set together.
  mCGS.textAngle = 0;
  mCGS.cosAngle = 1.0;
  mCGS.sinAngle = 0.0;
  SetColorMode(0);
}

void UsrSys(RasterSurface* hdc, float xmin, float xmax, float xlen, float xoff, float ymin, float ymax, float ylen,
            float yoff) {
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  drawing::UsrSys(*dev, xmin, xmax, xlen, xoff, ymin, ymax, ylen, yoff);
}

void ClipVWP(RasterSurface* hdc, int on) {
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  drawing::ClipVWP(*dev, on);
}

void FrameVWP(RasterSurface* hdc, int colorIndex) {
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  drawing::FrameVWP(*dev, colorIndex);
}

void SetDoFill(RasterSurface* hdc, int on) {
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  drawing::SetDoFill(*dev, on);
}

Pen SelectMyPen(RasterSurface* hdc, int style, int width, uint32_t color) {
  const Pen pen{style, width, color};
  if (hdc) hdc->selectPen(pen);
  // The pen is returned even without a surface, so callers can pass it on to ResetMyPen in either
  // case.
  return pen;
}

Brush SelectMyBrush(RasterSurface* hdc, uint32_t color) {
  const Brush brush{color, false};
  if (hdc) hdc->selectBrush(brush);
  return brush;
}

void SelectMyPalette(RasterSurface* hdc, const Palette* palette) {
  // The palette is used only in colour mode 0. ResetMyPalette tests the same condition, so the
  // mode must not change between the two calls, or the palette stays selected.
  if (!hdc || mCGS.colorMode != 0) return;
  if (!palette) {
    LogLastError("ERROR: SelectPalette in <SelectMyPalette> failed!", 0);
    return;
  }
  hdc->selectPalette(palette);
}

// Ignores the pen passed in and selects the stock black one. The pen in use before SelectMyPen is
// not brought back, so nested operations must select theirs again.
void ResetMyPen(RasterSurface* hdc, const Pen&) {
  if (hdc) hdc->selectPen(kBlackPen);
}

void ResetMyBrush(RasterSurface* hdc, const Brush&) {
  // The brush goes back to white here, while RestoreBrush below goes back to hBB, which
  // initEveryTime makes black.
  if (hdc) hdc->selectBrush(kWhiteBrush);
}

void ResetMyPalette(RasterSurface* hdc) {
  if (hdc && mCGS.colorMode == 0) hdc->selectPalette(nullptr);
}

void RestorePen(RasterSurface* hdc, const char*) {
  if (hdc) hdc->selectPen(hBP);
}

void RestoreBrush(RasterSurface* hdc, const char*) {
  if (hdc) hdc->selectBrush(hBB);
}

void RestorePalette(RasterSurface* hdc, const Palette* palette, const char*) {
  // Unlike ResetMyPalette this does not look at the colour mode, and a null palette leaves the
  // current selection alone.
  if (hdc && palette) hdc->selectPalette(palette);
}

}  // namespace bromlet
