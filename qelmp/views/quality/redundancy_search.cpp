#include "qelmp/views/quality/redundancy_search.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace qel {
namespace {

constexpr double kMinDayTolerance = 0.01;
constexpr double kMinDegreeTolerance = 1.0e-8;

// A cell number, held inside the range of the key.
int64_t redundancyCellNumber(double scaled) {
  constexpr double kLimit = 4.0e18;
  return static_cast<int64_t>(std::floor(std::clamp(scaled, -kLimit, kLimit)));
}

// Longitude in 0..360.
double wrappedRedundancyLongitude(double lon) {
  const double wrapped = std::fmod(lon, 360.0);
  return wrapped < 0.0 ? wrapped + 360.0 : wrapped;
}

struct RedundancyCellKey {
  int64_t lon = 0;
  int64_t lat = 0;
  int64_t day = 0;
  bool operator==(const RedundancyCellKey& o) const { return lon == o.lon && lat == o.lat && day == o.day; }
};

struct RedundancyCellHash {
  size_t operator()(const RedundancyCellKey& k) const {
    uint64_t h = static_cast<uint64_t>(k.lon) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(k.lat) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k.day) + 0x85EBCA77C2B2AE63ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};

// Cells at least two tolerances wide on every axis: two redundant stations
// lie in the same or in neighbouring cells. Longitude cells divide the
// globe evenly, so that the last cell neighbours the first.
class RedundancyGrid {
 public:
  RedundancyGrid(const std::vector<StationPlace>& places, const RedundancyTest& test)
      : lonCells_(std::max<int64_t>(1, static_cast<int64_t>(std::floor(360.0 * test.lonScale() / 2.0)))),
        lonCellWidth_(360.0 / static_cast<double>(lonCells_)),
        latScale_(test.latScale() / 2.0),
        dayScale_(test.dayScale() / 2.0) {
    index_.reserve(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
      if (!isUsablePlace(places[i])) continue;
      auto [it, added] = index_.try_emplace(keyOf(places[i]), static_cast<int>(cells_.size()));
      if (added) cells_.emplace_back();
      cells_[static_cast<size_t>(it->second)].push_back(static_cast<int>(i));
    }
  }

  // Calls visit(cell) for the cell of place and each neighbouring cell that
  // can hold a station less than a tolerance away, once each: on every axis
  // only the neighbour on the side of the half the place lies in.
  template <typename Visit>
  void forNeighbourCells(const StationPlace& place, Visit visit) {
    const RedundancyCellKey centre = keyOf(place);
    RedundancyAxisSides lon = sidesOf(wrappedRedundancyLongitude(place.lon) / lonCellWidth_, centre.lon);
    const RedundancyAxisSides lat = sidesOf(place.lat * latScale_, centre.lat);
    const RedundancyAxisSides day = sidesOf(place.day * dayScale_, centre.day);
    for (int a = 0; a < lon.count; ++a)
      lon.offsets[a] = ((centre.lon + lon.offsets[a]) % lonCells_ + lonCells_) % lonCells_;
    // With one or two cells round the globe a neighbour may be the cell itself or come twice.
    int lonCount = 1;
    for (int a = 1; a < lon.count; ++a)
      if (std::find(lon.offsets, lon.offsets + lonCount, lon.offsets[a]) == lon.offsets + lonCount)
        lon.offsets[lonCount++] = lon.offsets[a];
    for (int a = 0; a < lonCount; ++a)
      for (int b = 0; b < lat.count; ++b)
        for (int d = 0; d < day.count; ++d) {
          const auto found =
              index_.find(RedundancyCellKey{lon.offsets[a], centre.lat + lat.offsets[b], centre.day + day.offsets[d]});
          if (found != index_.end()) visit(cells_[static_cast<size_t>(found->second)]);
        }
  }

 private:
  // The cell offsets to search on one axis: the cell itself and the
  // neighbour on the near side, both neighbours when the place lies so close
  // to the middle that rounding could decide.
  struct RedundancyAxisSides {
    int64_t offsets[3] = {0, 0, 0};
    int count = 1;
  };
  static RedundancyAxisSides sidesOf(double position, int64_t cell) {
    constexpr double kMiddleMargin = 1.0e-6;
    const double frac = std::clamp(position - static_cast<double>(cell), 0.0, 1.0);
    RedundancyAxisSides sides;
    if (frac < 0.5 + kMiddleMargin) sides.offsets[sides.count++] = -1;
    if (frac > 0.5 - kMiddleMargin) sides.offsets[sides.count++] = 1;
    return sides;
  }

  RedundancyCellKey keyOf(const StationPlace& p) const {
    const int64_t lon =
        std::min(lonCells_ - 1, redundancyCellNumber(wrappedRedundancyLongitude(p.lon) / lonCellWidth_));
    return {lon, redundancyCellNumber(p.lat * latScale_), redundancyCellNumber(p.day * dayScale_)};
  }

  int64_t lonCells_;
  double lonCellWidth_;
  double latScale_;
  double dayScale_;
  std::unordered_map<RedundancyCellKey, int, RedundancyCellHash> index_;
  std::vector<std::vector<int>> cells_;  // 0-based station indices, ascending
};

}  // namespace

bool isUsablePlace(const StationPlace& p) {
  return p.valid && std::isfinite(p.lon) && std::isfinite(p.lat) && std::isfinite(p.day);
}

RedundancyTest::RedundancyTest(const RedundancyTolerances& tolerances)
    : lonScale_(1.0 / std::max<double>(tolerances.lon, kMinDegreeTolerance)),
      latScale_(1.0 / std::max<double>(tolerances.lat, kMinDegreeTolerance)),
      dayScale_(1.0 / std::max<double>(tolerances.days, kMinDayTolerance)) {}

bool RedundancyTest::redundant(const StationPlace& a, const StationPlace& b) const {
  double dLon = std::fabs(wrappedRedundancyLongitude(a.lon) - wrappedRedundancyLongitude(b.lon));
  dLon = std::min(dLon, 360.0 - dLon);
  return dLon * lonScale_ < 1.0 && std::fabs(a.lat - b.lat) * latScale_ < 1.0 &&
         std::fabs(a.day - b.day) * dayScale_ < 1.0;
}

std::vector<RedundantGroup> findRedundantGroups(const std::vector<StationPlace>& places,
                                                const RedundancyTolerances& tolerances,
                                                const std::function<bool(int index)>& keepGoing) {
  const RedundancyTest test(tolerances);
  RedundancyGrid grid(places, test);
  std::vector<char> listed(places.size(), 0);
  std::vector<RedundantGroup> groups;
  for (int i = 0; i < static_cast<int>(places.size()); ++i) {
    if (!keepGoing(i)) break;
    if (listed[static_cast<size_t>(i)] || !isUsablePlace(places[static_cast<size_t>(i)])) continue;
    RedundantGroup group;
    grid.forNeighbourCells(places[static_cast<size_t>(i)], [&](std::vector<int>& cell) {
      // Earlier stations and listed ones are of no further use to any later station.
      std::erase_if(cell, [&](int j) { return j < i || listed[static_cast<size_t>(j)] != 0; });
      for (int j : cell)
        if (j > i && test.redundant(places[static_cast<size_t>(i)], places[static_cast<size_t>(j)]))
          group.duplicates.push_back(j + 1);
    });
    if (group.duplicates.empty()) continue;
    std::sort(group.duplicates.begin(), group.duplicates.end());
    for (int n : group.duplicates) listed[static_cast<size_t>(n - 1)] = 1;
    group.reference = i + 1;
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace qel
