/*
 * Turns stored station positions into canvas pixels in two steps, mapUserPoint for the projection
 * and mapPixel for the scaling, so the map's domain, projected ranges and pixel scales must be set
 * up beforehand.
 */
#include "qelmp/views/geometry/map_pixel.h"

#include <QPoint>

#include "bromlet/projection.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/views/model/map_settings.h"

namespace qel {

MapUserPoint mapUserPoint(const MapSettings& m, float lon, float lat) {
  MapUserPoint p{intoLongitudeDomain(lon, m.lonMin, m.lonMax), lat};
  // Project overwrites both coordinates in place, so the longitude must already lie in the map's
  // domain here.
  bromlet::Project(&p.x, &p.y);
  return p;
}

QPoint mapPixel(const MapSettings& m, float lon, float lat) {
  const MapUserPoint p = mapUserPoint(m, lon, lat);
  return {static_cast<int>((p.x - m.projXMin) * m.xPixPerUser + static_cast<float>(m.pixelBox[0])),
          static_cast<int>((p.y - m.projYMin) * m.yPixPerUser + static_cast<float>(m.pixelBox[3]))};
}

}  // namespace qel
