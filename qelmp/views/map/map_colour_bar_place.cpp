#include "qelmp/views/map/map_colour_bar_place.h"

#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cmath>

#include "bromlet/contour_label_layout.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"
#include "qelmp/views/layout/window_rects.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

// The canvas pixels the bar covers, its labels included: the map's x in
// user units and its y range in cm placed as the map's settings say.
QRect barPixels(const MapSettings& m, const MapColourBarPlace& place, const std::vector<std::string>& labels,
                float size) {
  double width = 0, height = 0;
  for (const std::string& label : labels) {
    const bromlet::TextExtent extent = layoutTextExtent(label.c_str(), size);
    width = std::max(width, extent.width);
    height = std::max(height, extent.height);
  }
  const auto xPixel = [&](float u) {
    return (m.xOffsetCm + (u - m.projXMin) / (m.projXMax - m.projXMin) * m.xLengthCm) * VX.pixPerPage;
  };
  const float gap = 0.075f * (place.x2 - place.x1);
  const double edge = xPixel(place.x1), labelAnchor = xPixel(place.x2 + gap);
  const double labelEnd = place.lorg == 8 ? labelAnchor + width : labelAnchor - width;
  const double top = VY.pixExtent - (m.yOffsetCm + m.yLengthCm) * VY.pixPerPage - height / 2;
  const double bottom = VY.pixExtent - m.yOffsetCm * VY.pixPerPage + height / 2;
  return QRect(QPoint(static_cast<int>(std::floor(std::min(edge, labelEnd))), static_cast<int>(std::floor(top))),
               QPoint(static_cast<int>(std::ceil(std::max(edge, labelEnd))), static_cast<int>(std::ceil(bottom))));
}

// Whether a window of the view mode, in the place its layout gives it,
// has its frame, ticks or titles within pixels.
bool coversAWindow(const ViewModel& model, int viewMode, const QRect& pixels) {
  if (viewMode < kViewStation || viewMode > kViewSection) return false;
  for (int n = 1; n <= model.windowCounts[viewMode]; ++n) {
    WindowSettings w = model.window(viewMode, n);
    if (!w.valid) continue;
    w.xLengthCm = w.templateXLengthCm;
    w.xOffsetCm = w.templateXOffsetCm;
    w.yLengthCm = w.templateYLengthCm;
    w.yOffsetCm = w.templateYOffsetCm;
    if (windowPixelRect(w).intersects(pixels)) return true;
  }
  return false;
}

}  // namespace

MapColourBarPlace placeMapColourBar(const ViewModel& model, int viewMode, const std::vector<std::string>& labels,
                                    float size) {
  const MapSettings& m = model.map;
  const float dx = std::max(0.35f / m.xLengthCm, 0.03f) * (m.projXMax - m.projXMin);
  const MapColourBarPlace right{m.projXMax + dx, m.projXMax + 2.0f * dx, 8};
  if (!coversAWindow(model, viewMode, barPixels(m, right, labels, size))) return right;
  // Half a box's width in from the frame, the labels on the map's side.
  return {m.projXMax - 0.5f * dx, m.projXMax - 1.5f * dx, 7};
}

}  // namespace qel
