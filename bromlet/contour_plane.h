#pragma once
// Contour paths and label boxes in the layout plane, the common ground of
// the label layout and of the gaps it leaves in the lines. The plane is the
// back buffer's pixel grid without rounding: x to the right, y downwards, one
// scale along both axes, so that text keeps its shape in it.
#include <array>
#include <vector>

#include "bromlet/contour.h"

namespace bromlet {

struct PlanePoint {
  double x = 0, y = 0;
};

// Left, top, right and bottom edge.
struct PlaneRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// One traced path, or a piece of it, of the level with index `level`.
struct TracedPath {
  int level = 0;
  std::vector<float> user;        // x, y pairs in user units
  std::vector<PlanePoint> plane;  // the same points in the plane

  int size() const { return static_cast<int>(plane.size()); }
  // Appends the point at fraction t of the segment from point i to i + 1 of
  // `from` (at 0 and 1 its end points as they are); user and plane positions
  // are affine images of each other, so one fraction serves both.
  void appendBetween(const TracedPath& from, int i, double t);
};

// The box of a label, turned with its text: its centre, the unit direction
// along the text and half its length and height.
struct LabelBox {
  PlanePoint centre;
  PlanePoint along{1, 0};
  double halfLength = 0, halfHeight = 0;

  // The corners in turn.
  std::array<PlanePoint, 4> corners() const;
  PlaneRect bounds() const;
  // A point in the box's own frame: x along the text, y across it.
  PlanePoint local(PlanePoint p) const;
  // The part of the segment a..b inside the box as fractions t0 < t1 of it;
  // false when the segment misses the box or only touches its outline.
  bool clip(PlanePoint a, PlanePoint b, double* t0, double* t1) const;
  // Whether the two boxes share more than their outlines.
  bool overlaps(const LabelBox& other) const;
};

// A placed label and the box that lines keep out of.
struct PlacedLabel {
  ContourLabel label;
  LabelBox box;
};

// The smallest upright rectangle round the points.
PlaneRect boundsOf(const PlanePoint* points, int n);

}  // namespace bromlet
