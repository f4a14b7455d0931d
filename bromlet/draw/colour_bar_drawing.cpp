// The colour bar on the raster surface, its interactive range drag and the
// colour swatches of owner-drawn lists.
#include <algorithm>
#include <cmath>
#include <string>

#include "bromlet/colormap.h"
#include "bromlet/colour_bar.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/draw/interactive_session.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/fonts.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/rounding.h"
#include "bromlet/zoom_handles.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

using draw::InteractiveSession;

void drawBar(RasterSurface* hdc, const ColorBarGeometry& g, const char* title, float y1, float y2, float zmin,
             float zmax) {
  SelectMyPalette(hdc, hMYpal);
  SetLorgVal(hdc, 8);
  SetDoFill(hdc, 0);
  mCGS.frameText = 0;
  ClipVWP(hdc, 0);
  const int step = truncToPixel(g.dp);
  for (int i = 0; i < kColorBarBands; ++i) {
    const int b = VY.pix0 + truncToPixel(i * static_cast<double>(g.dp));
    SetZColor(zmin + static_cast<float>(i) * g.dz);
    hdc->fillRect(g.barLeft, b + step - 1, g.barRight, b, Brush{mCGS.color, false});
  }
  const int mid = (g.barLeft + g.barRight - 1) / 2;
  const int apex = truncToPixel(3.0 * g.dp);
  auto triangle = [&](float value, int row, int apexRow) {
    SetZColor(value);
    const Pen pen = SelectMyPen(hdc, kPenSolid, 1, mCGS.color);
    const Brush brush = SelectMyBrush(hdc, mCGS.color);
    const QPoint path[4] = {{g.barLeft, row}, {g.barRight - 1, row}, {mid, apexRow}, {g.barLeft, row}};
    hdc->polygon(path, 4);
    ResetMyBrush(hdc, brush);
    ResetMyPen(hdc, pen);
  };
  triangle(zmin - 10.0f * g.dz, VY.pix0, VY.pix0 - apex);
  const int top = VY.pix0 + truncToPixel((kColorBarBands - 1) * static_cast<double>(g.dp)) + step - 1;
  triangle(zmax + 10.0f * g.dz, top, top + apex);
  ResetMyPalette(hdc);
  SetColor(0);
  std::string text;
  float y = 0;
  for (int i = g.firstLabel; i <= g.lastLabel; ++i) {
    if (colorBarLabel(g, i, y1, y2, zmin, zmax, &text, &y)) DrawString(hdc, text.c_str(), g.labelX, y, 0, g.labelSize);
  }
  if (title) {
    SetLorgVal(hdc, 6);
    DrawString(hdc, title, g.titleX, g.titleY, 0, g.titleSize);
  }
}

}  // namespace

void DrawColorBar(RasterSurface* hdc, PostScriptFile* ps, const char* title, float fontSize, float x1, float x2,
                  float windowLength, float y1, float y2, float zmin, float zmax, float stretch1, float stretch2) {
  const int frameText = mCGS.frameText, doFill = mCGS.doFill, lorg = mCGS.lorg;
  CMapInitialize(zmin, zmax, stretch1, stretch2);
  const ColorBarGeometry g = colorBarGeometry(fontSize, x1, x2, windowLength, y1, y2, zmin, zmax);
  if (hdc) {
    drawBar(hdc, g, title, y1, y2, zmin, zmax);
    SetLorgVal(hdc, lorg);
    SetDoFill(hdc, doFill);
    mCGS.frameText = frameText;
    if (mCGS.clipToViewport) ClipVWP(hdc, 1);
  }
  writeColorBarPostScript(ps, g, title, y1, y2, zmin, zmax);
}

int ZoomColorBar(float* zlo, float* zhi, int decimals) {
  const float scale = (Vcmap.zMax - Vcmap.zMin) / (VY.umax - VY.umin);
  // A colour map or window without extent has no ends to drag.
  if (scale == 0.0f || !std::isfinite(scale)) return kKeyEscape;
  int result = kKeyEscape;
  {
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
        if (lowerRow == upperRow) yhi = VY.userAtPixelMiddle(--upperRow);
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
      const int mx = CM_Xpos + iHscrollPos, my = CM_Ypos + iVscrollPos;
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
        lastRow = my;
      }
      if (dragging && (CM_Bstatus & kLeftButton)) {
        const float d = (my - lastRow) / VY.pixPerUser;
        if (d != 0.0f) {
          lastRow = my;
          redraw = true;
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
  if (!item || !item->hdc || item->itemAction != kDrawEntireItem) return;
  RasterSurface* hdc = item->hdc;
  const int left = item->rcItem[0] + 2, top = item->rcItem[1] + 2;
  const int right = item->rcItem[2] - 2, bottom = item->rcItem[3] - 2;
  const int index = item->itemData;
  if (index == -1 || index == -2) {
    hdc->fillRect(left, top, right, bottom, kWhiteBrush);
    hdc->textOut(left + 5, top - 2, index == -1 ? "none" : "automatic");
  } else if (index >= 0 && index < kColorTableSize) {
    SelectMyPalette(hdc, hMYpal);
    SetColor(index);
    hdc->fillRect(left, top, right, bottom, Brush{mCGS.color, false});
    ResetMyPalette(hdc);
    if (showNumber) {
      const bool dark = Vcolor[index][0] + Vcolor[index][1] + Vcolor[index][2] < 301;
      const uint8_t* text = Vcolor[dark ? 15 : 0];
      const bool opaque = hdc->backgroundOpaque();
      hdc->setBackgroundOpaque(false);
      hdc->setTextColor(rgbColor(text[0], text[1], text[2]));
      hdc->textOut(left + 5, top, qel::platform::cformat("%d", index));
      hdc->setBackgroundOpaque(opaque);
    }
  }
  const Pen pen = hdc->selectPen(kBlackPen);
  const QPoint frame[5] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
  hdc->polyline(frame, 5);
  hdc->selectPen(pen);
}

}  // namespace bromlet
