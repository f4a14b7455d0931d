// Plane helpers of the contour label layout.
#include "bromlet/contour_plane.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace bromlet {

void TracedPath::appendBetween(const TracedPath& from, int i, double t) {
  // At the ends the stored point is copied exactly, without rounding. For t <= 0 point i + 1 is
  // not read, so i may then be the last point.
  if (t <= 0 || t >= 1) {
    const size_t k = static_cast<size_t>(i) + (t <= 0 ? 0 : 1);
    plane.push_back(from.plane[k]);
    user.insert(user.end(), from.user.begin() + static_cast<std::ptrdiff_t>(2 * k),
                from.user.begin() + static_cast<std::ptrdiff_t>(2 * k + 2));
    return;
  }
  const PlanePoint& a = from.plane[static_cast<size_t>(i)];
  const PlanePoint& b = from.plane[static_cast<size_t>(i) + 1];
  plane.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
  const float* u = from.user.data() + 2 * i;
  // Interpolates in double and narrows to float only at the end.
  const auto along = [t](float p, float q) { return static_cast<float>(p + t * (static_cast<double>(q) - p)); };
  user.push_back(along(u[0], u[2]));
  user.push_back(along(u[1], u[3]));
}

std::array<PlanePoint, 4> LabelBox::corners() const {
  const double ax = along.x * halfLength, ay = along.y * halfLength;
  // The half height runs along the text direction turned by a quarter, so the corners follow one
  // another round the box.
  const double cx = -along.y * halfHeight, cy = along.x * halfHeight;
  const PlanePoint& c = centre;
  return {PlanePoint{c.x - ax - cx, c.y - ay - cy}, PlanePoint{c.x + ax - cx, c.y + ay - cy},
          PlanePoint{c.x + ax + cx, c.y + ay + cy}, PlanePoint{c.x - ax + cx, c.y - ay + cy}};
}

PlaneRect LabelBox::bounds() const {
  const std::array<PlanePoint, 4> c = corners();
  return boundsOf(c.data(), 4);
}

// Projects onto the box's own axes. This gives true distances only while along has unit length.
PlanePoint LabelBox::local(PlanePoint p) const {
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  return {dx * along.x + dy * along.y, -dx * along.y + dy * along.x};
}

// Finds the part of a..b inside the box as fractions of the segment; t0 and t1 are written only on
// success. With halfLength 10 and halfHeight 3, a segment from (-20, 0) to (20, 0) in the box's
// frame gives 0.25 and 0.75.
bool LabelBox::clip(PlanePoint a, PlanePoint b, double* t0, double* t1) const {
  // Liang-Barsky in the box's frame, where the box is upright.
  const PlanePoint p = local(a), q = local(b);
  const double d[2] = {q.x - p.x, q.y - p.y};
  const double start[2] = {p.x, p.y};
  const double half[2] = {halfLength, halfHeight};
  double lo = 0, hi = 1;
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0) {
      // A segment parallel to this pair of sides has no crossing to divide for; lying on the side
      // counts as outside.
      if (std::abs(start[axis]) >= half[axis]) return false;
      continue;
    }
    double enter = (-half[axis] - start[axis]) / d[axis], leave = (half[axis] - start[axis]) / d[axis];
    // A segment running against the axis meets the far side first.
    if (enter > leave) std::swap(enter, leave);
    lo = std::max(lo, enter);
    hi = std::min(hi, leave);
  }
  // Rejects misses, where hi falls below lo, and mere touches of a corner.
  if (hi - lo <= 1e-12) return false;
  *t0 = lo;
  *t1 = hi;
  return true;
}

bool LabelBox::overlaps(const LabelBox& other) const {
  // Separating axes: the sides of both boxes.
  const auto separated = [](const LabelBox& a, const LabelBox& b) {
    std::array<PlanePoint, 4> corners = b.corners();
    for (PlanePoint& p : corners) p = a.local(p);
    const PlaneRect r = boundsOf(corners.data(), 4);
    return r.left >= a.halfLength || r.right <= -a.halfLength || r.top >= a.halfHeight || r.bottom <= -a.halfHeight;
  };
  // Each call tests only the axes of its first box, so both orders are needed. Boxes that just
  // touch do not overlap.
  return !separated(*this, other) && !separated(other, *this);
}

// Needs at least one point, as the first is read unconditionally.
PlaneRect boundsOf(const PlanePoint* points, int n) {
  PlaneRect r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int k = 1; k < n; ++k) {
    r.left = std::min(r.left, points[k].x);
    r.right = std::max(r.right, points[k].x);
    r.top = std::min(r.top, points[k].y);
    r.bottom = std::max(r.bottom, points[k].y);
  }
  return r;
}

}  // namespace bromlet
