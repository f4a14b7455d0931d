/*
 * Turns placements in cm into pixel rectangles with room for axes, labels and colour bar. Page
 * heights count upwards and pixel rows downwards, so y is subtracted from the canvas height.
 * Margins are multiples of the default font size in pixels, sx across and sy down.
 */
#include "qelmp/views/layout/window_rects.h"

#include <QPoint>
#include <algorithm>

#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

// Cuts towards zero. Edge and margin are cut separately for windows but as one sum for the map,
// which can differ by a pixel.
int trunc(float v) { return static_cast<int>(v); }

}  // namespace

QRect windowPixelRect(const WindowSettings& w) {
  const float cx = VX.pixPerPage, cy = VY.pixPerPage;
  const float height = static_cast<float>(VY.pixExtent);
  // Small windows still get the margins of a 6 point font.
  const float f = std::max(static_cast<float>(DfltFontSize(w.xLengthCm, w.yLengthCm)), 6.0f);
  const float sx = cx * f * kCmPerPoint, sy = cy * f * kCmPerPoint;
  int left = trunc(w.xOffsetCm * cx);
  int right = trunc((w.xOffsetCm + w.xLengthCm) * cx);
  int top = trunc(height - (w.yOffsetCm + w.yLengthCm) * cy);
  int bottom = trunc(height - w.yOffsetCm * cy);
  left += trunc(-2.925f * sx);
  bottom += trunc(1.8f * sy);
  top += w.zVar != 0 ? -trunc(sy) : trunc(-0.8f * sy);
  // The bar takes 0.7 cm or 6 % of the window length, whichever is larger: 0.7 cm at 10 cm, 1.2 cm
  // at 20 cm. The length must not be 0.
  if (w.zVar != 0 && w.plotMode != 4 && w.drawColorBar)
    right += trunc(std::max(0.7f / w.xLengthCm, 0.06f) * w.xLengthCm * cx + 3.0f * sx);
  else
    right += trunc(1.25f * sx);
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect mapPixelRect(const MapSettings& m) {
  const float cx = VX.pixPerPage, cy = VY.pixPerPage;
  const float height = static_cast<float>(VY.pixExtent);
  const float f = static_cast<float>(DfltFontSize(m.xLengthCm, m.yLengthCm));
  const float sx = cx * f * kCmPerPoint, sy = cy * f * kCmPerPoint;
  const int left = trunc(m.xOffsetCm * cx - 3.1f * sx);
  const int top = trunc(height - (m.yOffsetCm + m.yLengthCm) * cy - 1.7f * sy);
  int right = trunc((m.xOffsetCm + m.xLengthCm) * cx + 1.7f * sx);
  const int bottom = trunc(height - m.yOffsetCm * cy + 2.25f * sy);
  // With a colour bar the right edge is computed anew, not added to the one above.
  if ((m.layerCount[1] != 0 || m.layerCount[5] != 0) && m.drawColorBar)
    right = trunc((m.xOffsetCm + 1.05f * m.xLengthCm) * cx + 3.8f * sx);
  const QRect canvas(0, 0, VX.pixExtent, VY.pixExtent);
  return QRect(QPoint(left, top), QPoint(right, bottom)).intersected(canvas);
}

}  // namespace qel
