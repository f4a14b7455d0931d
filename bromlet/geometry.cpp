/*
 * Works out directions, distances, line crossings and containment from plain coordinates, keeping
 * no state between calls. Inputs are floats or ints, while most intermediate steps run in double
 * to limit rounding. FindRectIntersect tries the four border lines in turn through
 * FindLineIntersect, and both polygon tests share one crossing-number template. Results that may
 * not exist are written through pointers, with the return value telling the caller what happened.
 */
#include "bromlet/geometry.h"

#include <algorithm>
#include <cmath>

namespace bromlet {
namespace {

constexpr float kDegToRad = 0.01745329f;
constexpr float kKmPerDegree = 111.19493f;          // flat approximation
constexpr double kKmPerDegreeAlongLine = 111.194929;  // summed steps
constexpr double kDegPerRad = 57.29577951308232;

// Crossing-number test on vertices of any numeric type, taken as floats.
template <typename V>
int pointInPolygon(const V* xs, const V* ys, int n, float px, float py) {
  // A vertex exactly on the point's level would be met by two edges; it is
  // looked at as lying just off that level.
  auto levelY = [&](int i) {
    // The shift is away from zero: a vertex at 50 moves up slightly, one at -50 moves down.
    const float y = float(ys[i]);
    return y == py ? y * (1.0f + 1.0e-6f) : y;
  };
  int crossings = 0;
  // Only edges between neighbouring vertices are walked, so an unclosed polygon would lack its
  // last edge.
  for (int i = 0; i + 1 < n; ++i) {
    const double y0 = levelY(i), y1 = levelY(i + 1);
    // A level edge cannot be crossed by a level ray, and skipping it avoids dividing by zero.
    if (y0 == y1) continue;
    const double t = (py - y0) / (y1 - y0);
    if (t < 0.0 || t > 1.0) continue;
    const double x0 = float(xs[i]), x1 = float(xs[i + 1]);
    // Counts crossings at or to the right of the point. In a square from 0 to 4, the point (1, 2)
    // meets only the side x = 4, and one crossing is odd, so it is inside.
    if (x0 + t * (x1 - x0) >= px) ++crossings;
  }
  return crossings % 2;
}

}  // namespace

double angle(float x1, float y1, float x2, float y2, float sx, float sy) {
  const double dx = (double(x2) - x1) * sx;
  const double dy = (double(y2) - y1) * sy;
  if (std::fabs(dx) <= 0.001 && std::fabs(dy) <= 0.001) return 0.0;
  double a;
  // Nearly vertical lines snap to exactly 90 or, after the correction below, 270.
  if (dx == 0.0 || std::fabs(dx) < 0.001 * std::fabs(dy)) {
    a = dy > 0.0 ? 90.0 : -90.0;
  } else {
    a = std::atan(dy / dx) * kDegPerRad;
    // atan covers only the right half plane. For dx = dy = -1 it gives 45, and adding 180 gives
    // the true 225.
    if (dx < 0.0) a += 180.0;
  }
  if (a < 0.0) a += 360.0;
  return a;
}

double distance(float lon1, float lat1, float lon2, float lat2, float* dir) {
  const float dlat = lat2 - lat1;
  const float dlon = lon2 - lon1;
  // At latitude 60 one degree of longitude counts as about 55.6 km. Longitudes are not wrapped, so
  // 359 and 1 are taken as 358 degrees apart.
  const double east = std::cos((double(lat1) + lat2) / 2.0 * kDegToRad) * dlon * kKmPerDegree;
  const double north = double(dlat) * kKmPerDegree;
  double d = 0.0;
  // Due north and due south are handled apart, as the quotient below would divide by zero.
  if (east == 0.0 && dlat > 0.0f) {
    d = 90.0;
  } else if (east == 0.0 && dlat < 0.0f) {
    d = 270.0;
  } else if (dlon != 0.0f) {
    // From the degree differences, not the kilometres.
    d = std::atan(double(dlat) / dlon) * 57.29578;
    if (east < 0.0) d += 180.0;
    if (d < 0.0) d += 360.0;
  }
  *dir = float(d);
  if (*dir >= 360.0f) *dir -= 360.0f;  // a tiny negative angle rounded up to 360
  return std::sqrt(north * north + east * east);
}

double calDistance(float lon1, float lat1, float lon2, float lat2) {
  const double dlon = double(lon2) - lon1;
  const double dlat = double(lat2) - lat1;
  // The only result that can be negative; the sum below has no sign.
  if (dlon == 0.0) return dlat * kKmPerDegreeAlongLine;
  // Latitudes differ by at most 180 degrees; the cap keeps a missing-value
  // latitude from running the sum for ever.
  const int steps = static_cast<int>(std::min(std::trunc(std::fabs(dlat)), 360.0)) + 1;
  const double stepLon = dlon / steps * kKmPerDegreeAlongLine;
  const double stepLat = dlat / steps * kKmPerDegreeAlongLine;
  double sum = 0.0;
  for (int s = 1; s <= steps; ++s) {
    // From latitude 10 to 12 there are 3 steps, with middles at about 10.33, 11 and 11.67.
    const double lat = lat1 + (s - 0.5) * dlat / steps;
    const double east = std::cos(lat * kDegToRad) * stepLon;
    sum += std::sqrt(east * east + stepLat * stepLat);
  }
  return sum;
}

int FindLineIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* xi,
                      float* yi) {
  const float d1x = x2 - x1, d1y = y2 - y1;
  const float d2x = x4 - x3, d2y = y4 - y3;
  const bool vertical1 = d1x == 0.0f, point1 = vertical1 && d1y == 0.0f;
  const bool vertical2 = d2x == 0.0f, point2 = vertical2 && d2y == 0.0f;
  // A vertical line has no slope, so its x is put into the equation of the other line.
  if (vertical1 && !point1 && !vertical2) {
    *xi = x1;
    *yi = float(y3 + (double(x1) - x3) * d2y / d2x);
    return 1;
  }
  if (vertical2 && !point2) {
    if (vertical1) return 0;
    *xi = x3;
    *yi = float(y1 + (double(x3) - x1) * d1y / d1x);
    return 1;
  }
  if (vertical1 || vertical2) return 0;  // a line given by a single point
  const double m1 = double(d1y) / d1x, m2 = double(d2y) / d2x;
  // Equal slopes include two identical lines, which also report no intersection.
  if (m1 == m2) return 0;
  const double b1 = y1 - m1 * x1, b2 = y3 - m2 * x3;
  // For y = x and y = 4 - x this is (4 - 0) / (1 + 1) = 2.
  const double x = (b2 - b1) / (m1 - m2);
  *xi = float(x);
  *yi = float(m1 * x + b1);
  return 1;
}

int FindRectIntersect(float x1, float y1, float x2, float y2, float xa, float ya, float xb, float yb, float* xi,
                      float* yi) {
  const float sides[4][4] = {{xa, ya, xb, ya}, {xa, yb, xb, yb}, {xa, ya, xa, yb}, {xb, ya, xb, yb}};
  const float left = std::min(x1, x2), right = std::max(x1, x2);
  const float bottom = std::min(y1, y2), top = std::max(y1, y2);
  for (const auto& s : sides) {
    float x, y;
    if (!FindLineIntersect(x1, y1, x2, y2, s[0], s[1], s[2], s[3], &x, &y)) continue;
    // The first hit in side order wins, not the nearest. From (0, 0) to (10, 10) with ya = 3 and
    // xa = 2, the result is (3, 3), not (2, 2).
    if (x >= left && x <= right && y >= bottom && y <= top) {
      *xi = x;
      *yi = y;
      return 1;
    }
  }
  return 0;
}

int ProjectOntoLine(float x1, float y1, float x2, float y2, float sx, float sy, float px, float py, float* xo,
                    float* yo) {
  const double X1 = double(x1) * sx, Y1 = double(y1) * sy;
  const double DX = (double(x2) - x1) * sx, DY = (double(y2) - y1) * sy;
  const double Px = double(px) * sx, Py = double(py) * sy;
  if (DX == 0.0) {
    if (DY == 0.0) {
      *xo = px;
      *yo = py;
      return 1;
    }
    *xo = x1;
    *yo = py;
    return 0;
  }
  double X, Y;
  // Solving along the longer extent keeps the slope within -1 to 1, so steep lines stay accurate.
  // The foot is not limited to the stretch between the two points.
  if (std::fabs(DX) >= std::fabs(DY)) {  // Y = m X + q
    const double m = DY / DX, q = Y1 - m * X1;
    X = (Px + m * (Py - q)) / (1.0 + m * m);
    Y = m * X + q;
  } else {  // X = k Y + r
    const double k = DX / DY, r = X1 - k * Y1;
    Y = (Py + k * (Px - r)) / (1.0 + k * k);
    X = k * Y + r;
  }
  *xo = float(X / sx);
  *yo = float(Y / sy);
  return 0;
}

int MyPtInPolygon(const float* xs, const float* ys, int n, float px, float py) {
  return pointInPolygon(xs, ys, n, px, py);
}

int MyPtInPolygonI(const int* xs, const int* ys, int n, int px, int py) {
  return pointInPolygon(xs, ys, n, float(px), float(py));
}

// All four borders belong to the rectangle, so one with equal corners still holds one pixel.
int MyPtInRect(const int* rect, int x, int y) {
  return rect[0] <= x && x <= rect[2] && rect[1] <= y && y <= rect[3] ? 1 : 0;
}

}  // namespace bromlet
