#pragma once
// Where a stored station position lies on the station map.
#include <QPoint>

namespace qel {

struct MapSettings;

// A stored position (longitude 0..360) in the map's projected user
// coordinates: the longitude brought into the map's domain, then projected
// with the current projection.
struct MapUserPoint {
  float x = 0.0f;
  float y = 0.0f;
};
MapUserPoint mapUserPoint(const MapSettings& m, float lon, float lat);

// Its canvas pixel, scaled into the map's pixel box.
QPoint mapPixel(const MapSettings& m, float lon, float lat);

}  // namespace qel
