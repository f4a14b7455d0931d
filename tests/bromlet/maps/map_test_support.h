#pragma once
// Small helpers of the map tests: layer files written record by record in
// either byte order, and a map window set up as a host sets one up.
#include <cstdint>
#include <string>
#include <vector>

#include "bromlet/map_frame.h"

namespace qel::test {

struct LayerRecord {
  int32_t n = 0;
  int32_t m = 0;
  std::vector<float> points;  // lon, lat pairs (n of them unless a test wants otherwise)
};

// The bytes of a layer file holding the records.
std::string layerBytes(const std::vector<LayerRecord>& records, bool bigEndian = false);
// A closed polygon record (m = n) through the corners, first corner repeated.
LayerRecord closedRecord(std::vector<float> lonLat, bool outline = true);

// The installation file data/<relative> of the source tree.
std::string installFile(const std::string& relative);

// Sets up the projection for a domain and the user system of a map window
// on the back buffer (hdcMem) as a host draws a map: the map fitted into
// the available page rectangle. Returns the eight values of the window.
bromlet::MapWindow setUpMap(int type, float lonMin, float lonMax, float latMin, float latMax, float centreLon,
                            float centreLat, float availWidth, float availLeft, float availHeight,
                            float availTop);

// Back-buffer pixel of a geographic position in the current map window.
struct Pixel {
  int x = 0, y = 0;
};
Pixel mapPixel(float lon, float lat);

}  // namespace qel::test
