#pragma once
// Pieces shared by the two- and three-dimensional objective analysis: axis
// scaling, tile indices, the Gaussian weight and the sums of one estimate.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bromlet/objective_analysis.h"

namespace bromlet::oa_detail {

// Nodes of an axis that all three of its arrays hold.
int axisNodes(const OAAxisGrid& axis);

// maxLength, invMaxLength and scaledNodes of an axis (largest length ignoring
// xmiss entries; each interval stretched by maxLength / length at its start).
void scaleAxis(OAAxisGrid& axis);

// Stretch of an axis interval whose start node has this length scale; a
// length that is not positive stretches by 1 so that the scaled axis stays a
// number.
double stretch(float maxLength, float length);

// The tile width as computed, or, for an axis without span (width 0 or no
// number), one largest length scale (or 1) so that its inverse is a number.
float usableTileWidth(float width, float maxLength);

// The first of n increasing nodes beyond a coordinate c, as
// std::upper_bound gives it (n when none is; every coordinate that is not a
// number). A table of where each of a few slices per interval of the node
// range starts leaves a step or two per coordinate: a binary search for
// every point was most of the time a set took to prepare.
class NodeFinder {
 public:
  // nodes[0..n-1] increasing (equal neighbours allowed), nodes[n-1] >
  // nodes[0]; they must outlive the finder.
  NodeFinder(const float* nodes, int n);
  int firstAbove(float c) const {
    const double slice = (double(c) - origin_) * perSlice_;
    int k = start_[static_cast<size_t>(std::min(lastSlice_, std::max(0.0, slice)))];
    // The slice of a coordinate may be one off by rounding: step to it.
    while (k < n_ && !(c < nodes_[k])) ++k;
    while (k > 0 && nodes_[k - 1] > c) --k;
    return k;
  }

 private:
  const float* nodes_;
  int n_;
  double origin_, perSlice_, lastSlice_;
  std::vector<int> start_;  // per slice: the first node beyond its start
};

// Search factor a = 2 / (L * maxLength) of one axis; 0 when the axis cannot
// be estimated along.
float searchFactor(const OAAxisGrid& a, float L);

// floor((c - origin) * inv) when it lies in 0..nTiles-1, else -1 (also for a
// coordinate that is not a number).
int tileOf(float c, float origin, float inv, int nTiles);

// Tile index of a search-box end: trunc((c - origin) * inv), clamped into
// 0..nTiles-1. (Inline with tileSpan: an estimate calls it for every row of
// its search box.)
inline int clampedTile(double c, float origin, float inv, int nTiles) {
  // Clamped first, then truncated by the conversion: no branch (the rows
  // of a search box end anywhere). The first comparison takes 0 for no
  // number.
  const double t = std::min(double(nTiles - 1), std::max(0.0, (c - origin) * inv));
  return static_cast<int>(t);
}

// The tiles lo..hi (lo <= hi) that the search box c - r .. c + r touches.
inline void tileSpan(float c, float r, float origin, float width, float inv, int nTiles, int* lo, int* hi) {
  const double reach = std::copysign(double(r), double(width));
  const int a = clampedTile(c - reach, origin, inv, nTiles);
  const int b = clampedTile(c + reach, origin, inv, nTiles);
  *lo = std::min(a, b);
  *hi = std::max(a, b);
}

// e^(-d2) by linear interpolation in a 101-entry table of e^(-i/10); d2 must
// lie in 0 <= d2 < 10.
template <typename T>
double tableWeight(const T* table, float d2) {
  const float t = 10.0f * d2;
  const int i = static_cast<int>(t);
  const float f = t - static_cast<float>(i);
  return double(table[i]) * (1.0f - f) + double(table[i + 1]) * f;
}

// Sums of one estimation pass.
struct EstimateSums {
  double W = 0;   // Gaussian weights
  double A = 0;   // weights times the points' own weights
  double C = 0;   // ... times the values
  double D = 0;   // squared normalised distances
  double S1 = 0;  // values
  double S2 = 0;  // squared values
  double E = 0;   // errors
  int count = 0;

  void add(double w, float value, float weight, float error, double distance2) {
    W += w;
    A += double(weight) * w;
    C += double(value) * weight * w;
    D += distance2;
    S1 += value;
    S2 += double(value) * value;
    E += error;
    ++count;
  }
  // The pass suffices: weights of at least 0.1 from at least two points.
  bool enough() const { return W >= 0.1 && count >= 2; }
  // Writes count, dist2 and spread and returns the estimate; with no point
  // (or weights that cancel) nothing is written and the result is 0.0.
  double finish(float* spread, float* dist2, int* countOut) const;
};

// Presets the outputs of an estimate to "no estimate".
void presetNoEstimate(float* spread, float* dist2, int* count);

// Counting sort of points into tiles: tile[k] is the tile of point k (-1:
// outside, dropped). Returns the original indices in their new order (tile
// by tile in index order, points in their present order within a tile) and
// sets first[t] / last[t] (inclusive; last = first - 1 when empty).
std::vector<int> sortIntoTiles(const std::vector<int>& tile, int nTiles, std::vector<int32_t>& first,
                               std::vector<int32_t>& last);

// a[i] = old a[order[i]] for i < order.size(); later entries stay.
template <typename T>
void applyOrder(std::vector<T>& a, const std::vector<int>& order) {
  std::vector<T> moved(order.size());
  for (size_t i = 0; i < order.size(); ++i) moved[i] = a[order[i]];
  std::copy(moved.begin(), moved.end(), a.begin());
}

// Number of usable entries of the first n of a point array set (n clamped to
// the arrays' length).
int usablePoints(int n, size_t arrayLength);

}  // namespace bromlet::oa_detail
