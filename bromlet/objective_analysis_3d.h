#pragma once
// Objective analysis in three dimensions (typically longitude, latitude and
// depth): the gridding of objective_analysis.h with a third coordinate, a
// 12 x 12 x 12 tile index and three grids of nx * ny * nz estimates. A
// finished grid can be written as a station spreadsheet in which every
// (x, y) node is a bottle station whose samples are the z nodes.
//
// Order of use: D3AllocSet; fill the points and the axis ranges; D3GenerateGrid;
// D3EstimateField (or single estimates); D3WriteFieldQEL; D3FreeSet.
#include <cstdint>
#include <vector>

#include "bromlet/objective_analysis.h"

namespace bromlet {

inline constexpr int kD3Tiles = 12;  // tiles per axis

// Grids hold nx * ny * nz entries, node (ix, iy, iz) at (iz * ny + iy) * nx + ix.
struct D3Set {
  int32_t nPoints = 0, nSorted = 0, capacity = 0;
  std::vector<float> x, xScaled, y, yScaled, z, zScaled;
  std::vector<float> value, error, weight;  // weight = 1 / error
  std::vector<uint8_t> inUse;
  std::vector<float> field, spread, relError;
  OAAxisGrid xAxis;
  float xmin = 0, xmax = 0, xGridMaxLength = 0;  // range for the grid set-up; largest length it gave
  OAAxisGrid yAxis;
  float ymin = 0, ymax = 0, yGridMaxLength = 0;
  OAAxisGrid zAxis;
  float zmin = 0, zmax = 0, zGridMaxLength = 0;
  int32_t nTilesX = 0;
  float tileX0 = 0, tileDx = 0, tileInvDx = 0;
  int32_t nTilesY = 0;
  float tileY0 = 0, tileDy = 0, tileInvDy = 0;
  int32_t nTilesZ = 0;
  float tileZ0 = 0, tileDz = 0, tileInvDz = 0;
  int32_t tileFirst[kD3Tiles][kD3Tiles][kD3Tiles] = {};  // [ix][iy][iz]
  int32_t tileLast[kD3Tiles][kD3Tiles][kD3Tiles] = {};
  char title[kOATitleChars] = {};
  char xtitle[kOATitleChars] = {};
  char ytitle[kOATitleChars] = {};
  char ztitle[kOATitleChars] = {};
};

// Allocates nx, ny, nz nodes (each at least 1), room for maxPoints points and
// the three grids; nPoints = nSorted = 0. 1 on success; 0 (the set released)
// when memory runs out or the sizes cannot be held.
int D3AllocSet(D3Set* set, int nx, int ny, int nz, int maxPoints);

// Releases every array.
void D3FreeSet(D3Set* set);

// Axis grids of the three axes by data density (percentages px, py, pz of
// the ranges xmin..xmax, ...), scale transformation, tiles and tile sort.
// Returns 1.
int D3GenerateGrid(D3Set* set, float px, float py, float pz);

// maxLength, invMaxLength and scaledNodes of the three axes; the scaled
// coordinates of every point.
void D3ScaleTransformation(D3Set* set);

// Sorts the points into the 12 x 12 x 12 tiles, dropping points outside.
void D3SortDataPoints(D3Set* set);

// Estimate at a scaled point, as OAEstimateValueT with a third axis.
double D3EstimateValueT(float xs, float ys, float zs, float Lx, float Ly, float Lz, float* spread, float* dist2,
                        int* count, const D3Set* set);
// The same at a user point.
double D3EstimateValue(float x, float y, float z, float Lx, float Ly, float Lz, float* spread, float* dist2,
                       int* count, const D3Set* set);

// field, spread and relError at every node (length factors 1).
void D3EstimateField(D3Set* set);

// Writes the grid as a station spreadsheet (tab-separated, Latin-1): a header
// line, then for every (x, y) node a station numbered from 1 with one line
// per z node: cruise label, station, "B", date text, longitude (x, 360 added
// when negative), latitude (y), bottom depth 0, the negated z node, field and
// relError. 0 when written, 1 when the file cannot be created.
int D3WriteFieldQEL(const char* path, const char* cruise, const char* date, const D3Set* set);

}  // namespace bromlet
