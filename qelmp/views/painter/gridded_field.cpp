// The gridded field of a gridded data window, on the canvas or in PostScript:
// the window's points gridded, then shaded, contoured, erased and marked.
#include <QPainter>
#include <algorithm>

#include "bromlet/objective_analysis.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/colour_bar.h"
#include "qelmp/draw/contours.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/fields.h"
#include "qelmp/draw/map_frame.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/painter/data_window_painter.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/windows/gridding.h"

namespace qel {

void DataWindowPainter::drawGriddedField(QPainter* p, PostScriptStream* ps, bromlet::OASet& set, int index,
                                         WindowSettings& w, const GriddingProperties& grid,
                                         const ContourLevelDef* levels) {
  CollectionHost& host = collectionHost_;
  const int mode = run_.viewMode();
  const int n = index + 1;
  const float fontSize = static_cast<float>(DfltFontSize(VX.length, VY.length));
  const bool mapWindow = isMapWindow(model_, mode, n) != 0;
  int gridded = gridWindowData(set, w, host, run_);
  if (w.plotMode == 2) {
    if (!gridded) return;
    // Each pass drops outliers and grids again, since the field still carries the points just
    // removed. It ends as soon as none is removed, or after four passes, which makes five
    // griddings at most.
    for (int pass = 0; pass < 4 && grid.excludeOutliers && !run_.abortFlag(); ++pass) {
      if (bromlet::OARemoveOutliers(&set, grid.outlierLimit, w.xMin, w.xMax, w.yMin, w.yMax) == 0) break;
      gridded = gridWindowData(set, w, host, run_);
    }
  }
  // Leaving is still possible here because no PostScript group is open yet. Beyond gsave an abort
  // only skips drawing steps, so that grestore is always written.
  if (!gridded || run_.abortFlag()) return;
  // Drawn before the clip to the data area is set, which would otherwise apply to the bar as well.
  if (grid.colorShading && w.drawColorBar)
    DrawColorBar(p, ps, nullptr, fontSize, w.axisColor, VX.umin, VX.umax, VX.length, VY.umin, VY.umax, w.zMin, w.zMax,
                 w.colorStretchLow, w.colorStretchHigh);
  WindowParams place = getWindowParams(model_, mode, n, false);
  if (ps) {
    ps->write("\n%%PS-OBJECT: GriddedField begin\ngsave\n");
    // Only the page needs these offsets; place is a local copy, so the window's settings stay as
    // they are.
    place.xOffset += pageOrigin_.x;
    place.yOffset += pageOrigin_.y;
  }
  const MapSettings& m = model_.map;
  if (mapWindow)
    ClipMapWindow(p, ps, m.lonMin, m.lonMax, m.latMin, m.latMax, place.xMin, place.xMax, place.xLength, place.xOffset,
                  place.yMin, place.yMax, place.yLength, place.yOffset, 0);
  else if (p)
    ClipVWP(p, 1);
  else if (ps)
    ps->write("dousrclip\n");
  // Taken after the last gridding, which may have built the axes anew.
  const float* xs = set.xAxis.nodes.data();
  const float* ys = set.yAxis.nodes.data();
  const int nx = set.xAxis.nNodes, ny = set.yAxis.nNodes;
  if (grid.colorShading)
    ShadeField(p, ps, set.field.data(), set.spread.data(), nullptr, xs, nx, ys, ny, w.colorStretchLow,
               w.colorStretchHigh, w.zMin, w.zMax);
  // The clamp keeps the count within the level array: -1 becomes 0 and anything above
  // kMaxContourLevels is cut to it.
  if (grid.contourLines && !run_.abortFlag())
    ContourField(p, ps, set.field.data(), xs, nx, ys, ny, levels, std::clamp(grid.levelCount, 0, kMaxContourLevels));
  // Follows shading and contours so that it covers both where the error is too large; the data
  // marks come later and stay visible.
  if (grid.hideBadEstimates && !run_.abortFlag())
    EraseField(p, ps, set.relError.data(), grid.errorLimit, xs, nx, ys, ny, 30);
  if (grid.markDataPoints && !run_.abortFlag()) OAMarkDataPos(p, ps, &set, grid.markSize, grid.markColor, 1);
  if (ps) {
    ps->write("grestore\n%%PS-OBJECT: GriddedField end\n\n");
    ps->forgetState();
  }
  // Puts the plain window rectangle back in place of the map outline; in PostScript grestore has
  // done that.
  if (mapWindow && p) ClipVWP(p, 1);
}

}  // namespace qel
