/*
 * Finds groups of stations close in place and time by comparing each station with the later ones
 * in its own and neighbouring cells. RedundancyTest decides on a pair, while RedundancyCells
 * narrows the candidates and shrinks as the search goes on. The search therefore has to take the
 * stations in ascending order, since members dropped from a cell do not come back.
 */
#include "qelmp/views/quality/redundancy_search.h"

#include <algorithm>
#include <cmath>

#include "qelmp/views/quality/redundancy_cells.h"

namespace qel {
namespace {

constexpr double kMinDayTolerance = 0.01;
constexpr double kMinDegreeTolerance = 1.0e-8;

}  // namespace

double wrappedRedundancyLongitude(double lon) {
  if (lon >= 0.0 && lon < 360.0) return lon;
  // fmod keeps the sign, so -10 stays -10 and becomes 350 below, while 370 becomes 10. A tiny
  // negative longitude can round to 360 itself, which the pair test still finds next to 0.
  const double wrapped = std::fmod(lon, 360.0);
  return wrapped < 0.0 ? wrapped + 360.0 : wrapped;
}

bool isUsablePlace(const StationPlace& p) {
  return std::isfinite(p.lon) && std::isfinite(p.lat) && std::isfinite(p.day);
}

// The lower limits keep the divisions finite: 0 days counts as 0.01 and gives a scale of 100.
RedundancyTest::RedundancyTest(const RedundancyTolerances& tolerances)
    : lonScale_(1.0 / std::max<double>(tolerances.lon, kMinDegreeTolerance)),
      latScale_(1.0 / std::max<double>(tolerances.lat, kMinDegreeTolerance)),
      dayScale_(1.0 / std::max<double>(tolerances.days, kMinDayTolerance)) {}

bool RedundancyTest::redundant(const StationPlace& a, const StationPlace& b) const {
  double dLon = std::fabs(wrappedRedundancyLongitude(a.lon) - wrappedRedundancyLongitude(b.lon));
  dLon = std::min(dLon, 360.0 - dLon);
  // A difference of exactly one tolerance is not redundant, and a NaN makes its comparison false.
  return dLon * lonScale_ < 1.0 && std::fabs(static_cast<double>(a.lat) - b.lat) * latScale_ < 1.0 &&
         std::fabs(a.day - b.day) * dayScale_ < 1.0;
}

std::vector<RedundantGroup> findRedundantGroups(const std::vector<StationPlace>& places,
                                                const RedundancyTolerances& tolerances,
                                                const std::function<bool(int index)>& keepGoing) {
  const RedundancyTest test(tolerances);
  RedundancyCells cells(places, test);
  std::vector<char> listed(places.size(), 0);
  std::vector<RedundantGroup> groups;
  for (int i = 0; i < static_cast<int>(places.size()); ++i) {
    if (!keepGoing(i)) break;
    const int cell = cells.cellOf(i);
    // A listed station does not become a reference, so groups do not chain. With longitudes 0, 0.8
    // and 1.6 and a tolerance of 1, the first collects the second, and the third stays unlisted.
    if (cell < 0 || listed[static_cast<size_t>(i)]) continue;
    const StationPlace& reference = places[static_cast<size_t>(i)];
    RedundantGroup group;
    for (int near : cells.neighbourhood(cell)) {
      // Earlier stations and listed ones are of no further use to any later station.
      const auto wanted = [&](int j) { return j > i && listed[static_cast<size_t>(j)] == 0; };
      for (int j : cells.keepMembers(near, wanted))
        if (test.redundant(reference, places[static_cast<size_t>(j)])) group.duplicates.push_back(j + 1);
    }
    if (group.duplicates.empty()) continue;
    // The cells are visited in neighbourhood order, which does not follow the station numbers.
    std::sort(group.duplicates.begin(), group.duplicates.end());
    for (int n : group.duplicates) listed[static_cast<size_t>(n - 1)] = 1;
    group.reference = i + 1;
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace qel
