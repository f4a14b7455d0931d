/*
 * Prepares axes, tiles and points for an estimate and closes its sums. Axis intervals are
 * stretched so that one largest length scale holds along the whole axis, and tile and search
 * factors are kept finite for axes without span or length. Points are then grouped by tile, so
 * that a tile's points lie next to each other between its first and last index. Outputs are preset
 * to "no estimate" and overwritten only when the sums yield one.
 */
#include "bromlet/oa_detail.h"

#include <algorithm>
#include <cmath>

#include "bromlet/constants.h"
#include "bromlet/statistics.h"

namespace bromlet::oa_detail {

double stretch(float maxLength, float length) {
  // The negated test also catches a length that is not a number.
  if (!(length > 0.0f)) return 1.0;
  return double(maxLength) / length;
}

int axisNodes(const OAAxisGrid& axis) {
  const size_t held = std::min({axis.nodes.size(), axis.scaledNodes.size(), axis.lengths.size()});
  return std::max(0, std::min<int>(axis.nNodes, static_cast<int>(held)));
}

void scaleAxis(OAAxisGrid& axis) {
  const int n = axisNodes(axis);
  float lo = 0.0f, hi = 0.0f;
  mimaex(n, axis.lengths.data(), xmiss, &lo, &hi);
  axis.maxLength = hi > 0.0f ? hi : 0.0f;
  axis.invMaxLength = axis.maxLength > 0.0f ? 1.0f / axis.maxLength : 0.0f;
  if (n < 1) return;
  axis.scaledNodes[0] = 0.0f;
  // Scaled nodes are running sums: nodes 0, 1, 3 with lengths 1, 2, 2 have maxLength 2 and become
  // 0, 2, 4.
  for (int i = 1; i < n; ++i)
    axis.scaledNodes[i] = static_cast<float>(axis.scaledNodes[i - 1] + (double(axis.nodes[i]) - axis.nodes[i - 1]) *
                                                                           stretch(axis.maxLength, axis.lengths[i - 1]));
}

NodeFinder::NodeFinder(const float* nodes, int n) : nodes_(nodes), n_(n), origin_(nodes[0]) {
  const int slices = 4 * n;
  perSlice_ = slices / (double(nodes[n - 1]) - nodes[0]);
  lastSlice_ = slices - 1;
  start_.resize(slices);
  // For nodes 0, 1, 2 there are 12 slices, 6 per unit; slice 6 starts at 1 and stores 2, the first
  // node above 1.
  for (int b = 0; b < slices; ++b)
    start_[b] = static_cast<int>(std::upper_bound(nodes, nodes + n, static_cast<float>(origin_ + b / perSlice_)) -
                                 nodes);
}

float usableTileWidth(float width, float maxLength) {
  if (width != 0.0f && std::isfinite(width)) return width;
  return maxLength > 0.0f ? maxLength : 1.0f;
}

float searchFactor(const OAAxisGrid& a, float L) {
  const float f = 2.0f * a.invMaxLength / L;
  return f > 0.0f && std::isfinite(f) ? f : 0.0f;
}

int tileOf(float c, float origin, float inv, int nTiles) {
  const double t = std::floor((double(c) - origin) * inv);
  // Tested as a double, before the conversion, because a huge or undefined value has no int.
  if (!(t >= 0.0 && t < nTiles)) return -1;
  return static_cast<int>(t);
}

void presetNoEstimate(float* spread, float* dist2, int* count) {
  if (count) *count = 0;
  if (spread) *spread = kOANoEstimate;
  if (dist2) *dist2 = kOANoEstimate;
}

double EstimateSums::finish(float* spread, float* dist2, int* countOut) const {
  if (count == 0 || A == 0.0) return 0.0;
  if (countOut) *countOut = count;
  if (dist2) *dist2 = static_cast<float>(D / count);
  if (spread) {
    // Rounding can leave a tiny negative variance for equal values.
    *spread = count >= 2 ? static_cast<float>(std::sqrt(std::max(0.0, (S2 - S1 * S1 / count) / (count - 1))))
                         : static_cast<float>(E);
  }
  return C / A;
}

std::vector<int> sortIntoTiles(const std::vector<int>& tile, int nTiles, std::vector<int32_t>& first,
                               std::vector<int32_t>& last) {
  std::vector<int32_t> counts(nTiles, 0);
  for (int t : tile)
    if (t >= 0) ++counts[t];
  first.assign(nTiles, 0);
  last.assign(nTiles, -1);
  int32_t start = 0;
  for (int t = 0; t < nTiles; ++t) {
    first[t] = start;
    // last doubles as the write cursor, so it starts one before first. Tiles {1, -1, 0, 1} give
    // order {2, 0, 3}, first {0, 1} and last {0, 2}.
    last[t] = start - 1;
    start += counts[t];
  }
  std::vector<int> order(start);
  for (size_t k = 0; k < tile.size(); ++k)
    if (tile[k] >= 0) order[++last[tile[k]]] = static_cast<int>(k);
  return order;
}

int usablePoints(int n, size_t arrayLength) {
  return std::max(0, std::min<int>(n, static_cast<int>(arrayLength)));
}

}  // namespace bromlet::oa_detail
