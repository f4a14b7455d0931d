// The markers of the current station: a circle on the map, a cross at the
// current sample in every drawn data window.
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bromlet/constants.h"
#include "bromlet/projection.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/geometry/map_pixel.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/windows/station_values.h"
#include "qelmp/views/windows/surface_table.h"

namespace qel {
namespace {

// The four numbers are left, top, right and bottom. QRect built from two points includes both
// corners, so a box from 10 to 20 is 11 pixels wide and still contains 20.
QRect boxOf(const int32_t box[4]) { return QRect(QPoint(box[0], box[1]), QPoint(box[2], box[3])); }

}  // namespace

void StationMapView::placeMarkers() {
  CanvasMarkers& markers = host_.canvas().markers;
  markers.reset();
  const StationCursor& cursor = current_.cursor();
  // The cursor counts from 1. Without a valid or current station the markers stay as reset left
  // them, so none from an earlier station remains.
  if (selection_.validCount < 1 || cursor.index < 1) return;
  const ViewModel& model = model_;
  const MapSettings& m = model.map;
  const int mode = run_.viewMode();
  const RStation& station = current_.station();
  if (mode != kViewSurface || !dataWindowsShown_()) {
    const QPoint pixel = mapPixel(m, station.header.lon, station.header.lat);
    if (boxOf(m.pixelBox).contains(pixel)) {
      markers.x[0] = pixel.x();
      markers.y[0] = pixel.y();
    }
  }
  // Below station mode there are no data windows to mark, so the circle in slot 0 is all.
  if (mode < kViewStation) return;
  // The section distance of the current station, from its picked-list entry.
  float distance = bromlet::xmiss;
  if (mode == kViewSection) {
    SelListEntry entry;
    PickedStations& picked = current_.picked();
    // The first picked entry that refers to the current station wins. Without one the distance
    // stays missing, and windows with variable 0 on an axis get no cross.
    for (int k = 1; k <= picked.count(); ++k)
      if (picked.read(k, entry) && entry.listPosition == cursor.index) {
        distance = entry.position;
        break;
      }
  }
  if (mode == kViewSurface &&
      (!model.isoSurfaces.valid || SurfaceTableRow::rows(selection_, variables_, model.isoSurfaces) == 0))
    return;
  const int sample = cursor.sample;
  const int limit = selection_.criteria.qualityLimit;
  // A surface row is counted from 0 but the cursor from 1, hence the minus one. Outside surface
  // mode variable 0 is no stored variable: it is the distance in section mode and missing
  // elsewhere.
  const auto value = [&](int var) {
    if (mode == kViewSurface)
      return SurfaceTableRow(selection_, variables_, model.isoSurfaces, static_cast<size_t>(cursor.index - 1))
          .value(var);
    if (var == 0) return mode == kViewSection ? distance : bromlet::xmiss;
    return acceptedValue(station, var, sample, limit);
  };
  // Window n uses marker slot n.
  for (int n = 1; n <= model.windowCounts[mode]; ++n) {
    const WindowSettings& w = model.window(mode, n);
    if (w.redraw || !w.painted) continue;
    // The sign of a window variable is dropped here; its magnitude is the variable number.
    const float x = value(std::abs(w.xVar));
    const float y = value(std::abs(w.yVar));
    if (x == bromlet::xmiss || y == bromlet::xmiss) continue;
    const QRect box = boxOf(w.pixelBox);
    // Pixels count from the left edge for x and from the bottom edge for y. With xMin 10, 20
    // pixels per unit and a left edge at 100, x = 12.5 gives 150.
    QPoint pixel(static_cast<int>((x - w.xMin) * w.xPixPerUser + static_cast<float>(w.pixelBox[0])),
                 static_cast<int>((y - w.yMin) * w.yPixPerUser + static_cast<float>(w.pixelBox[3])));
    // A sample at an end of a range lies on the frame, and the automatic
    // ranges end at the data's extremes: the rounding of its pixel must not
    // put it outside.
    if (!box.contains(pixel)) {
      // A value really outside the ranges gets no cross; a value inside is moved onto the nearest
      // pixel of the box.
      if (!insideWindowRanges(w, x, y)) continue;
      pixel = {std::clamp(pixel.x(), box.left(), box.right()), std::clamp(pixel.y(), box.top(), box.bottom())};
    }
    markers.x[n] = pixel.x();
    markers.y[n] = pixel.y();
    markers.box[n] = box;
  }
}

}  // namespace qel
