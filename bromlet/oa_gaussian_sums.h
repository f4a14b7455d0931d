#pragma once
// The inner loop of a two-dimensional estimate: the Gaussian-weighted sums
// over a run of points that lie next to each other in the tile-sorted
// arrays (the tiles of one row of the search box follow each other there).
// A grid of 200 x 100 nodes over 10^4 points visits some 1250 points per
// node, so the loop is the whole cost of gridding: it takes several points
// at a time, without a branch per point (a point out of reach or flagged
// off adds zeros). Four lanes do exactly the arithmetic of the
// one-point-at-a-time loop, so only the order of the additions differs
// from it; on processors with AVX-512 blocks of sixteen points run instead
// (oa_gaussian_blocks.h), with the differences they state.
#include <cstdint>

#include "bromlet/oa_detail.h"

namespace bromlet::oa_detail {

// The tile-sorted point arrays an estimate reads.
struct EstimatePoints {
  const float* xScaled = nullptr;
  const float* yScaled = nullptr;
  const float* value = nullptr;
  const float* weight = nullptr;
  const float* error = nullptr;
  const uint8_t* inUse = nullptr;
};

// Position and search factors of one pass: d^2 = (ax dx)^2 + (ay dy)^2,
// points with d^2 >= 10 are out of reach; invX, invY normalise the
// distances by the largest length scales.
struct EstimateQuery {
  float xs = 0, ys = 0;
  float ax = 0, ay = 0;
  float invX = 0, invY = 0;
};

// The sums of one pass, lane by lane (lane j takes points first + j,
// first + j + 4, ... of each run), and the number of points they hold.
// The errors are summed in float: their sum is only read when a single
// point was found, and then it is that point's error exactly.
struct GaussianLanes {
  double W[4] = {}, A[4] = {}, C[4] = {}, D[4] = {}, S1[4] = {}, S2[4] = {};
  float E[4] = {};
  int64_t count = 0;
  // The lanes added up (lane 0 + lane 1 + lane 2 + lane 3).
  EstimateSums total() const;
};

// The points first..last (inclusive) of the arrays; empty when last < first.
struct PointRun {
  int first = 0, last = -1;
};

// The sums of one pass over the points of the runs that are in use and in
// reach, weighted from the 101-entry table ExpValue (e^(-i/10)). The sums
// stay in registers across the runs of one call.
EstimateSums addGaussianRuns(const EstimatePoints& points, const PointRun* runs, int nRuns, const EstimateQuery& q);

}  // namespace bromlet::oa_detail
