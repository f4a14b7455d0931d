/*
 * Builds layer file bytes in a chosen byte order, and sets up the projection and user system that
 * turn geographic positions into back-buffer pixels. setUpMap has to run before mapPixel, which
 * takes no window and converts through the shared VX and VY axes.
 */
#include "tests/bromlet/maps/map_test_support.h"

#include <cstring>
#include <utility>

#include "bromlet/axis_system.h"
#include "bromlet/byteorder.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "bromlet/projection.h"
#include "tests/support/test_paths.h"

namespace qel::test {

using namespace bromlet;

std::string layerBytes(const std::vector<LayerRecord>& records, bool bigEndian) {
  const ByteOrder order = bigEndian ? ByteOrder::Big : ByteOrder::Little;
  std::string bytes;
  for (const LayerRecord& r : records) {
    // Two 4-byte counts, then 4 bytes per float: three points give 8 + 4 * 6 = 32 bytes. n is
    // written as given, so it can disagree with the points.
    std::string block(8 + 4 * r.points.size(), '\0');
    RecordWriter w(block.data(), block.size(), order);
    w.i32(0, r.n);
    w.i32(4, r.m);
    for (size_t i = 0; i < r.points.size(); ++i) w.f32(8 + 4 * i, r.points[i]);
    bytes += block;
  }
  return bytes;
}

// Needs at least one lon, lat pair. Three corners become four points, so n is 4 and m is 4 or 0.
LayerRecord closedRecord(std::vector<float> lonLat, bool outline) {
  lonLat.push_back(lonLat[0]);
  lonLat.push_back(lonLat[1]);
  const int32_t n = static_cast<int32_t>(lonLat.size() / 2);
  return LayerRecord{n, outline ? n : 0, std::move(lonLat)};
}

std::string installFile(const std::string& relative) { return sourceDir() + "/data/" + relative; }

MapWindow setUpMap(int type, float lonMin, float lonMax, float latMin, float latMax, float centreLon,
                   float centreLat, float availWidth, float availLeft, float availHeight, float availTop) {
  MapWindow w;
  adjustMapLayout(&w.xMin, &w.xMax, &w.xLength, &w.xOffset, &w.yMin, &w.yMax, &w.yLength, &w.yOffset, &lonMin,
                  &lonMax, &centreLon, &latMin, &latMax, &centreLat, type, availWidth, availLeft, availHeight,
                  availTop);
  UsrSys(hdcMem, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset);
  return w;
}

Pixel mapPixel(float lon, float lat) {
  // Project overwrites both arguments, so from here they hold plot coordinates, not degrees.
  Project(&lon, &lat);
  return Pixel{VX.pixel(lon), VY.pixel(lat)};
}

}  // namespace qel::test
