#pragma once
// Objective analysis (gridding) in two dimensions: a field on a rectangular
// grid estimated from scattered points (x, y, value, error).
//
// Along each axis the nodes are spaced by the data density (a cubic fitted to
// a 10-bin histogram of the coordinates) and every node carries a length
// scale inversely proportional to the local density. Each axis is stretched
// piecewise linearly so that one local length scale becomes one largest
// length scale; distances are measured in these scaled coordinates. An
// estimate is the Gaussian-weighted mean (weights e^(-d^2) from ExpValue,
// times 1/error) of the points within reach, gathered in up to three passes
// that double the radius until the weights suffice. The points are sorted
// into 40 x 40 tiles of the scaled plane so that an estimate only visits the
// tiles its search box touches. A classical objective analysis (covariance
// matrix, Cholesky inversion) builds on the same set.
//
// Order of use for a new grid: fill the points (x, y, value, error, weight,
// inUse, nPoints); OASetupAxisGrid for x and for y (into the nodes and
// lengths of xAxis and yAxis); OAScaleTransformation; OAInitializeTiles;
// OASortDataPoints; then any number of estimates. OAPackData invalidates the
// scaled coordinates and the tiles.
#include <cstdint>
#include <vector>

#include "bromlet/lifecycle.h"

namespace bromlet {

inline constexpr int kOATiles = 40;        // tiles per axis
inline constexpr int kOATitleChars = 121;  // title buffers, 120 characters and the NUL
// Spread and dist2 of an estimate that found no point.
inline constexpr float kOANoEstimate = 1.0e10f;
// Points the covariance-based analysis can take: its per-point scratch lives in UTwrk.
inline constexpr int kOAMaxCovariancePoints = kWorkBufferBytes / static_cast<int>(sizeof(float));

// One axis grid. The three arrays hold nNodes entries each.
struct OAAxisGrid {
  int32_t nNodes = 0;
  std::vector<float> nodes;        // node positions, user units
  std::vector<float> scaledNodes;  // node positions in scaled coordinates (first 0)
  std::vector<float> lengths;      // length scale at each node, user units
  float maxLength = 0;             // largest length scale
  float invMaxLength = 0;          // 1 / maxLength (0 when there is no positive length)
};

// A gridding set. The point arrays hold `capacity` entries (the first
// nPoints in use); the three grids hold nx * ny entries, node (ix, iy) at
// index iy * nx + ix with nx = xAxis.nNodes and ny = yAxis.nNodes.
struct OASet {
  int32_t nPoints = 0;   // points in use
  int32_t nSorted = 0;   // points kept by the last tile sort
  int32_t capacity = 0;  // length of the point arrays
  std::vector<float> x, xScaled, y, yScaled;
  std::vector<float> value;     // xmiss marks a missing value
  std::vector<float> error;     // the point's error
  std::vector<float> weight;    // 1 / error, the factor on the point's Gaussian weight
  std::vector<uint8_t> inUse;   // 0: the point takes no part (missing, outlier, removed)
  std::vector<float> field;     // estimates
  std::vector<float> spread;    // standard deviation of the values each estimate used
  std::vector<float> relError;  // mean squared normalised distance of those values
  OAAxisGrid xAxis, yAxis;
  float xmin = 0, xmax = 0, xslen = 0, xof = 0;  // x range, axis length and page offset
  float ymin = 0, ymax = 0, yslen = 0, yof = 0;
  float sxmin = 0, sxmax = 0, symin = 0, symax = 0;  // secondary ranges of the layout file
  int32_t nTilesX = 0, nTilesY = 0;
  int32_t tileFirst[kOATiles][kOATiles] = {};  // [ix][iy]: first point of the tile
  int32_t tileLast[kOATiles][kOATiles] = {};   // [ix][iy]: last point (first - 1 when empty)
  float tileX0 = 0, tileDx = 0, tileInvDx = 0;  // scaled x of tile column 0, width, 1 / width
  float tileY0 = 0, tileDy = 0, tileInvDy = 0;
  char title[kOATitleChars] = {};
  char xtitle[kOATitleChars] = {};
  char ytitle[kOATitleChars] = {};
};

// Clears every field (no arrays, zero counts); returns 0.
int OAInitializeSet(OASet* set);

// Clears the set and allocates it for a field of w x h (any unit): nx =
// min(trunc(w * 20), maxNx), ny = trunc(nx * h / w), both at least 1; room for
// maxPoints points and the three nx * ny grids. 1 on success; 0 (the set
// cleared) when memory runs out or the sizes cannot be held.
int OAAllocSet(OASet* set, float w, float h, int maxNx, int maxPoints);
// The same with nodesPerUnit x nodes per unit of w (the main program grids
// at 30 per unit).
int OAAllocSetWithDensity(OASet* set, float w, float h, int maxNx, int maxPoints, double nodesPerUnit);
// Its two halves, for a caller that gathers the points before it knows
// whether it grids them (symbols need neither the grids nor the scaled
// coordinates, and a window of 10^6 samples would clear 10 MB for them on
// every redraw). OAAllocPoints clears the set and allocates x, y, value,
// error, weight and inUse for maxPoints points; OAAllocGrid adds the scaled
// coordinates, the two axes and the three grids, keeping the points. 1 on
// success; 0 (the set cleared) when memory runs out or the sizes cannot be
// held.
int OAAllocPoints(OASet* set, int maxPoints);
int OAAllocGrid(OASet* set, float w, float h, int maxNx, double nodesPerUnit);
// OAAllocPoints for a set that is filled again and again: the point arrays
// keep their memory (and, beyond what they had, contents that no point in
// use reads), the rest of the set is cleared. Redrawing a window of millions
// of points then touches no fresh memory.
int OAReusePoints(OASet* set, int maxPoints);

// Releases the arrays and clears the set; returns 0.
int OAFreeSet(OASet* set);

// Places m nodes between min and max by the density of the n coordinates
// (nodes[m] out, user units) and gives each its length scale (lengths[m]
// out): percent of the range at the densest node, growing to about six times
// that where the data are sparse. A range that holds no coordinate is gridded
// evenly. Returns the largest length scale (0 when m < 1).
double OASetupAxisGrid(const float* coords, int n, float min, float max, float percent, float* nodes,
                       float* lengths, int m);

// Scaled coordinate of the user coordinate c on the axis: piecewise linear
// between the nodes, continued linearly beyond them with the end node's
// length scale. An axis without nodes leaves c unchanged.
double OATransformCoord(float c, const OAAxisGrid& axis);

// maxLength, invMaxLength and scaledNodes of both axes; xScaled and yScaled
// of the first nPoints points.
void OAScaleTransformation(OASet* set);

// Tile counts (40 each), the scaled origin of tile 0 (a hair before the first
// node), the tile width (span / 39) and its inverse, for both axes.
void OAInitializeTiles(OASet* set);

// Sorts the points into the tiles (all point arrays move together), drops the
// points outside the 40 x 40 tiles and fills tileFirst / tileLast; nPoints =
// nSorted = the points kept.
void OASortDataPoints(OASet* set);

// Removes the points that are flagged off or whose value is xmiss (the scaled
// coordinates do not move along: scale and sort again afterwards). Returns
// the number removed.
int OAPackData(OASet* set);

// Estimate at the scaled point (xs, ys) with length factors Lx, Ly (1: about
// one largest length scale). Writes the spread of the values used (the single
// point's error when only one was used), their mean squared normalised
// distance and their count. No point within reach (or a set that cannot be
// estimated from): 0.0 with count 0 and spread and dist2 at kOANoEstimate.
// Any output pointer may be null.
double OAEstimateValueT(float xs, float ys, float Lx, float Ly, float* spread, float* dist2, int* count,
                        const OASet* set);
// The same at the user point (x, y).
double OAEstimateValue(float x, float y, float Lx, float Ly, float* spread, float* dist2, int* count,
                       const OASet* set);

// Index of the point in use nearest to the user point (x, y) within its tile,
// or within the 3 x 3 tiles around it when its own holds none, when it lies
// within tolX and tolY (fractions of the largest length scales); -1 otherwise.
int OAFindVeryClosePoint(float x, float y, float tolX, float tolY, const OASet* set);

// Flags off the points in use inside x0..x1, y0..y1 and inside the node
// range whose value departs from the bilinear field by more than factor
// times the bilinear spread. Returns the number flagged off.
int OARemoveOutliers(OASet* set, float factor, float x0, float x1, float y0, float y1);

// c * e^(-((x1 - x2) / Lx)^2 - ((y1 - y2) / Ly)^2).
double OACovariance(float x1, float x2, float y1, float y2, float c, float Lx, float Ly);

// Covariance matrix of the n = nPoints points in scaled coordinates (C: the
// caller's n * n floats, left holding its inverse), the residuals of a first
// guess at twice the length scales, *sd their standard deviation and
// alpha[n] = C^-1 r / sd. The second argument is not used. 1 on success; 0
// when n < 2 or above kOAMaxCovariancePoints, when the residuals have no
// spread, when memory runs out or when C is not positive definite (alpha is
// then not written). Uses UTwrk.
int OAObjectASetup(OASet* set, int unused, float* C, float* alpha, float* sd);

// Objective-analysis estimate at the scaled point (xs, ys) with the length
// factors fx, fy, from the inverse Cinv, alpha and sd of OAObjectASetup. *err
// and *dist2 describe the plain estimate at length factor 1; with wantErr the
// analysis error replaces *err (sd far from every point). Uses UTwrk.
float OAObjectAEstimateT(float xs, float ys, float fx, float fy, float* err, float* dist2, const OASet* set,
                         const float* Cinv, const float* alpha, float sd, int wantErr);

}  // namespace bromlet
