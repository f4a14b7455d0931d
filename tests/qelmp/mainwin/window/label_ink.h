#pragma once
// Labels as a picture shows them, for the tests of where contour labels
// stand: the ink that labels add to a picture, grouped label by label, the
// smallest turned rectangle round a label's ink, whether two such
// rectangles overlap, and the other ink right round one.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRgb>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace qel::test {

// A rectangle turned by `angle` (radians, rows growing downwards): its
// centre and half its extent along and across that direction.
struct TurnedRect {
  QPointF centre;
  double angle = 0;
  double halfLength = 0, halfHeight = 0;

  // A point in the rectangle's own frame: x along, y across.
  QPointF local(QPointF p) const {
    const double dx = p.x() - centre.x(), dy = p.y() - centre.y();
    const double c = std::cos(angle), s = std::sin(angle);
    return {dx * c + dy * s, -dx * s + dy * c};
  }
  std::array<QPointF, 4> corners() const {
    const double c = std::cos(angle), s = std::sin(angle);
    std::array<QPointF, 4> out;
    const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
      const double u = signs[k][0] * halfLength, v = signs[k][1] * halfHeight;
      out[k] = {centre.x() + u * c - v * s, centre.y() + u * s + v * c};
    }
    return out;
  }
  // Whether p lies inside the rectangle grown by `grow` on every side.
  bool contains(QPointF p, double grow = 0) const {
    const QPointF q = local(p);
    return std::abs(q.x()) <= halfLength + grow && std::abs(q.y()) <= halfHeight + grow;
  }
  double length() const { return 2 * halfLength; }
  double height() const { return 2 * halfHeight; }
};

// Whether two turned rectangles share more than a sliver of `tolerance`.
inline bool overlap(const TurnedRect& a, const TurnedRect& b, double tolerance = 0.05) {
  // Separating axes: the sides of both.
  const auto separated = [tolerance](const TurnedRect& r, const TurnedRect& other) {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const QPointF& c : other.corners()) {
      const QPointF q = r.local(c);
      minX = std::min(minX, q.x());
      maxX = std::max(maxX, q.x());
      minY = std::min(minY, q.y());
      maxY = std::max(maxY, q.y());
    }
    return minX >= r.halfLength - tolerance || maxX <= -r.halfLength + tolerance || minY >= r.halfHeight - tolerance ||
           maxY <= -r.halfHeight + tolerance;
  };
  return !separated(a, b) && !separated(b, a);
}

// The smallest rectangle round the pixels (each a unit square), turned in
// steps of a degree; its length is its longer side.
inline TurnedRect smallestTurnedRect(const std::vector<QPoint>& pixels) {
  TurnedRect best;
  double bestArea = 1e300;
  for (int degrees = 0; degrees < 180; ++degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    double minU = 1e300, maxU = -1e300, minV = 1e300, maxV = -1e300;
    for (const QPoint& p : pixels) {
      const double x = p.x() + 0.5, y = p.y() + 0.5;
      const double u = x * c + y * s, v = -x * s + y * c;
      minU = std::min(minU, u);
      maxU = std::max(maxU, u);
      minV = std::min(minV, v);
      maxV = std::max(maxV, v);
    }
    // A pixel reaches half a pixel beyond its centre.
    const double length = maxU - minU + 1, height = maxV - minV + 1;
    if (length * height >= bestArea) continue;
    bestArea = length * height;
    const double u = (minU + maxU) / 2, v = (minV + maxV) / 2;
    best.centre = {u * c - v * s, u * s + v * c};
    best.angle = a;
    best.halfLength = length / 2;
    best.halfHeight = height / 2;
  }
  if (best.halfHeight > best.halfLength) {
    std::swap(best.halfLength, best.halfHeight);
    best.angle += std::numbers::pi / 2;
  }
  return best;
}

// The pixels where the labels of a picture lie: darker by more than 30 grey
// levels than in the same picture drawn without labels.
inline std::vector<char> labelMask(const QImage& labelled, const QImage& unlabelled) {
  const int w = labelled.width(), h = labelled.height();
  std::vector<char> mask(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      mask[static_cast<size_t>(y) * w + x] = qGray(labelled.pixel(x, y)) < qGray(unlabelled.pixel(x, y)) - 30;
  return mask;
}

// The pixels of a mask of a w-wide picture grouped so that pixels less than
// `gap` apart along rows and columns fall in one group.
inline std::vector<std::vector<QPoint>> groups(std::vector<char> mask, int w, int gap) {
  const int h = static_cast<int>(mask.size()) / w;
  std::vector<std::vector<QPoint>> found;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!mask[static_cast<size_t>(y) * w + x]) continue;
      mask[static_cast<size_t>(y) * w + x] = 0;
      std::vector<QPoint> group{QPoint(x, y)};
      for (size_t k = 0; k < group.size(); ++k) {
        const QPoint p = group[k];
        for (int dy = -gap; dy <= gap; ++dy)
          for (int dx = -gap; dx <= gap; ++dx) {
            const int nx = p.x() + dx, ny = p.y() + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !mask[static_cast<size_t>(ny) * w + nx]) continue;
            mask[static_cast<size_t>(ny) * w + nx] = 0;
            group.emplace_back(nx, ny);
          }
      }
      found.push_back(std::move(group));
    }
  return found;
}

// The pixels where two pictures differ by more than 60 in some channel,
// except those of `except`.
inline std::vector<char> differences(const QImage& a, const QImage& b, const std::vector<char>& except) {
  const int w = a.width(), h = a.height();
  std::vector<char> mask(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb c = a.pixel(x, y), d = b.pixel(x, y);
      const int diff =
          std::max({std::abs(qRed(c) - qRed(d)), std::abs(qGreen(c) - qGreen(d)), std::abs(qBlue(c) - qBlue(d))});
      mask[static_cast<size_t>(y) * w + x] = diff > 60 && !except[static_cast<size_t>(y) * w + x];
    }
  return mask;
}

// How many pixels of the mask of a w-wide picture lie, by their centres,
// inside the rectangle grown by `outer` but outside it grown by `hole`.
inline int pixelsAround(const std::vector<char>& mask, int w, const TurnedRect& r, double outer, double hole) {
  const int h = static_cast<int>(mask.size()) / w;
  const double reach = std::hypot(r.halfLength, r.halfHeight) + outer + 1;
  const int x0 = std::max(0, static_cast<int>(r.centre.x() - reach));
  const int x1 = std::min(w - 1, static_cast<int>(r.centre.x() + reach));
  const int y0 = std::max(0, static_cast<int>(r.centre.y() - reach));
  const int y1 = std::min(h - 1, static_cast<int>(r.centre.y() + reach));
  int count = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const QPointF p(x + 0.5, y + 0.5);
      if (mask[static_cast<size_t>(y) * w + x] && r.contains(p, outer) && !r.contains(p, hole)) ++count;
    }
  return count;
}

}  // namespace qel::test
