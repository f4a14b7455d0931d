// The colour bar on the raster surface, its interactive range drag and the
// colour swatches of owner-drawn lists.
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/colour_bar.h"
#include "bromlet/colour_table.h"
#include "bromlet/constants.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/draw/interactive_session.h"
#include "bromlet/draw/raster_device.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing/colour_bar.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/host_window.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/rounding.h"
#include "bromlet/zoom_handles.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

using draw::InteractiveSession;

}  // namespace

// The library's labels are black.
void DrawColorBar(RasterSurface* hdc, PostScriptFile* ps, const char* title, float fontSize, float x1, float x2,
                  float windowLength, float y1, float y2, float zmin, float zmax, float stretch1, float stretch2) {
  // One device carries both the surface and the PostScript file, so a single call serves both
  // outputs.
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::DrawColorBar(*dev, title, fontSize, 0, x1, x2, windowLength, y1, y2, zmin, zmax, stretch1, stretch2);
}

void writeColorBarPostScript(PostScriptFile* ps, const ColorBarGeometry& g, const char* title, float y1, float y2,
                             float zmin, float zmax) {
  // With no surface in the device, only the PostScript file is written. The labels are worked out
  // first from the geometry passed in, so bar and labels share the same layout.
  const auto dev = drawing::rasterDevice(nullptr, ps);
  drawing::writeColourBar(*dev, g, drawing::colourBarLabels(g, y1, y2, zmin, zmax, false), title, 0, y1, zmin, zmax);
}

// Lets the user drag the ends of a z range along the colour bar and returns the key that ended it.
// The range is written back through zlo and zhi on each redraw, also when the user aborts later,
// so a caller that wants the old range after an abort must keep its own copy.
int ZoomColorBar(float* zlo, float* zhi, int decimals) {
  // z units per user unit of the y axis. With z from 0 to 100 over y from 0 to 10 the scale is 10,
  // so zlo = 20 puts the lower edge at y = 2.
  const float scale = (Vcmap.zMax - Vcmap.zMin) / (VY.umax - VY.umin);
  // A colour map or window without extent has no ends to drag.
  if (scale == 0.0f || !std::isfinite(scale)) return kKeyEscape;
  // Stays the answer when the loop ends without takeDragKey storing another key, for example when
  // the session stops running.
  int result = kKeyEscape;
  {
    // The inner block destroys the session before the function returns, but after the closing
    // DrawZoomBox call.
    InteractiveSession session("Z-ZOOM:   L-MSE drag,  ENTER accept,  ESC abort ...");
    int L = 0, R = 0;
    colorBarDragBand(&L, &R);
    const float xl = VX.user(L), xr = VX.user(R);
    float ylo = (*zlo - Vcmap.zMin) / scale + VY.umin;
    float yhi = (*zhi - Vcmap.zMin) / scale + VY.umin;
    bool redraw = true, dragging = false;
    int mode = 0, lowerRow = 0, upperRow = 0, lastRow = 0;
    while (session.running()) {
      if (redraw) {
        lowerRow = VY.pixel(ylo);
        upperRow = VY.pixel(yhi);
        // Both ends on one pixel row would leave a box without height, so the upper end moves up
        // one row and takes the value at that row's middle. zhi changes with it, even if nothing
        // was dragged yet.
        if (lowerRow == upperRow) yhi = VY.userAtPixelMiddle(--upperRow);
        // When one end has passed the other, the rows are swapped along with the values, since the
        // handle test below relies on both being in step.
        if (ylo > yhi) {
          std::swap(ylo, yhi);
          std::swap(lowerRow, upperRow);
        }
        *zlo = (ylo - VY.umin) * scale + Vcmap.zMin;
        *zhi = (yhi - VY.umin) * scale + Vcmap.zMin;
        session.status1(qel::platform::cformat("Z-Range: [%g - %g]", roundf(*zlo, decimals), roundf(*zhi, decimals)));
        DrawZoomBox(xl, ylo, xr, yhi, 2, 1);
        redraw = false;
      }
      if (session.next() != HostEvent::Other) break;
      normalisePointer();
      // The pointer position is relative to the visible window; the scroll offsets turn it into
      // the bitmap pixels that the rows are measured in.
      const int mx = CM_Xpos + iHscrollPos, my = CM_Ypos + iVscrollPos;
      // The handle is looked up only while no button is down, so a running drag keeps its handle
      // even when the pointer leaves it.
      if (CM_Bstatus == 0) {
        mode = colorBarHandleAt(mx, my, L, R, upperRow, lowerRow);
        if (mode == kNoHandle) {
          session.release();
        } else {
          session.capture(mode == 9 ? CursorShape::SizeAll : CursorShape::SizeNS);
        }
      }
      const DragKey key = takeDragKey(mode != kNoHandle, &result);
      if (key == DragKey::Finish) break;
      if (key == DragKey::EndDrag) dragging = false;
      if (key == DragKey::StartDrag) {
        dragging = true;
        // Starting from the pointer's own row makes the first step zero, so the box does not jump
        // when the drag begins.
        lastRow = my;
      }
      if (dragging && (CM_Bstatus & kLeftButton)) {
        // Rows moved, turned into user units; the sign of pixPerUser takes care of the axis
        // direction. With -50 pixels per unit, going from row 300 to 290 gives -10 / -50 = 0.2.
        const float d = (my - lastRow) / VY.pixPerUser;
        if (d != 0.0f) {
          lastRow = my;
          redraw = true;
          // Mode 5 moves the upper end and 7 the lower; 9 moves both by the same step and so keeps
          // the width of the range.
          if (mode == 5 || mode == 9) yhi += d;
          if (mode == 7 || mode == 9) ylo += d;
        }
      }
    }
    DrawZoomBox(xmiss, 0, 0, 0, 2, 0);
  }
  return result;
}

void ODADrawColorRect(const DrawItemRecord* item, int showNumber) {
  // Only requests to draw the entire item are served; other item actions leave the swatch as it
  // is.
  if (!item || !item->hdc || item->itemAction != kDrawEntireItem) return;
  RasterSurface* hdc = item->hdc;
  const int left = item->rcItem[0] + 2, top = item->rcItem[1] + 2;
  const int right = item->rcItem[2] - 2, bottom = item->rcItem[3] - 2;
  const int index = item->itemData;
  // These two values stand for choices that are not table entries and get a text on white. An
  // index that is neither one of them nor in the table gets only the frame.
  if (index == -1 || index == -2) {
    hdc->fillRect(left, top, right, bottom, kWhiteBrush);
    hdc->textOut(left + 5, top - 2, index == -1 ? "none" : "automatic");
  } else if (index >= 0 && index < kColorTableSize) {
    SelectMyPalette(hdc, hMYpal);
    // Has to come before the fill, whose brush is built from mCGS.color.
    SetColor(index);
    hdc->fillRect(left, top, right, bottom, Brush{mCGS.color, false});
    ResetMyPalette(hdc);
    if (showNumber) {
      // The number has to stand out from the swatch: a component sum of up to 300, such as 100 +
      // 100 + 100, takes entry 15 for the text, and from 301 on entry 0.
      const bool dark = Vcolor[index][0] + Vcolor[index][1] + Vcolor[index][2] < 301;
      const uint8_t* text = Vcolor[dark ? 15 : 0];
      const bool opaque = hdc->backgroundOpaque();
      // An opaque background would paint a box over the swatch behind the digits; the surface's
      // own setting is put back afterwards.
      hdc->setBackgroundOpaque(false);
      hdc->setTextColor(rgbColor(text[0], text[1], text[2]));
      hdc->textOut(left + 5, top, qel::platform::cformat("%d", index));
      hdc->setBackgroundOpaque(opaque);
    }
  }
  const Pen pen = hdc->selectPen(kBlackPen);
  // The first corner is repeated to close the outline.
  const QPoint frame[5] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
  hdc->polyline(frame, 5);
  hdc->selectPen(pen);
}

}  // namespace bromlet
