#include "qelmp/views/quality/redundancy_cells.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace qel {
namespace {

// The cell numbers of a station packed into one key that orders by
// longitude cell, then latitude cell, then day cell.
constexpr int kDayBits = 22;
constexpr int kLatBits = 21;
constexpr int kLonBits = 21;
constexpr int kLatShift = kDayBits;
constexpr int kLonShift = kDayBits + kLatBits;
constexpr uint64_t kDayMask = (uint64_t{1} << kDayBits) - 1;
constexpr uint64_t kLatMask = (uint64_t{1} << kLatBits) - 1;

uint64_t packCell(int64_t lon, int64_t lat, int64_t day) {
  return static_cast<uint64_t>(lon) << kLonShift | static_cast<uint64_t>(lat) << kLatShift |
         static_cast<uint64_t>(day);
}

// Cells a millionth wider than the tolerance: the rounding of two places a
// tolerance apart cannot put them two cells apart.
constexpr double kWidening = 1.0 - 1.0e-6;

// Cells of one width along an axis from its origin; places beyond either
// end fall into the end cells, which keeps neighbours neighbours.
struct RedundancyAxis {
  double origin = 0.0;
  double cellsPerUnit = 1.0;
  int64_t count = 1;
  int64_t cell(double v) const {
    const double at = (v - origin) * cellsPerUnit;
    if (!(at > 0.0)) return 0;
    return at >= static_cast<double>(count - 1) ? count - 1 : static_cast<int64_t>(at);
  }
};

// Cells at least a tolerance wide (scale: tolerances per unit) over
// low..high, wider when more than the key holds would be needed.
RedundancyAxis spanAxis(double low, double high, double scale, int bits) {
  const double most = static_cast<double>((int64_t{1} << bits) - 1);
  const double span = high - low;
  RedundancyAxis axis;
  axis.origin = low;
  axis.cellsPerUnit = scale * kWidening;
  // Places so far apart that their span overflows share one cell.
  if (!std::isfinite(span)) {
    axis.cellsPerUnit = 0.0;
    return axis;
  }
  if (span * axis.cellsPerUnit > most) axis.cellsPerUnit = most / span;
  axis.count = static_cast<int64_t>(span * axis.cellsPerUnit) + 1;
  return axis;
}

// Longitude cells divide the globe evenly: the last neighbours the first.
RedundancyAxis globeAxis(double scale) {
  const double most = static_cast<double>(int64_t{1} << kLonBits);
  RedundancyAxis axis;
  axis.count = static_cast<int64_t>(std::clamp(std::floor(360.0 * scale * kWidening), 1.0, most));
  axis.cellsPerUnit = static_cast<double>(axis.count) / 360.0;
  return axis;
}

using Entry = RedundancyCells::Entry;

// Sorted by key, the stations of one key ascending. A sort in place: the
// memory a sort by digits would take for a second copy of the entries costs
// more than the comparisons it saves.
void sortByCell(std::vector<Entry>& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key < b.key || (a.key == b.key && a.station < b.station); });
}

// One past the last entry of the cell whose first entry is first.
size_t cellEnd(const std::vector<Entry>& sorted, size_t first) {
  size_t end = first + 1;
  while (end < sorted.size() && sorted[end].key == sorted[first].key) ++end;
  return end;
}

// The three axes fitted to the places: longitude round the globe, latitude
// from pole to pole, days over the span of the usable places.
struct RedundancyGrid {
  RedundancyAxis lon, lat, day;
  uint64_t keyOf(const StationPlace& p) const {
    return packCell(lon.cell(wrappedRedundancyLongitude(p.lon)), lat.cell(p.lat), day.cell(p.day));
  }
};

RedundancyGrid gridFor(const std::vector<StationPlace>& places, const RedundancyTest& test) {
  double firstDay = 0.0, lastDay = 0.0;
  bool any = false;
  for (const StationPlace& p : places) {
    if (!isUsablePlace(p)) continue;
    firstDay = any ? std::min(firstDay, p.day) : p.day;
    lastDay = any ? std::max(lastDay, p.day) : p.day;
    any = true;
  }
  return {globeAxis(test.lonScale()), spanAxis(-90.0, 90.0, test.latScale(), kLatBits),
          spanAxis(firstDay, lastDay, test.dayScale(), kDayBits)};
}

// The pairs of neighbouring cells of the sorted entries (the indices of
// their first entries), each once: cells whose numbers differ by at most
// one on every axis, longitude cells counted round the globe. For each cell
// the neighbours ahead of it in key order lie in five runs of keys (the
// next day cell, and three day cells in each of four columns ahead), whose
// starts only move forward from one cell to the next: each run is found by
// a pointer walking along the entries, so they are read in order.
std::vector<std::pair<int, int>> neighbourPairs(const std::vector<Entry>& sorted, const RedundancyGrid& grid) {
  struct Step {
    int lon, lat;
  };
  constexpr Step kSteps[] = {{0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
  const int64_t lonCells = grid.lon.count;
  std::vector<std::pair<int, int>> pairs;
  const size_t n = sorted.size();
  for (const Step step : kSteps) {
    // One pointer for the targets ahead, one for those of the last
    // longitude column, which lie round the globe in the first.
    size_t ahead = 0, round = 0;
    for (size_t p = 0; p < n; p = cellEnd(sorted, p)) {
      const uint64_t key = sorted[p].key;
      const auto lon = static_cast<int64_t>(key >> kLonShift);
      const auto lat = static_cast<int64_t>((key >> kLatShift) & kLatMask);
      const auto day = static_cast<int64_t>(key & kDayMask);
      int64_t toLon = lon + step.lon;
      const bool acrossSeam = toLon == lonCells;
      // With one or two columns round the globe, the columns ahead are all met without crossing.
      if (acrossSeam && lonCells < 3) continue;
      if (acrossSeam) toLon = 0;
      const int64_t toLat = lat + step.lat;
      if (toLat < 0 || toLat >= grid.lat.count) continue;
      const int64_t fromDay = step.lon == 0 && step.lat == 0 ? day + 1 : std::max<int64_t>(day - 1, 0);
      const int64_t toDay = std::min(day + 1, grid.day.count - 1);
      if (fromDay > toDay) continue;
      const uint64_t low = packCell(toLon, toLat, fromDay), high = packCell(toLon, toLat, toDay);
      size_t& q = acrossSeam ? round : ahead;
      while (q < n && sorted[q].key < low) ++q;
      for (size_t r = q; r < n && sorted[r].key <= high; r = cellEnd(sorted, r))
        pairs.emplace_back(static_cast<int>(p), static_cast<int>(r));
    }
  }
  return pairs;
}

}  // namespace

RedundancyCells::RedundancyCells(const std::vector<StationPlace>& places, const RedundancyTest& test)
    : cellOf_(places.size(), -1) {
  const RedundancyGrid grid = gridFor(places, test);
  std::vector<Entry> entries;
  entries.reserve(places.size());
  for (size_t i = 0; i < places.size(); ++i)
    if (isUsablePlace(places[i])) entries.push_back({grid.keyOf(places[i]), static_cast<int>(i)});
  sortByCell(entries);
  std::vector<std::pair<int, int>> neighbours = neighbourPairs(entries, grid);
  keepCellsWithCompany(entries, neighbours);
  linkNeighbours(neighbours);
}

void RedundancyCells::keepCellsWithCompany(const std::vector<Entry>& sorted,
                                           std::vector<std::pair<int, int>>& neighbours) {
  // The first entries of the cells with a neighbour, ascending, and the kept cell each becomes.
  std::vector<int> linked;
  linked.reserve(2 * neighbours.size());
  for (const auto& [a, b] : neighbours) {
    linked.push_back(a);
    linked.push_back(b);
  }
  std::sort(linked.begin(), linked.end());
  linked.erase(std::unique(linked.begin(), linked.end()), linked.end());
  std::vector<int> linkedCell(linked.size(), -1);
  size_t next = 0;
  for (size_t first = 0; first < sorted.size();) {
    const size_t end = cellEnd(sorted, first);
    const bool hasNeighbour = next < linked.size() && static_cast<size_t>(linked[next]) == first;
    if (end - first > 1 || hasNeighbour) {
      const int cell = static_cast<int>(memberStart_.size());
      if (hasNeighbour) linkedCell[next++] = cell;
      memberStart_.push_back(static_cast<int>(members_.size()));
      for (size_t k = first; k < end; ++k) {
        members_.push_back(sorted[k].station);
        cellOf_[static_cast<size_t>(sorted[k].station)] = cell;
      }
      memberEnd_.push_back(static_cast<int>(members_.size()));
    }
    first = end;
  }
  const auto keptCell = [&](int entry) {
    return linkedCell[static_cast<size_t>(std::lower_bound(linked.begin(), linked.end(), entry) - linked.begin())];
  };
  for (auto& [a, b] : neighbours) {
    a = keptCell(a);
    b = keptCell(b);
  }
}

void RedundancyCells::linkNeighbours(const std::vector<std::pair<int, int>>& pairs) {
  const size_t cells = memberStart_.size();
  nearStart_.assign(cells + 1, 1);
  nearStart_[0] = 0;
  for (const auto& [a, b] : pairs) {
    ++nearStart_[static_cast<size_t>(a) + 1];
    ++nearStart_[static_cast<size_t>(b) + 1];
  }
  std::partial_sum(nearStart_.begin(), nearStart_.end(), nearStart_.begin());
  nearCells_.resize(static_cast<size_t>(nearStart_.back()));
  std::vector<int> next(nearStart_.begin(), nearStart_.end() - 1);
  const auto add = [&](int cell, int near) { nearCells_[static_cast<size_t>(next[static_cast<size_t>(cell)]++)] = near; };
  for (size_t c = 0; c < cells; ++c) add(static_cast<int>(c), static_cast<int>(c));
  for (const auto& [a, b] : pairs) {
    add(a, b);
    add(b, a);
  }
}

}  // namespace qel
