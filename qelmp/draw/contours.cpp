// The canvas's entry points of the contour drawing over the canvas device.
#include "qelmp/draw/contours.h"

#include "bromlet/drawing/contours.h"
#include "qelmp/draw/canvas_device.h"

namespace qel {

namespace {

// Paths are labelled per started this many points.
constexpr int kLabelGroupPoints = 250;

}  // namespace

void CToutpth(QPainter* p, PostScriptStream* ps, const bromlet::TracedPath& piece, float value) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::CToutpth(*dev, piece, value, 0);
}

void CToutlbl(QPainter* p, PostScriptStream* ps, const std::vector<ContourLabel>& labels) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::CToutlbl(*dev, labels.data(), static_cast<int>(labels.size()));
}

void ContourField(QPainter* p, PostScriptStream* ps, const float* field, const float* x, int nx, const float* y, int ny,
                  const ContourLevelDef* levels, int nLevels) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::ContourField(*dev, field, x, nx, y, ny, levels, nLevels, kLabelGroupPoints, 0, {});
}

}  // namespace qel
