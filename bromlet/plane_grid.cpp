// The grid that files plane items by position.
#include "bromlet/plane_grid.h"

#include <algorithm>
#include <cmath>

namespace bromlet {

namespace {

constexpr double kMostCells = 1 << 20;

// Rounds up so that a partly covered last cell still exists: length 10 with cells of 4 gives 3.
int cellCount(double length, double cell) { return std::max(1, static_cast<int>(std::ceil(length / cell))); }

}  // namespace

PlaneGrid::PlaneGrid(const PlaneRect& area, double cell) : area_(area) {
  const double width = std::max(area.right - area.left, 1.0), height = std::max(area.bottom - area.top, 1.0);
  // The square root is the cell size at which the area needs kMostCells cells. An area of 4096 x
  // 4096 gets cells of at least 4, hence at most 1024 x 1024 of them.
  cell_ = std::max({cell, 1.0, std::sqrt(width * height / kMostCells)});
  columns_ = cellCount(width, cell_);
  rows_ = cellCount(height, cell_);
  cells_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
}

PlaneGrid::CellRange PlaneGrid::cellsOf(const PlaneRect& b) const {
  const auto index = [this](double v, double origin, int count) {
    // Clamping precedes the cast because converting a double outside int's range is undefined. The
    // values -1 and count stand for "outside", so bounds wholly left of the area end as i0 = 0, i1
    // = -1, an empty range.
    return static_cast<int>(std::clamp(std::floor((v - origin) / cell_), -1.0, static_cast<double>(count)));
  };
  CellRange r{index(b.left, area_.left, columns_), index(b.top, area_.top, rows_), index(b.right, area_.left, columns_),
              index(b.bottom, area_.top, rows_)};
  r.i0 = std::max(r.i0, 0);
  r.j0 = std::max(r.j0, 0);
  r.i1 = std::min(r.i1, columns_ - 1);
  r.j1 = std::min(r.j1, rows_ - 1);
  return r;
}

void PlaneGrid::insert(const PlaneRect& bounds, int item) {
  const CellRange r = cellsOf(bounds);
  if (r.empty()) return;
  for (int j = r.j0; j <= r.j1; ++j)
    for (int i = r.i0; i <= r.i1; ++i) cells_[static_cast<size_t>(j) * columns_ + i].push_back(item);
  // Keeps a stamp slot for each filed item, so near can index seen_ unchecked; item must not be
  // negative.
  if (static_cast<size_t>(item) >= seen_.size()) seen_.resize(static_cast<size_t>(item) + 1, 0);
}

// Returns a reference to found_, which the next call overwrites. Raising query_ outdates the
// earlier stamps without clearing seen_, and as the first query is 1, fresh zero stamps do not
// match it. The shared mutable state rules out concurrent calls on one grid.
const std::vector<int>& PlaneGrid::near(const PlaneRect& bounds) const {
  found_.clear();
  ++query_;
  const CellRange r = cellsOf(bounds);
  if (r.empty()) return found_;
  for (int j = r.j0; j <= r.j1; ++j)
    for (int i = r.i0; i <= r.i1; ++i)
      for (int item : cells_[static_cast<size_t>(j) * columns_ + i]) {
        if (seen_[static_cast<size_t>(item)] == query_) continue;
        seen_[static_cast<size_t>(item)] = query_;
        found_.push_back(item);
      }
  return found_;
}

}  // namespace bromlet
