/*
 * Collects the stations that lie in the bands along a section's spine and gives each a coordinate
 * by which they can be ordered. findSectionStations reads the valid-station list once, then walks
 * the spine segment by segment, testing list positions against the band and reading the header
 * only of stations inside it. The distance covered by earlier segments is carried along, so
 * coordinates continue from one segment to the next. Sorting is a separate step for the caller.
 */
#include "qelmp/views/sections/section_stations.h"

#include <algorithm>

#include "bromlet/geometry.h"
#include "bromlet/projection.h"
#include "bromlet/statistics.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_settings.h"

namespace qel {
namespace {

// The band of the segment from point i to i + 1 as a closed polygon in
// longitude and latitude: right, right, left, left and right again.
struct BandPolygon {
  float lon[5], lat[5];
  BandPolygon(const SectionPoint& a, const SectionPoint& b)
      : lon{a.rightLon, b.rightLon, b.leftLon, a.leftLon, a.rightLon},
        lat{a.rightLat, b.rightLat, b.leftLat, a.leftLat, a.rightLat} {}
  bool contains(float x, float y) const { return bromlet::MyPtInPolygon(lon, lat, 5, x, y) != 0; }
};

// Where along the section a station lies.
class SectionCoordinate {
 public:
  // The scales turn projected units into centimetres on the map, so 20 cm over 40 units gives 0.5.
  // The projected ranges must not be empty, as they are divisors.
  SectionCoordinate(const SectionDefinition& s, const MapSettings& m)
      : kind_(s.coordinateKind),
        sx_(m.xLengthCm / (m.projXMax - m.projXMin)),
        sy_(m.yLengthCm / (m.projYMax - m.projYMin)) {}

  // The segment from a to b starts at the distance before along the spine.
  void startSegment(const SectionPoint& a, const SectionPoint& b, double before) {
    // The start point is also kept unprojected, because the distance in of() is measured between
    // longitudes and latitudes.
    a_ = a;
    x1_ = a.lon, y1_ = a.lat, x2_ = b.lon, y2_ = b.lat;
    bromlet::Project(&x1_, &y1_);
    bromlet::Project(&x2_, &y2_);
    before_ = before;
  }

  // For kinds 1 and 2 the coordinate is the position itself and the segment plays no part.
  // Otherwise the station is projected onto the segment's line, and the distance from the
  // segment's start to that foot is added to the distance before it: 300 before and 45 along give
  // 345.
  float of(float lon, float lat) const {
    if (kind_ == 1) return lon;
    if (kind_ == 2) return lat;
    float px = lon, py = lat, fx = 0.0f, fy = 0.0f;
    bromlet::Project(&px, &py);
    bromlet::ProjectOntoLine(x1_, y1_, x2_, y2_, sx_, sy_, px, py, &fx, &fy);
    bromlet::UnProject(&fx, &fy);
    return static_cast<float>(before_ + bromlet::calDistance(a_.lon, a_.lat, fx, fy));
  }

 private:
  int kind_;
  float sx_, sy_;
  SectionPoint a_;
  float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  double before_ = 0.0;
};

// An entry that cannot be read gets station 0 and keeps its slot, so index k still matches list
// number k + 1; the search skips it.
std::vector<StationListEntry> readValidList(RCollection& c) {
  std::vector<StationListEntry> list(static_cast<size_t>(std::max(c.selection.validCount, 0)));
  for (size_t k = 0; k < list.size(); ++k)
    if (!c.readValidStation(static_cast<int>(k) + 1, list[k])) list[k].station = 0;
  return list;
}

}  // namespace

SectionStations findSectionStations(RCollection& c, const SectionDefinition& s, const MapSettings& m) {
  SectionStations found;
  found.entries.reserve(2000);
  const std::vector<StationListEntry> valid = readValidList(c);
  const int n = std::min(s.pointCount, kSectionPoints);
  SectionCoordinate coordinate(s, m);
  StationHeader h;
  int16_t counts[kStationVarSlots] = {};
  StationHeaderScan headers(c);
  double along = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const SectionPoint &a = s.points[i], &b = s.points[i + 1];
    const BandPolygon band(a, b);
    coordinate.startSegment(a, b, along);
    for (size_t k = 0; k < valid.size(); ++k) {
      const StationListEntry& e = valid[k];
      // The cheap band test comes before the header read, so headers are fetched only for stations
      // inside the band.
      if (e.station < 1 || !band.contains(e.lon, e.lat)) continue;
      if (headers.read(e.station, h, counts) != 0) continue;
      const float lon = intoLongitudeDomain(h.lon, m.lonMin, m.lonMax);
      const float x = coordinate.of(lon, h.lat);
      // Stores the one-based place in the valid list, and as bottom depth the larger of the two
      // header depths: 0 and 1200 give 1200.
      found.entries.push_back({static_cast<int32_t>(k) + 1, e.station, x, std::max(h.bottomDepth, h.deepestDepth)});
      found.sampleCount += counts[1];
      found.coordinateMin = std::min(found.coordinateMin, x);
      found.coordinateMax = std::max(found.coordinateMax, x);
    }
    // Added after the segment's stations are done, and also when it had none, so that with lengths
    // 100 and 80 the second segment starts at 100 and a third at 180.
    along += bromlet::calDistance(a.lon, a.lat, b.lon, b.lat);
  }
  return found;
}

// Sorts an index over the positions and then rebuilds the list from it, so each entry moves as a
// whole.
void sortSectionStations(std::vector<SelListEntry>& entries) {
  const int n = static_cast<int>(entries.size());
  if (n < 2) return;
  std::vector<float> keys(entries.size());
  std::vector<int> order(entries.size());
  for (size_t k = 0; k < entries.size(); ++k) keys[k] = entries[k].position;
  bromlet::indexx(n, keys.data(), order.data());
  std::vector<SelListEntry> sorted;
  sorted.reserve(entries.size());
  for (int k : order) sorted.push_back(entries[static_cast<size_t>(k)]);
  entries.swap(sorted);
}

}  // namespace qel
