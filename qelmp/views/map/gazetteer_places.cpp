// The gazetteer's places on the maps the canvas shows: the station map
// where it is drawn, and in the SURFACE mode each map-type window in its own
// placement. The station map's coordinates mean nothing where it is not
// drawn, so no mark lands between or across the windows that took its place.
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "bromlet/gazetteer.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/gazetteer_marks.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/view_host.h"

namespace qel {
namespace {

// The marks of every map, kept for the hover popup as one list.
struct AllMarks {
  std::vector<uint16_t> x, y;
  std::vector<int32_t> feature;
  // A mark wholly under `hidden` names nothing: the pointer there rests on what hides it.
  void add(const bromlet::Gazetteer& gz, const QRect& hidden = {}) {
    const int side = gz.markerPixels + 1;
    for (size_t k = 0; k < gz.markX.size(); ++k) {
      if (hidden.contains(QRect(gz.markX[k] - side / 2, gz.markY[k] - side / 2, side, side))) continue;
      x.push_back(gz.markX[k]);
      y.push_back(gz.markY[k]);
      feature.push_back(gz.markFeature[k]);
    }
  }
  int giveTo(bromlet::Gazetteer& gz) {
    gz.markX = std::move(x);
    gz.markY = std::move(y);
    gz.markFeature = std::move(feature);
    gz.markCount = static_cast<int32_t>(gz.markX.size());
    return gz.markCount;
  }
};

}  // namespace

bool StationMapView::mapOnCanvas() const {
  return run_.viewMode() < kViewSurface || selection_.validCount < 1 || !dataWindowsShown_();
}

int StationMapView::markGazetteerFeatures(QPainter* p) {
  const MapSettings& m = model_.map;
  bromlet::Gazetteer& gazetteer = currentGazetteer();
  applyGazetteerSettings(model_.gazetteer, gazetteer);
  AllMarks marks;
  if (mapOnCanvas()) {
    useMapUserSystem(p);
    // The marks leave the colour bar's label boxes over the map readable.
    gazetteerHidden_ = mapColourBarOverMap(mapContext());
    p->save();
    if (!gazetteerHidden_.isEmpty()) p->setClipRegion(QRegion(p->window()).subtracted(QRegion(gazetteerHidden_)));
    GazetteerMarkFeatures(p, &gazetteer, m.lonMin, m.lonMax, m.latMin, m.latMax);
    p->restore();
    marks.add(gazetteer, gazetteerHidden_);
  } else {
    const int mode = run_.viewMode();
    for (int n = 1; n <= model_.windowCounts[mode]; ++n) {
      const WindowSettings& w = model_.window(mode, n);
      if (!w.valid || w.painted != 1 || !isMapWindow(model_, mode, n)) continue;
      const WindowParams place = getWindowParams(model_, mode, n, false);
      UsrSys(p, place.xMin, place.xMax, place.xLength, place.xOffset, place.yMin, place.yMax, place.yLength,
             place.yOffset);
      ClipVWP(p, 1);
      GazetteerMarkFeatures(p, &gazetteer, m.lonMin, m.lonMax, m.latMin, m.latMax);
      marks.add(gazetteer);
    }
    ClipVWP(p, 0);
  }
  return marks.giveTo(gazetteer);
}

}  // namespace qel
