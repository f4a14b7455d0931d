#pragma once
// Whether the screen shows the gazetteer's places where they lie, judged
// from the gazetteer file read here (its single-point features, the deeps)
// and the maps' ranges and pixel boxes: each place inside a map the canvas
// shows (the station map, or in the SURFACE mode each map-type window)
// carries a mark of the marker colour, and no pixel of that colour lies
// outside those maps.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QWidget>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/projection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/views.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/info/rpopupwin.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"

namespace qel::test {

struct GazetteerPlace {
  std::string name;
  float lon = 0, lat = 0;
};

// The fields of each feature line of a gazetteer file ("name;type;n;lon;lat;...").
inline std::vector<std::vector<std::string>> gazetteerFeatureFields(const std::string& path) {
  std::vector<std::vector<std::string>> features;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '%') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ';');) fields.push_back(field);
    features.push_back(std::move(fields));
  }
  return features;
}

// The features of one point in a gazetteer file.
inline std::vector<GazetteerPlace> singlePointPlaces(const std::string& path) {
  std::vector<GazetteerPlace> places;
  for (const std::vector<std::string>& fields : gazetteerFeatureFields(path))
    if (fields.size() == 5 && fields[2] == "1") places.push_back({fields[0], std::stof(fields[3]), std::stof(fields[4])});
  return places;
}

// Every point of every feature in a gazetteer file, each under its feature's name.
inline std::vector<GazetteerPlace> featurePoints(const std::string& path) {
  std::vector<GazetteerPlace> points;
  for (const std::vector<std::string>& fields : gazetteerFeatureFields(path))
    for (size_t k = 3; k + 1 < fields.size(); k += 2)
      points.push_back({fields[0], std::stof(fields[k]), std::stof(fields[k + 1])});
  return points;
}

// A map the canvas shows: its pixel box, and where it shows a position.
struct ShownMap {
  std::string name;
  QRect box;
  std::function<std::optional<QPoint>(float, float)> pixelOf;
};

inline QRect boxRect(const int* box) { return QRect(QPoint(box[0], box[1]), QPoint(box[2], box[3])); }

// The station map where the canvas shows it, else the drawn map-type
// windows of the SURFACE mode.
inline std::vector<ShownMap> shownMaps(const RAppWindow& window) {
  std::vector<ShownMap> maps;
  const ViewModel& model = viewModel();
  const int mode = window.session().runStatus.viewMode();
  if (model.map.painted == 1) {
    const QRect box = boxRect(model.map.pixelBox);
    maps.push_back({"the station map", box, [box](float lon, float lat) -> std::optional<QPoint> {
                      const QPoint p = mapPositionPixel(lon, lat);
                      if (!box.contains(p)) return std::nullopt;
                      return p;
                    }});
  }
  if (mode != kViewSurface) return maps;
  for (int n = 1; n <= model.windowCounts[mode]; ++n) {
    const WindowSettings& w = model.window(mode, n);
    if (!w.valid || w.painted != 1 || !onProjectedPosition(w)) continue;
    maps.push_back({"window " + std::to_string(n), boxRect(w.pixelBox),
                    [&w](float lon, float lat) { return positionInWindow(lon, lat, w); }});
  }
  return maps;
}

// The part of the canvas the open popup window hides (canvas pixels).
inline QRect popupCover(const RAppWindow& window) {
  const QWidget* popup = window.popupWin();
  if (!popup || !popup->isVisible()) return {};
  return {window.canvas()->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->size()};
}

// The station map's colour bar where it stands over the map: its boxes
// and labels hide the places under them.
inline QRect colourBarOverStationMap(RAppWindow& window) {
  const ViewModel& model = window.views().model();
  const int mode = window.session().runStatus.viewMode();
  if (mode == kViewSurface || !model.map.drawColorBar || model.map.painted != 1) return {};
  const bromlet::AxisSystem vx = VX, vy = VY;
  const float size = mCGS.dfltFontSize;
  setWindowCoordinates(model, mode, 0);
  mCGS.dfltFontSize = static_cast<float>(DfltFontSize(model.map.xLengthCm, model.map.yLengthCm));
  const QRect bar = mapColourBarOverMap(window.views().stationMap().mapContext());
  VX = vx;
  VY = vy;
  mCGS.dfltFontSize = size;
  return bar;
}

// What the screen shows wrong of the places, as text; empty when every
// place inside a shown map (and not under the popup window a resting
// pointer opened, nor under the map's colour bar) is marked and no mark
// lies elsewhere, and (with onAMap) some place lies on a shown map.
inline std::string gazetteerFaults(RAppWindow& window, const QImage& screen, const std::vector<GazetteerPlace>& places,
                                   QRgb colour, bool onAMap) {
  const std::vector<ShownMap> maps = shownMaps(window);
  const QRect hidden = popupCover(window);
  const QRect bar = colourBarOverStationMap(window);
  std::string faults;
  int onMaps = 0, unmarked = 0;
  // Where a projection turns the globe, a place may project onto a map
  // from its far side: places are judged on the plain longitude-latitude
  // map only, stray marks on every map.
  if (bromlet::proj.type == bromlet::kProjDefault)
    for (const ShownMap& map : maps)
      for (const GazetteerPlace& place : places)
        if (const std::optional<QPoint> p = map.pixelOf(place.lon, place.lat)) {
          ++onMaps;
          // The first few places without a mark are named, the others counted.
          if (!hidden.adjusted(-2, -2, 2, 2).contains(*p) && !bar.adjusted(-2, -2, 2, 2).contains(*p) &&
              !colourNear(screen, *p, colour, 2) && ++unmarked <= 3)
            faults += place.name + " unmarked on " + map.name + " at (" + std::to_string(p->x()) + ", " +
                      std::to_string(p->y()) + "); ";
        }
  if (unmarked > 3) faults += "and " + std::to_string(unmarked - 3) + " more unmarked; ";
  // A named feature is drawn in the highlight colour over its mark.
  if (unmarked > 0 && window.popupWin() && window.popupWin()->kind() == kPopupGazetteer)
    faults += "a gazetteer popup names " + window.popupWin()->text() + "; ";
  if (onAMap && onMaps == 0) faults += "no place lies on a shown map; ";
  int astray = 0;
  QPoint first;
  const int width = screen.width(), height = screen.height();
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
    for (const QRgb* at = nextOfColour(line, line + width, colour); at != line + width;
         at = nextOfColour(at + 1, line + width, colour)) {
      const int x = static_cast<int>(at - line);
      bool onMap = false;
      for (const ShownMap& map : maps) onMap = onMap || map.box.adjusted(-2, -2, 2, 2).contains(x, y);
      if (!onMap && astray++ == 0) first = QPoint(x, y);
    }
  }
  if (astray > 0)
    faults += std::to_string(astray) + " mark pixels off the maps, the first at (" + std::to_string(first.x()) + ", " +
              std::to_string(first.y()) + "); ";
  return faults;
}

// The same, judged on what the screen shows now.
inline std::string gazetteerFaults(RAppWindow& window, const std::vector<GazetteerPlace>& places, QRgb colour,
                                   bool onAMap = true) {
  return gazetteerFaults(window, screenPixels(window, window.canvas()->rect()), places, colour, onAMap);
}

}  // namespace qel::test
