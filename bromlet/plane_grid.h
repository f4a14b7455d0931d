#pragma once
// Items of the layout plane (line segments, label boxes) filed under the
// cells of a regular grid that their bounds touch, so that a question about
// a small rectangle visits only the items near it.
#include <vector>

#include "bromlet/contour_plane.h"

namespace bromlet {

class PlaneGrid {
 public:
  // A grid over area with square cells of about `cell` (made larger where
  // the area would need too many).
  PlaneGrid(const PlaneRect& area, double cell);

  // Files item (0, 1, ...) under the cells its bounds touch; an item outside
  // the area is not filed.
  void insert(const PlaneRect& bounds, int item);

  // Every item filed under a cell that bounds touches, each once.
  const std::vector<int>& near(const PlaneRect& bounds) const;

 private:
  struct CellRange {
    int i0, j0, i1, j1;
    bool empty() const { return i0 > i1 || j0 > j1; }
  };
  CellRange cellsOf(const PlaneRect& bounds) const;

  PlaneRect area_;
  double cell_ = 1;
  int columns_ = 1, rows_ = 1;
  std::vector<std::vector<int>> cells_;
  mutable std::vector<unsigned> seen_;  // per item: the query that last returned it
  mutable unsigned query_ = 0;
  mutable std::vector<int> found_;
};

}  // namespace bromlet
