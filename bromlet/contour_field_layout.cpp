// A whole field's contours traced in the plane of the current user system,
// labelled and cut round their labels.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/contour.h"
#include "bromlet/contour_label_layout.h"
#include "bromlet/contour_line_gaps.h"
#include "bromlet/contour_output.h"
#include "bromlet/contour_plane.h"
#include "bromlet/lifecycle.h"

namespace bromlet {

namespace {

// The path in the point buffers, its pixels as the plane's points.
TracedPath pathInBuffers(int level) {
  // Copies the path out of the point buffers, so that it no longer depends on them. Point i has
  // its user coordinates at user[2 * i] and its pixel at plane[i]; cutting a path later relies on
  // this shared order.
  TracedPath path;
  path.level = level;
  path.user.assign(Vfp, Vfp + 2 * nVp);
  path.plane.resize(static_cast<size_t>(nVp));
  for (int i = 0; i < nVp; ++i)
    path.plane[static_cast<size_t>(i)] = {static_cast<double>(Vip[2 * i]), static_cast<double>(Vip[2 * i + 1])};
  return path;
}

// The two pixel ends of an axis may come in either order. Sorting them gives left <= right and top
// <= bottom, which the layout's spacing and frame tests need.
PlaneRect viewportPlane() {
  const auto edge = [](int32_t pixel) { return static_cast<double>(pixel); };
  return {edge(std::min(VX.pix0, VX.pix1)), edge(std::min(VY.pix0, VY.pix1)), edge(std::max(VX.pix0, VX.pix1)),
          edge(std::max(VY.pix0, VY.pix1))};
}

}  // namespace

ContourDrawing CTlayOutField(const float* field, const float* x, int nx, const float* y, int ny,
                             const ContourLevel* levels, int n, int groupPoints, const LabelMeasure& measure,
                             const std::function<void(int)>& beforeLevel) {
  std::vector<TracedPath> paths;
  // With a null array or no levels nothing is traced and the drawing comes back empty.
  for (int k = 0; k < n && levels && field && x && y; ++k) {
    if (beforeLevel) beforeLevel(k);
    CTtrace(field, x, nx, y, ny, levels[k].level, [&] { paths.push_back(pathInBuffers(k)); });
  }
  ContourDrawing drawing;
  // Labels wait until all levels are traced, since a box is tested against the lines of every
  // path.
  const std::vector<PlacedLabel> placed = CTlayOutLabels(paths, levels, viewportPlane(), groupPoints, measure);
  // Holds a reference to placed, which must stay unchanged while the paths are cut.
  const LabelGaps gaps(placed);
  for (const TracedPath& path : paths) {
    std::vector<TracedPath> pieces = gaps.visiblePieces(path);
    std::move(pieces.begin(), pieces.end(), std::back_inserter(drawing.pieces));
  }
  for (const PlacedLabel& p : placed) drawing.labels.push_back(p.label);
  return drawing;
}

}  // namespace bromlet
