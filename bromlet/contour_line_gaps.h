#pragma once
// The gaps that placed labels leave in contour lines: a line is cut where it
// crosses a label's box, so that no line runs through a label's text and
// each label sits in a gap of its own line.
#include <vector>

#include "bromlet/contour_plane.h"
#include "bromlet/plane_grid.h"

namespace bromlet {

class LabelGaps {
 public:
  // The labels must outlive the gaps.
  explicit LabelGaps(const std::vector<PlacedLabel>& labels);

  // The parts of the path outside every label's box, in order along it, each
  // of at least two points; the path itself where it crosses none.
  std::vector<TracedPath> visiblePieces(const TracedPath& path) const;

 private:
  struct Stretch {
    double from, to;
  };
  // The stretches of the segment a..b that lie in no box, as fractions of it.
  std::vector<Stretch> visibleStretches(const PlanePoint& a, const PlanePoint& b) const;

  const std::vector<PlacedLabel>& labels_;
  PlaneGrid grid_;
};

}  // namespace bromlet
