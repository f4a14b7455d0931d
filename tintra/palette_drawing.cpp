/*
 * Paints the palette and remembers in theRows where each row of entries landed in pixels.
 * DrawPaletteRows draws and records the fixed rows, then has DrawColorScale add the bar and the
 * plot; the axis labels follow because they need the plot's coordinate system that it leaves
 * current. DrawChannelLine and DrawControlPoints set up that system themselves and subtract the
 * scroll offsets. The hit tests read only the records, so they depend on an earlier drawing.
 */
#include "tintra/palette_drawing.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "bromlet/axes.h"
#include "bromlet/axis_system.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "tintra/colour_scale_fit.h"
#include "tintra/editor_state.h"
#include "tintra/palette_model.h"

namespace tintra {

using bromlet::RasterSurface;
using bromlet::VX;
using bromlet::VY;

RowGeometry theRows[kRowRecords];

// A zeroed record has left equal to right and no entries, so entryAtPixel and rowOfEntry find
// nothing until the next drawing.
void resetRowGeometry() {
  for (RowGeometry& r : theRows) r = RowGeometry{};
}

namespace {

// The intensity plot: the scale entries across, intensity 0..1 up.
void intensityPlotSystem() { bromlet::SetupUsrSys(32, 145, 24, 2.5f, 0, 1, 5, 12); }

uint32_t lightColour() {
  const QColor c = QGuiApplication::palette().color(QPalette::Midlight);
  return bromlet::rgbColor(c.red(), c.green(), c.blue());
}

// A rectangle as the window system draws one: filled with the selected
// brush, outlined with the selected 1-pixel pen, right column and bottom
// row left out.
void rectangle(RasterSurface* hdc, int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return;
  hdc->fillRect(left, top, right, bottom, hdc->brush());
  // The outline runs on the last pixels inside: left 10 and right 20 give columns 10 to 19, so
  // neighbours that share an edge do not overdraw each other.
  const QPoint path[5] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
  hdc->polyline(path, 5);
}

// A back-buffer pixel moved onto the window by the scroll offset; the
// pixels of far-off values lie at the ends of the int range and stay there.
int windowPixel(int32_t pixel, int offset) {
  const int64_t p = static_cast<int64_t>(pixel) - offset;
  return static_cast<int>(std::clamp<int64_t>(p, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Converts through the current VX and VY, so the matching UsrSys call has to come first; count
// must not be zero.
RowGeometry rowRecord(int first, int count, float xFirst, float xLast, float yBottom, float yTop) {
  RowGeometry r;
  r.first = first;
  r.count = count;
  r.left = VX.pixel(xFirst);
  r.right = VX.pixel(xLast);
  r.cellWidth = (r.right - r.left) / count;
  r.bottom = VY.pixel(yBottom);
  r.top = VY.pixel(yTop);
  return r;
}

}  // namespace

uint32_t entryColor(int entry) {
  return bromlet::rgbColor(thePalette.byte[kRed][entry], thePalette.byte[kGreen][entry],
                           thePalette.byte[kBlue][entry]);
}

void DrawPaletteRows(RasterSurface* hdc) {
  if (!hdc) return;
  const int ix = static_cast<int>(0.18 * VX.pixPerPage);
  const int iy = static_cast<int>(0.18 * VY.pixPerPage);
  bromlet::InitmemDC();
  hdc->fillRect(0, 0, bromlet::Vbmp_size_cx, bromlet::Vbmp_size_cy, bromlet::Brush{lightColour(), false});
  bromlet::mCGS.clipToViewport = 0;
  bromlet::mCGS.frameAfterContour = 0;
  // User y runs downward from 0 at page height 7 to 3 at 2.5, which makes a row 1.5 units high.
  // The fourth row spans 3 to 4 and so lies below that range, at page heights 2.5 to 1, with
  // clipping to the viewport switched off.
  bromlet::UsrSys(hdc, 0, 16, 24, 2.5f, 3, 0, 4.5f, 2.5f);
  static constexpr int kFirst[4] = {0, 16, 145, 161};
  for (int r = 0; r < 4; ++r) {
    // The record spans the full cells while the rectangles are inset, so a click in the gap
    // between two colours still hits an entry.
    theRows[r] = rowRecord(kFirst[r], 16, 0, 16, static_cast<float>(r + 1), static_cast<float>(r));
    const RowGeometry& row = theRows[r];
    for (int c = 0; c < 16; ++c) {
      const bromlet::Brush brush = bromlet::SelectMyBrush(hdc, entryColor(row.first + c));
      rectangle(hdc, VX.pixel(static_cast<float>(c)) + ix, row.top + iy, VX.pixel(static_cast<float>(c + 1)) - ix,
                row.bottom - iy);
      bromlet::ResetMyBrush(hdc, brush);
    }
  }
  DrawColorScale(hdc);
  bromlet::SetColor(0);
  bromlet::XAxLabels(hdc, 0, 40, 1, 10, "Color #", "");
  bromlet::YAxLabels(hdc, 32, 0, 0.1f, 0.2f, "Intensity");
  bromlet::UpdateView();
}

void DrawColorScale(RasterSurface* hdc) {
  if (!hdc) return;
  bromlet::mCGS.clipToViewport = 1;
  bromlet::mCGS.frameAfterContour = 0;
  bromlet::UsrSys(hdc, 32, 145, 24, 2.5f, 0, 1, 1.5f, 8.5f);
  // The upper bound is 145 so that entry 144 has a full unit too; recording has to precede the
  // switch to the plot's system below.
  theRows[kScaleRow] = rowRecord(kScaleFirst, kScaleEntries, 32, 145, 0, 1);
  const RowGeometry& scale = theRows[kScaleRow];
  for (int e = kScaleFirst; e <= kScaleLast; ++e) {
    // The pen takes the entry's colour as well, or the outline would show as lines between the
    // entries.
    const bromlet::Pen pen = bromlet::SelectMyPen(hdc, bromlet::kPenSolid, 1, entryColor(e));
    const bromlet::Brush brush = bromlet::SelectMyBrush(hdc, entryColor(e));
    rectangle(hdc, VX.pixel(static_cast<float>(e)), scale.top, VX.pixel(static_cast<float>(e + 1)), scale.bottom);
    bromlet::ResetMyBrush(hdc, brush);
    bromlet::ResetMyPen(hdc, pen);
  }
  bromlet::mCGS.clipToViewport = 0;
  bromlet::mCGS.frameAfterContour = 1;
  bromlet::UsrSys(hdc, 32, 145, 24, 2.5f, 0, 1, 5, 12);
  const bromlet::Brush brush = bromlet::SelectMyBrush(hdc, bromlet::kWhiteBrush.color);
  rectangle(hdc, VX.pixel(VX.umin), VY.pixel(VY.umax), VX.pixel(VX.umax), VY.pixel(VY.umin));
  bromlet::ResetMyBrush(hdc, brush);
}

void DrawChannelLine(RasterSurface* hdc, const float* intensities, uint32_t color) {
  if (!hdc) return;
  intensityPlotSystem();
  std::vector<QPoint> path;
  path.reserve(kScaleEntries);
  // Each vertex sits at the middle of its entry's unit, entry 32 at 32.5. The array is indexed by
  // palette entry, so it must reach index 144.
  for (int e = kScaleFirst; e <= kScaleLast; ++e)
    path.emplace_back(windowPixel(VX.pixel(static_cast<float>(e) + 0.5f), bromlet::iHscrollPos),
                      windowPixel(VY.pixel(intensities[e]), bromlet::iVscrollPos));
  const bromlet::Pen pen = bromlet::SelectMyPen(hdc, bromlet::kPenSolid, 1, color);
  hdc->polyline(path.data(), static_cast<int>(path.size()));
  bromlet::ResetMyPen(hdc, pen);
}

void DrawControlPoints(RasterSurface* hdc) {
  const int channel = theEditor.selectedChannel - 1;
  if (!hdc || channel < 0 || channel > 2) return;
  const int doFill = bromlet::mCGS.doFill;
  bromlet::mCGS.doFill = 1;
  bromlet::mCGS.lineWidth = 1;
  intensityPlotSystem();
  // The scroll offset is converted to user units: 30 pixels at 10 pixels per unit shift the points
  // by -3. The shift goes into copies, and theFit keeps its values.
  const float shiftX = -static_cast<float>(bromlet::iHscrollPos) / VX.pixPerUser;
  const float shiftY = -static_cast<float>(bromlet::iVscrollPos) / VY.pixPerUser;
  const float* points = theFit.spline[channel].points;
  std::vector<float> x(static_cast<size_t>(theFit.n)), y(static_cast<size_t>(theFit.n));
  for (int j = 0; j < theFit.n; ++j) {
    x[j] = points[2 * j] + shiftX;
    y[j] = points[2 * j + 1] + shiftY;
  }
  // A dark border of entry 0's colour around a core of a colour that stands
  // for the channel (entries 12, 10 and 1 of the usual palette: red, green, blue).
  static constexpr int kCoreEntry[3] = {12, 10, 1};
  bromlet::mCGS.color = entryColor(0);
  bromlet::DrawSquares(hdc, x.data(), y.data(), theFit.n, 0.25f);
  bromlet::mCGS.color = entryColor(kCoreEntry[channel]);
  bromlet::DrawSquares(hdc, x.data(), y.data(), theFit.n, 0.2f);
  bromlet::mCGS.doFill = doFill;
}

int entryAtPixel(int x, int y) {
  for (const RowGeometry& r : theRows) {
    // Multiplying before dividing spreads the rounding over the row: with 163 pixels and 16
    // entries, offset 162 gives 2592 / 163 = 15, where dividing by the cellWidth of 10 would give
    // 16, past the row.
    if (r.left <= x && x < r.right && r.top <= y && y <= r.bottom)
      return r.first + (x - r.left) * r.count / (r.right - r.left);
  }
  return -1;
}

const RowGeometry* rowOfEntry(int e) {
  for (const RowGeometry& r : theRows)
    if (r.count > 0 && r.first <= e && e < r.first + r.count) return &r;
  return nullptr;
}

void outlineEntryCell(RasterSurface* hdc, const RowGeometry& row, int e) {
  if (!hdc || row.count <= 0) return;
  // The fractional width keeps later cells aligned: 163 pixels over 16 entries is 10.1875, so with
  // left at 0 cell 3 runs from 30 to 40 and cell 15 from 152 to 163.
  const double w = static_cast<double>(row.right - row.left) / row.count;
  const int k = e - row.first;
  const int x0 = static_cast<int>(std::trunc(row.left + w * k));
  const int x1 = static_cast<int>(std::trunc(row.left + w * (k + 1)));
  const bromlet::Pen pen = bromlet::SelectMyPen(hdc, bromlet::kPenSolid, 1, bromlet::rgbColor(255, 0, 0));
  const QPoint path[5] = {{x0, row.bottom}, {x1, row.bottom}, {x1, row.top}, {x0, row.top}, {x0, row.bottom}};
  hdc->polyline(path, 5);
  bromlet::ResetMyPen(hdc, pen);
}

}  // namespace tintra
