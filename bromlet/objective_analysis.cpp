#include "bromlet/objective_analysis.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "bromlet/constants.h"
#include "bromlet/fitting.h"
#include "bromlet/lifecycle.h"
#include "bromlet/linalg.h"
#include "bromlet/oa_detail.h"
#include "bromlet/oa_gaussian_sums.h"
#include "bromlet/statistics.h"

namespace bromlet {

using namespace oa_detail;

namespace {

constexpr int kHistogramBins = 10;

void resizeAxis(OAAxisGrid& axis, int n) {
  axis.nNodes = n;
  axis.nodes.assign(n, 0.0f);
  axis.scaledNodes.assign(n, 0.0f);
  axis.lengths.assign(n, 0.0f);
}

// Points that the arrays of the set hold, of the first nPoints.
int heldPoints(const OASet& s) {
  const size_t held = std::min({s.x.size(), s.xScaled.size(), s.y.size(), s.yScaled.size(), s.value.size(),
                                s.error.size(), s.weight.size(), s.inUse.size()});
  return usablePoints(s.nPoints, held);
}

// The density cubic of the normalised coordinates t (a 10-bin histogram on
// 0..1 fitted by least squares), floored at 5 % of the largest bin count and
// limited to a contrast of 6. c[0..3] in ascending powers; a histogram
// without counts gives the even density 1.
void densityCubic(const std::vector<float>& t, double c[4]) {
  float centres[kHistogramBins], counts[kHistogramBins], errors[kHistogramBins];
  std::fill(errors, errors + kHistogramBins, 1.0f);
  BinCount(t.data(), static_cast<int>(t.size()), 0.0f, 1.0f, kHistogramBins, centres, counts);
  float minCount = 0.0f, maxCount = 0.0f;
  mimaex(kHistogramBins, counts, xmiss, &minCount, &maxCount);
  if (!(maxCount > 0.0f) || !PolyFit(kHistogramBins, centres, counts, errors, 3, c)) {
    c[0] = 1.0;
    c[1] = c[2] = c[3] = 0.0;
    maxCount = 0.0f;
  }
  double pmin = 1.0e10, pmax = -1.0e10;
  for (int k = -1; k <= 11; ++k) {
    const double p = PolyVal(k * 0.1, 3, c);
    pmin = std::min(pmin, p);
    pmax = std::max(pmax, p);
  }
  const double floorShift = pmin - 0.05 * maxCount;
  if (floorShift < 0.0) {
    c[0] -= floorShift;
    pmin -= floorShift;
    pmax -= floorShift;
  }
  if (pmax / pmin > 6.0) {
    // a p + (1 - a) pmin keeps pmin and brings the largest sample to 6 pmin.
    const double a = 5.0 * pmin / (pmax - pmin);
    c[0] = (1.0 - a) * pmin + a * c[0];
    for (int i = 1; i <= 3; ++i) c[i] *= a;
  }
}

// Axis grid of the normalised positions 0..1 from the density c: nodes[0..m-1]
// cut the integral of the density into equal shares. Returns the largest
// density at a node.
double placeNodes(const double c[4], float* nodes, int m) {
  // I(t) = c0 t + c1 t^2/2 + c2 t^3/3 + c3 t^4/4, scaled to run from 0 to m - 1.
  double cumulative[5] = {0.0, c[0], c[1] / 2.0, c[2] / 3.0, c[3] / 4.0};
  const double total = PolyVal(1.0, 4, cumulative);
  const double scale = total > 0.0 ? (m - 1) / total : 0.0;
  for (double& k : cumulative) k *= scale;
  nodes[0] = 0.0f;
  nodes[m - 1] = 1.0f;
  double pmax = std::max(PolyVal(1.0, 3, c), PolyVal(0.0, 3, c));
  for (int k = 1; k <= m - 2; ++k) {
    cumulative[0] = -k;
    const double root = PolyZero(nodes[k - 1], 4, cumulative);
    // Newton's method may stop short on a density that dips between the
    // samples; the nodes must still run in order within 0..1.
    nodes[k] = std::clamp(static_cast<float>(root), nodes[k - 1], 1.0f);
    pmax = std::max(pmax, PolyVal(nodes[k], 3, c));
  }
  return pmax;
}

// The scaled coordinate of c beyond the node range, continued from node i.
double beyondNode(const OAAxisGrid& a, int i, float c) {
  return a.scaledNodes[i] + (double(c) - a.nodes[i]) * stretch(a.maxLength, a.lengths[i]);
}

double interpolate(const OAAxisGrid& a, int from, int to, float c) {
  const double span = double(a.nodes[to]) - a.nodes[from];
  if (span == 0.0) return a.scaledNodes[from];
  return a.scaledNodes[from] + (double(a.scaledNodes[to]) - a.scaledNodes[from]) * ((double(c) - a.nodes[from]) / span);
}

// OATransformCoord on an increasing axis of n nodes; firstAbove() gives
// the first node beyond c (asked only for c within the node range).
template <typename FirstAbove>
double transformIncreasing(const OAAxisGrid& a, int n, float c, FirstAbove firstAbove) {
  if (c < a.nodes[0]) return beyondNode(a, 0, c);
  if (c >= a.nodes[n - 1]) return beyondNode(a, n - 1, c);
  // (Within 1..n-1 also for nodes out of order.)
  const int k = std::clamp(firstAbove(), 1, n - 1);
  return interpolate(a, k - 1, k, c);
}

// scaled[k] = OATransformCoord(coords[k], axis) for k < n; on an axis whose
// nodes are numbers in order, the node beyond each coordinate comes from a
// NodeFinder.
void scaleCoords(const float* coords, int n, const OAAxisGrid& axis, float* scaled) {
  const int m = axisNodes(axis);
  const float* x = axis.nodes.data();
  const bool inOrder = std::adjacent_find(x, x + m, [](float a, float b) { return !(a <= b); }) == x + m;
  if (m < 2 || !(x[m - 1] > x[0]) || !inOrder) {
    for (int k = 0; k < n; ++k) scaled[k] = static_cast<float>(OATransformCoord(coords[k], axis));
    return;
  }
  const NodeFinder finder(x, m);
  for (int k = 0; k < n; ++k) {
    const float c = coords[k];
    scaled[k] = static_cast<float>(transformIncreasing(axis, m, c, [&finder, c] { return finder.firstAbove(c); }));
  }
}

// The points of tiles ixA..ixB of row iy (within the first n). The sort
// fills the tiles row by row, each row's columns in order, and gives an
// empty tile the position where its points would start, so they are one
// run from the first point of tile ixA to the last of tile ixB.
PointRun rowRun(const OASet& s, int ixA, int ixB, int iy, int n) {
  return PointRun{std::max(s.tileFirst[ixA][iy], 0), std::min(s.tileLast[ixB][iy], n - 1)};
}

// The circle of reach (d^2 < 10) of one pass, row by row of tiles: rows
// near the top and bottom of the search box need far fewer columns than its
// middle. Worked out in tile units, where the estimate lies at (u, v). The
// bounds are widened a little beyond the exact circle so that rounding in
// the tile sort and in the distance test never drops a point that the test
// would take; every point visited is still tested.
class ReachByRow {
 public:
  ReachByRow(const OASet& s, const EstimateQuery& q)
      : s_(s),
        u_((double(q.xs) - s.tileX0) * s.tileInvDx),
        v_((double(q.ys) - s.tileY0) * s.tileInvDy),
        perTileY_(double(q.ay) * std::fabs(double(s.tileDy))),
        perAx_((1.0 + 1.0e-4) / q.ax * std::fabs(double(s.tileInvDx))) {}

  // The points of row iy within the columns ixA..ixB that the circle may
  // reach (within the first n); an empty run where it misses the row.
  PointRun run(int iy, int ixA, int ixB, int n) const {
    int jxA = ixA, jxB = ixB;
    narrow(iy, &jxA, &jxB);
    const bool misses = jxA > jxB;
    PointRun points = rowRun(s_, jxA, misses ? jxA : jxB, iy, n);
    points.last = misses ? points.first - 1 : points.last;
    return points;
  }

 private:
  // Narrows the tile columns jxA..jxB of row iy to those the circle
  // touches; jxB < jxA when none does.
  void narrow(int iy, int* jxA, int* jxB) const {
    // Tiles between the estimate and the band of the row (0 within it).
    const double dy = std::max(std::max(0.0, iy - v_ - kSlack), v_ - (iy + 1) - kSlack);
    const double ry = dy * perTileY_;
    const double rest = 10.0 * (1.0 + 1.0e-4) - ry * ry;
    const double halfWidth = std::sqrt(std::max(rest, 0.0)) * perAx_ + kSlack;
    *jxA = std::max(*jxA, column(u_ - halfWidth));
    *jxB = rest > 0.0 ? std::min(*jxB, column(u_ + halfWidth)) : -1;
  }

  static constexpr double kSlack = 1.0e-3;  // tiles

  // The column of tile coordinate c, clamped into the table (0 for no number).
  static int column(double c) { return static_cast<int>(std::min(double(kOATiles - 1), std::max(0.0, c))); }

  const OASet& s_;
  const double u_, v_;
  const double perTileY_;  // ay times the tile height: (ay dy) per tile
  const double perAx_;     // tiles per unit of ax dx, widened
};

void axisTiles(const OAAxisGrid& a, float* origin, float* width, float* inv) {
  const int n = axisNodes(a);
  const float first = n > 0 ? a.scaledNodes[0] : 0.0f;
  const float span = n > 0 ? a.scaledNodes[n - 1] - first : 0.0f;
  *origin = first - std::copysign(1.0e-6f, span);
  // Forty tiles over span / 39 reach one tile beyond the last node.
  *width = usableTileWidth(span / static_cast<float>(kOATiles - 1), a.maxLength);
  *inv = 1.0f / *width;
}

}  // namespace

int OAInitializeSet(OASet* set) {
  *set = OASet{};
  return 0;
}

int OAAllocSet(OASet* set, float w, float h, int maxNx, int maxPoints) {
  return OAAllocSetWithDensity(set, w, h, maxNx, maxPoints, 20.0);
}

int OAAllocSetWithDensity(OASet* set, float w, float h, int maxNx, int maxPoints, double nodesPerUnit) {
  return OAAllocPoints(set, maxPoints) && OAAllocGrid(set, w, h, maxNx, nodesPerUnit) ? 1 : 0;
}

int OAAllocPoints(OASet* set, int maxPoints) {
  OAInitializeSet(set);
  if (maxPoints < 0) return 0;
  try {
    set->capacity = maxPoints;
    for (auto* a : {&set->x, &set->y, &set->value, &set->error, &set->weight}) a->assign(maxPoints, 0.0f);
    set->inUse.assign(maxPoints, 0);
  } catch (const std::bad_alloc&) {
    OAFreeSet(set);
    return 0;
  }
  return 1;
}

int OAReusePoints(OASet* set, int maxPoints) {
  if (maxPoints < 0) {
    OAFreeSet(set);
    return 0;
  }
  OASet kept;
  kept.x = std::move(set->x);
  kept.y = std::move(set->y);
  kept.value = std::move(set->value);
  kept.error = std::move(set->error);
  kept.weight = std::move(set->weight);
  kept.inUse = std::move(set->inUse);
  *set = std::move(kept);
  try {
    for (auto* a : {&set->x, &set->y, &set->value, &set->error, &set->weight})
      if (a->size() < static_cast<size_t>(maxPoints)) a->resize(maxPoints);
    if (set->inUse.size() < static_cast<size_t>(maxPoints)) set->inUse.resize(maxPoints);
  } catch (const std::bad_alloc&) {
    OAFreeSet(set);
    return 0;
  }
  set->capacity = maxPoints;
  return 1;
}

int OAAllocGrid(OASet* set, float w, float h, int maxNx, double nodesPerUnit) {
  // Sizes are worked out in double and checked before any conversion; ny
  // follows from nx before either is raised to 1, and a zero or unusable
  // width gives a single row.
  double nx = std::min(std::trunc(double(w) * nodesPerUnit), double(maxNx));
  double ny = std::trunc(nx * h / w);
  if (!(nx >= 1.0)) nx = 1.0;
  if (!(ny >= 1.0)) ny = 1.0;
  if (nx * ny > INT_MAX || set->capacity < 0) {
    OAFreeSet(set);
    return 0;
  }
  try {
    resizeAxis(set->xAxis, static_cast<int>(nx));
    resizeAxis(set->yAxis, static_cast<int>(ny));
    set->xScaled.assign(set->capacity, 0.0f);
    set->yScaled.assign(set->capacity, 0.0f);
    const size_t cells = static_cast<size_t>(nx) * static_cast<size_t>(ny);
    for (auto* g : {&set->field, &set->spread, &set->relError}) g->assign(cells, 0.0f);
  } catch (const std::bad_alloc&) {
    OAFreeSet(set);
    return 0;
  }
  return 1;
}

int OAFreeSet(OASet* set) { return OAInitializeSet(set); }

double OASetupAxisGrid(const float* coords, int n, float min, float max, float percent, float* nodes,
                       float* lengths, int m) {
  if (m < 1) return 0.0;
  const float range = max - min;
  std::vector<float> t;
  if (coords && n > 0 && range != 0.0f) {
    t.resize(n);
    for (int k = 0; k < n; ++k) t[k] = (coords[k] - min) / range;
  }
  double c[4];
  densityCubic(t, c);
  const double pmax = placeNodes(c, nodes, m);
  const float l0 = static_cast<float>(std::fabs(range) * percent * pmax * 0.01);
  double largest = 0.0;
  for (int j = 0; j < m; ++j) {
    lengths[j] = static_cast<float>(l0 / PolyVal(nodes[j], 3, c));
    nodes[j] = nodes[j] * range + min;
    if (j == 0 || lengths[j] > largest) largest = lengths[j];
  }
  return largest;
}

double OATransformCoord(float c, const OAAxisGrid& axis) {
  const int n = axisNodes(axis);
  if (n < 1) return c;
  const float* x = axis.nodes.data();
  if (x[n - 1] > x[0])
    return transformIncreasing(axis, n, c, [x, n, c] { return static_cast<int>(std::upper_bound(x, x + n, c) - x); });
  if (c < x[n - 1]) return beyondNode(axis, n - 1, c);
  if (c >= x[0]) return beyondNode(axis, 0, c);
  // The last node above c, counted from the start of a decreasing axis.
  const auto above = std::partition_point(x, x + n, [c](float v) { return v > c; });
  const int k = std::clamp(static_cast<int>(above - x) - 1, 0, n - 2);
  return interpolate(axis, k + 1, k, c);
}

void OAScaleTransformation(OASet* set) {
  scaleAxis(set->xAxis);
  scaleAxis(set->yAxis);
  const int n = heldPoints(*set);
  scaleCoords(set->x.data(), n, set->xAxis, set->xScaled.data());
  scaleCoords(set->y.data(), n, set->yAxis, set->yScaled.data());
}

void OAInitializeTiles(OASet* set) {
  set->nTilesX = set->nTilesY = kOATiles;
  axisTiles(set->xAxis, &set->tileX0, &set->tileDx, &set->tileInvDx);
  axisTiles(set->yAxis, &set->tileY0, &set->tileDy, &set->tileInvDy);
}

void OASortDataPoints(OASet* set) {
  const int n = heldPoints(*set);
  std::vector<int> tile(n);
  for (int k = 0; k < n; ++k) {
    const int ix = tileOf(set->xScaled[k], set->tileX0, set->tileInvDx, kOATiles);
    const int iy = tileOf(set->yScaled[k], set->tileY0, set->tileInvDy, kOATiles);
    // Tiles are laid out row by row: iy outer, ix inner.
    tile[k] = ix >= 0 && iy >= 0 ? iy * kOATiles + ix : -1;
  }
  std::vector<int32_t> first, last;
  const std::vector<int> order = sortIntoTiles(tile, kOATiles * kOATiles, first, last);
  for (auto* a : {&set->x, &set->xScaled, &set->y, &set->yScaled, &set->value, &set->error, &set->weight})
    applyOrder(*a, order);
  applyOrder(set->inUse, order);
  for (int iy = 0; iy < kOATiles; ++iy)
    for (int ix = 0; ix < kOATiles; ++ix) {
      set->tileFirst[ix][iy] = first[iy * kOATiles + ix];
      set->tileLast[ix][iy] = last[iy * kOATiles + ix];
    }
  set->nPoints = set->nSorted = static_cast<int32_t>(order.size());
}

int OAPackData(OASet* set) {
  if (set->nPoints < 1) {
    set->nPoints = 0;
    return 0;
  }
  const int n = heldPoints(*set);
  int kept = 0;
  for (int k = 0; k < n; ++k) {
    if (set->inUse[k] == 0 || set->value[k] == xmiss) continue;
    set->x[kept] = set->x[k];
    set->y[kept] = set->y[k];
    set->value[kept] = set->value[k];
    set->error[kept] = set->error[k];
    set->weight[kept] = set->weight[k];
    set->inUse[kept] = set->inUse[k];
    ++kept;
  }
  const int removed = set->nPoints - kept;
  set->nPoints = kept;
  return removed;
}

double OAEstimateValueT(float xs, float ys, float Lx, float Ly, float* spread, float* dist2, int* count,
                        const OASet* set) {
  presetNoEstimate(spread, dist2, count);
  float ax = searchFactor(set->xAxis, Lx);
  float ay = searchFactor(set->yAxis, Ly);
  if (ax == 0.0f || ay == 0.0f || !std::isfinite(xs) || !std::isfinite(ys)) return 0.0;
  const int n = heldPoints(*set);
  const EstimatePoints points{set->xScaled.data(), set->yScaled.data(), set->value.data(),
                              set->weight.data(),  set->error.data(),   set->inUse.data()};
  EstimateSums sums;
  for (int pass = 0; pass < 3; ++pass) {
    int ixA, ixB, iyA, iyB;
    tileSpan(xs, 3.0f / ax, set->tileX0, set->tileDx, set->tileInvDx, kOATiles, &ixA, &ixB);
    tileSpan(ys, 3.0f / ay, set->tileY0, set->tileDy, set->tileInvDy, kOATiles, &iyA, &iyB);
    const EstimateQuery query{xs, ys, ax, ay, set->xAxis.invMaxLength, set->yAxis.invMaxLength};
    // One run per row of the search box (empty ones included: leaving them
    // out made each row wait for the one before), summed in one call so
    // that the sums stay in registers across the rows.
    const ReachByRow reach(*set, query);
    PointRun runs[kOATiles];
    const int nRuns = iyB - iyA + 1;
    for (int iy = iyA; iy <= iyB; ++iy) runs[iy - iyA] = reach.run(iy, ixA, ixB, n);
    sums = addGaussianRuns(points, runs, nRuns, query);
    // The next pass doubles the radius and the width of the Gaussian.
    ax *= 0.5f;
    ay *= 0.5f;
    if (sums.enough()) break;
  }
  return sums.finish(spread, dist2, count);
}

double OAEstimateValue(float x, float y, float Lx, float Ly, float* spread, float* dist2, int* count,
                       const OASet* set) {
  return OAEstimateValueT(static_cast<float>(OATransformCoord(x, set->xAxis)),
                          static_cast<float>(OATransformCoord(y, set->yAxis)), Lx, Ly, spread, dist2, count, set);
}

int OAFindVeryClosePoint(float x, float y, float tolX, float tolY, const OASet* set) {
  const float xs = static_cast<float>(OATransformCoord(x, set->xAxis));
  const float ys = static_cast<float>(OATransformCoord(y, set->yAxis));
  const int ix = clampedTile(xs, set->tileX0, set->tileInvDx, kOATiles);
  const int iy = clampedTile(ys, set->tileY0, set->tileInvDy, kOATiles);
  const int n = heldPoints(*set);
  const float invX = set->xAxis.invMaxLength, invY = set->yAxis.invMaxLength;
  int best = -1;
  float bestD2 = 0.0f, bestDx = 0.0f, bestDy = 0.0f;
  auto visit = [&](int x0, int x1, int y0, int y1) {
    for (int jy = std::max(y0, 0); jy <= std::min(y1, kOATiles - 1); ++jy)
      for (int jx = std::max(x0, 0); jx <= std::min(x1, kOATiles - 1); ++jx) {
        const int last = std::min(set->tileLast[jx][jy], n - 1);
        for (int k = std::max(set->tileFirst[jx][jy], 0); k <= last; ++k) {
          if (set->inUse[k] == 0) continue;
          const float dx = (xs - set->xScaled[k]) * invX;
          const float dy = (ys - set->yScaled[k]) * invY;
          const float d2 = dx * dx + dy * dy;
          if (best >= 0 && !(d2 < bestD2)) continue;
          best = k;
          bestD2 = d2;
          bestDx = dx;
          bestDy = dy;
        }
      }
  };
  visit(ix, ix, iy, iy);
  if (best < 0) visit(ix - 1, ix + 1, iy - 1, iy + 1);
  if (best < 0 || !(std::fabs(bestDx) <= tolX) || !(std::fabs(bestDy) <= tolY)) return -1;
  return best;
}

int OARemoveOutliers(OASet* set, float factor, float x0, float x1, float y0, float y1) {
  const int nx = axisNodes(set->xAxis), ny = axisNodes(set->yAxis);
  const size_t cells = static_cast<size_t>(nx) * ny;
  if (set->field.size() < cells || set->spread.size() < cells) return 0;
  const float invW = 1.0f / (x1 - x0), invH = 1.0f / (y1 - y0);
  const float* xn = set->xAxis.nodes.data();
  const float* yn = set->yAxis.nodes.data();
  auto bilinear = [&](const std::vector<float>& g, int i, int j, float fx, float fy) {
    const size_t row = static_cast<size_t>(j) * nx, next = row + nx;
    return (1.0f - fy) * ((1.0f - fx) * g[row + i] + fx * g[row + i + 1]) +
           fy * ((1.0f - fx) * g[next + i] + fx * g[next + i + 1]);
  };
  const int n = heldPoints(*set);
  int flagged = 0;
  for (int k = 0; k < n; ++k) {
    if (set->inUse[k] == 0) continue;
    const float u = (set->x[k] - x0) * invW, v = (set->y[k] - y0) * invH;
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) continue;
    const int i = FindBin(xn, nx, set->x[k]);
    const int j = FindBin(yn, ny, set->y[k]);
    if (i < 0 || j < 0) continue;
    const float fx = (set->x[k] - xn[i]) / (xn[i + 1] - xn[i]);
    const float fy = (set->y[k] - yn[j]) / (yn[j + 1] - yn[j]);
    const float ratio = std::fabs(bilinear(set->field, i, j, fx, fy) - set->value[k]) /
                        bilinear(set->spread, i, j, fx, fy);
    if (ratio > factor) {
      set->inUse[k] = 0;
      ++flagged;
    }
  }
  return flagged;
}

double OACovariance(float x1, float x2, float y1, float y2, float c, float Lx, float Ly) {
  const double u = (double(x1) - x2) / Lx, v = (double(y1) - y2) / Ly;
  return c * std::exp(-(u * u + v * v));
}

int OAObjectASetup(OASet* set, int /*unused*/, float* C, float* alpha, float* sd) {
  const int n = heldPoints(*set);
  if (n < 2 || n > kOAMaxCovariancePoints || !UTwrk) return 0;
  std::vector<float> r, p;
  try {
    r.resize(n);
    p.resize(n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Residuals of a first guess at twice the length scales.
  double s1 = 0.0, s2 = 0.0;
  for (int k = 0; k < n; ++k) {
    r[k] = static_cast<float>(set->value[k] -
                              OAEstimateValueT(set->xScaled[k], set->yScaled[k], 2.0f, 2.0f, nullptr, nullptr,
                                               nullptr, set));
    s1 += r[k];
    s2 += double(r[k]) * r[k];
  }
  const double mean = s1 / n;
  const double deviation = std::sqrt(std::max(0.0, (s2 - n * mean * mean) / (n - 1)));
  // Residuals without spread leave nothing to analyse (and would divide by 0).
  if (!(deviation > 0.0) || !std::isfinite(deviation)) return 0;
  *sd = static_cast<float>(deviation);
  const size_t dim = static_cast<size_t>(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      C[i * dim + j] = static_cast<float>(OACovariance(set->xScaled[i], set->xScaled[j], set->yScaled[i],
                                                       set->yScaled[j], 1.0f, set->xAxis.maxLength,
                                                       set->yAxis.maxLength));
  for (int i = 0; i < n; ++i) {
    // The noise of a point grows with its value: 0.1 (value - 13), at least 0.02.
    const float noise = std::max(0.1f * (set->value[i] - 13.0f), 0.02f);
    UTwrk[i] = noise;
    C[i * dim + i] += noise / *sd;
  }
  if (!LACholeskyDcmpF(n, C, p.data())) return 0;
  LAInvertCholDcmpF(n, C, p.data());
  for (int i = 0; i < n; ++i) {
    double s = 0.0;
    for (int j = 0; j < n; ++j) s += double(C[i * dim + j]) * r[j];
    alpha[i] = static_cast<float>(s / *sd);
  }
  return 1;
}

float OAObjectAEstimateT(float xs, float ys, float fx, float fy, float* err, float* dist2, const OASet* set,
                         const float* Cinv, const float* alpha, float sd, int wantErr) {
  // Without its scratch (or beyond it) the analysis has no correction to add.
  int n = heldPoints(*set);
  if (n > kOAMaxCovariancePoints || !UTwrk) n = 0;
  const float lx = fx * set->xAxis.maxLength, ly = fy * set->yAxis.maxLength;
  double s = 0.0;
  for (int k = 0; k < n; ++k) {
    UTwrk[k] = static_cast<float>(OACovariance(xs, set->xScaled[k], ys, set->yScaled[k], 1.0f, lx, ly));
    s += double(UTwrk[k]) * alpha[k];
  }
  int count = 0;
  const float estimate =
      static_cast<float>(OAEstimateValueT(xs, ys, 2.0f, 2.0f, err, dist2, &count, set) + s * sd);
  OAEstimateValueT(xs, ys, 1.0f, 1.0f, err, dist2, &count, set);
  if (wantErr && err) {
    if (n == 0) {
      *err = sd;
    } else {
      const size_t dim = static_cast<size_t>(n);
      double e = 1.0;
      for (int i = 0; i < n; ++i) {
        double row = 0.0;
        for (int j = 0; j < n; ++j) row += double(Cinv[i * dim + j]) * UTwrk[j];
        e -= UTwrk[i] * row;
      }
      *err = e > 0.0 ? static_cast<float>(std::sqrt(e) * sd) : 1.0f;
    }
  }
  return estimate;
}

}  // namespace bromlet
