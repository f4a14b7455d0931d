#pragma once
// Where the station map puts a position: its projection in the map's user
// system, as the last map pass left both.
#include <QPoint>

#include "bromlet/projection.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"

namespace qel::test {

inline QPoint mapPixel(float lon, float lat) {
  const MapSettings& m = viewModel().map;
  if (m.lonMin < 0.0f && lon > m.lonMax) lon -= 360.0f;
  bromlet::Project(&lon, &lat);
  return {static_cast<int>((lon - m.projXMin) * m.xPixPerUser + static_cast<float>(m.pixelBox[0])),
          static_cast<int>((lat - m.projYMin) * m.yPixPerUser + static_cast<float>(m.pixelBox[3]))};
}

}  // namespace qel::test
