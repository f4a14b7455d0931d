/*
 * Estimates a field in three dimensions as weighted means of nearby scattered points, and writes
 * the finished grid as a text table. Everything lives in one D3Set: the grid step spaces the
 * nodes, stretches the coordinates, lays tiles over the stretched space and reorders the point
 * arrays by tile. Estimates read those arrays through the tile tables, so moved points or changed
 * axes call for scaling and sorting again first. The field step runs one estimate per node, and
 * the writer takes its numbers from the nodes, field and relError.
 */
#include "bromlet/objective_analysis_3d.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "bromlet/oa_detail.h"
#include "bromlet/text_output.h"
#include "platform/cnumeric.h"

namespace bromlet {

using namespace oa_detail;

namespace {

// The Gaussian weights e^(-i/10) to five decimals, held as doubles.
const std::array<double, 101>& weightTable() {
  static const std::array<double, 101> table = [] {
    std::array<double, 101> t{};
    // The 101 entries span exponents 0 to 10 in steps of 0.1, which covers the d2 < 10 cut of
    // D3EstimateValueT; entry 10 is e^-1 rounded to 0.36788.
    for (int i = 0; i <= 100; ++i) t[i] = std::round(std::exp(-i / 10.0) * 1.0e5) / 1.0e5;
    return t;
  }();
  return table;
}

int heldPoints(const D3Set& s) {
  const size_t held =
      std::min({s.x.size(), s.xScaled.size(), s.y.size(), s.yScaled.size(), s.z.size(), s.zScaled.size(),
                s.value.size(), s.error.size(), s.weight.size(), s.inUse.size()});
  return usablePoints(s.nPoints, held);
}

void allocAxis(OAAxisGrid& axis, int n) {
  axis.nNodes = n;
  axis.nodes.assign(n, 0.0f);
  axis.scaledNodes.assign(n, 0.0f);
  axis.lengths.assign(n, 0.0f);
}

// Twelve tiles from the first scaled node (no margin), each 1/11 of the span.
void axisTiles(const OAAxisGrid& a, int32_t* nTiles, float* origin, float* width, float* inv) {
  const int n = axisNodes(a);
  *nTiles = kD3Tiles;
  *origin = n > 0 ? a.scaledNodes[0] : 0.0f;
  // Eleven widths span the nodes, so the last node falls in the twelfth tile instead of on the
  // outer edge: a span of 22 gives width 2 and index 22 / 2 = 11. A single node gives span 0, and
  // usableTileWidth must then supply a width that can be inverted.
  const float span = n > 0 ? a.scaledNodes[n - 1] - a.scaledNodes[0] : 0.0f;
  *width = usableTileWidth(span * 0.09090909f, a.maxLength);
  *inv = 1.0f / *width;
}

}  // namespace

int D3AllocSet(D3Set* set, int nx, int ny, int nz, int maxPoints) {
  D3FreeSet(set);
  nx = std::max(nx, 1);
  ny = std::max(ny, 1);
  nz = std::max(nz, 1);
  // The product is formed in double because it can exceed int: 2000 nodes per axis make 8e9 cells,
  // above INT_MAX, and return 0. A negative maxPoints would turn into a huge size in assign.
  if (maxPoints < 0 || double(nx) * ny * nz > INT_MAX) return 0;
  try {
    allocAxis(set->xAxis, nx);
    allocAxis(set->yAxis, ny);
    allocAxis(set->zAxis, nz);
    for (auto* a : {&set->x, &set->xScaled, &set->y, &set->yScaled, &set->z, &set->zScaled, &set->value,
                    &set->error, &set->weight})
      a->assign(maxPoints, 0.0f);
    // Points start flagged off, so the caller must set inUse as well as the coordinates before a
    // point counts in an estimate.
    set->inUse.assign(maxPoints, 0);
    const size_t cells = size_t(nx) * ny * nz;
    for (auto* g : {&set->field, &set->spread, &set->relError}) g->assign(cells, 0.0f);
  } catch (const std::bad_alloc&) {
    D3FreeSet(set);
    return 0;
  }
  set->nPoints = set->nSorted = 0;
  set->capacity = maxPoints;
  return 1;
}

// Swapping with an empty vector gives the memory back, which clear() would not. Ranges, titles and
// tile tables keep their contents.
void D3FreeSet(D3Set* set) {
  for (auto* a : {&set->x, &set->xScaled, &set->y, &set->yScaled, &set->z, &set->zScaled, &set->value,
                  &set->error, &set->weight, &set->field, &set->spread, &set->relError})
    std::vector<float>().swap(*a);
  std::vector<uint8_t>().swap(set->inUse);
  for (OAAxisGrid* axis : {&set->xAxis, &set->yAxis, &set->zAxis}) *axis = OAAxisGrid{};
  set->nPoints = set->nSorted = set->capacity = 0;
}

// The order is fixed: scaling needs the nodes and lengths, the tiles need the scaled nodes, and
// the sort needs the tiles and the scaled points. The sort drops outside points for good, so a
// second call with wider ranges works on what the first one kept.
int D3GenerateGrid(D3Set* set, float px, float py, float pz) {
  const int n = heldPoints(*set);
  struct Axis {
    const std::vector<float>& coords;
    OAAxisGrid& grid;
    float min, max, percent;
    float& largest;
  };
  const Axis axes[] = {{set->x, set->xAxis, set->xmin, set->xmax, px, set->xGridMaxLength},
                       {set->y, set->yAxis, set->ymin, set->ymax, py, set->yGridMaxLength},
                       {set->z, set->zAxis, set->zmin, set->zmax, pz, set->zGridMaxLength}};
  for (const Axis& a : axes)
    a.largest = static_cast<float>(OASetupAxisGrid(a.coords.data(), n, a.min, a.max, a.percent, a.grid.nodes.data(),
                                                   a.grid.lengths.data(), axisNodes(a.grid)));
  D3ScaleTransformation(set);
  axisTiles(set->xAxis, &set->nTilesX, &set->tileX0, &set->tileDx, &set->tileInvDx);
  axisTiles(set->yAxis, &set->nTilesY, &set->tileY0, &set->tileDy, &set->tileInvDy);
  axisTiles(set->zAxis, &set->nTilesZ, &set->tileZ0, &set->tileDz, &set->tileInvDz);
  D3SortDataPoints(set);
  return 1;
}

void D3ScaleTransformation(D3Set* set) {
  scaleAxis(set->xAxis);
  scaleAxis(set->yAxis);
  scaleAxis(set->zAxis);
  const int n = heldPoints(*set);
  for (int k = 0; k < n; ++k) {
    set->xScaled[k] = static_cast<float>(OATransformCoord(set->x[k], set->xAxis));
    set->yScaled[k] = static_cast<float>(OATransformCoord(set->y[k], set->yAxis));
    set->zScaled[k] = static_cast<float>(OATransformCoord(set->z[k], set->zAxis));
  }
}

void D3SortDataPoints(D3Set* set) {
  const int n = heldPoints(*set);
  std::vector<int> tile(n);
  for (int k = 0; k < n; ++k) {
    const int ix = tileOf(set->xScaled[k], set->tileX0, set->tileInvDx, kD3Tiles);
    const int iy = tileOf(set->yScaled[k], set->tileY0, set->tileInvDy, kD3Tiles);
    const int iz = tileOf(set->zScaled[k], set->tileZ0, set->tileInvDz, kD3Tiles);
    // Tiles are laid out with iz outermost and ix innermost.
    tile[k] = ix >= 0 && iy >= 0 && iz >= 0 ? (iz * kD3Tiles + iy) * kD3Tiles + ix : -1;
  }
  std::vector<int32_t> first, last;
  const std::vector<int> order = sortIntoTiles(tile, kD3Tiles * kD3Tiles * kD3Tiles, first, last);
  for (auto* a : {&set->x, &set->xScaled, &set->y, &set->yScaled, &set->z, &set->zScaled, &set->value,
                  &set->error, &set->weight})
    applyOrder(*a, order);
  applyOrder(set->inUse, order);
  for (int iz = 0; iz < kD3Tiles; ++iz)
    for (int iy = 0; iy < kD3Tiles; ++iy)
      for (int ix = 0; ix < kD3Tiles; ++ix) {
        // Same numbering as above: ix 3, iy 2, iz 1 gives (1 * 12 + 2) * 12 + 3 = 171, whereas the
        // tables are indexed [3][2][1].
        const int t = (iz * kD3Tiles + iy) * kD3Tiles + ix;
        set->tileFirst[ix][iy][iz] = first[t];
        set->tileLast[ix][iy][iz] = last[t];
      }
  set->nPoints = set->nSorted = static_cast<int32_t>(order.size());
}

double D3EstimateValueT(float xs, float ys, float zs, float Lx, float Ly, float Lz, float* spread, float* dist2,
                        int* count, const D3Set* set) {
  presetNoEstimate(spread, dist2, count);
  float ax = searchFactor(set->xAxis, Lx), ay = searchFactor(set->yAxis, Ly), az = searchFactor(set->zAxis, Lz);
  if (ax == 0.0f || ay == 0.0f || az == 0.0f || !std::isfinite(xs) || !std::isfinite(ys) || !std::isfinite(zs))
    return 0.0;
  const int n = heldPoints(*set);
  const double* table = weightTable().data();
  const float invX = set->xAxis.invMaxLength, invY = set->yAxis.invMaxLength, invZ = set->zAxis.invMaxLength;
  EstimateSums sums;
  for (int pass = 0; pass < 3; ++pass) {
    int ixA, ixB, iyA, iyB, izA, izB;
    tileSpan(xs, 3.0f / ax, set->tileX0, set->tileDx, set->tileInvDx, kD3Tiles, &ixA, &ixB);
    tileSpan(ys, 3.0f / ay, set->tileY0, set->tileDy, set->tileInvDy, kD3Tiles, &iyA, &iyB);
    tileSpan(zs, 3.0f / az, set->tileZ0, set->tileDz, set->tileInvDz, kD3Tiles, &izA, &izB);
    // A wider pass meets the earlier points again with new weights, so sums carried over would
    // count them twice.
    sums = EstimateSums{};
    for (int iz = izA; iz <= izB; ++iz)
      for (int iy = iyA; iy <= iyB; ++iy)
        for (int ix = ixA; ix <= ixB; ++ix) {
          // The tile tables date from the last sort; the clamps keep k inside the arrays if
          // nPoints has shrunk since.
          const int last = std::min(set->tileLast[ix][iy][iz], n - 1);
          for (int k = std::max(set->tileFirst[ix][iy][iz], 0); k <= last; ++k) {
            if (set->inUse[k] == 0) continue;
            const float dx = std::fabs(xs - set->xScaled[k]);
            const float dy = std::fabs(ys - set->yScaled[k]);
            const float dz = std::fabs(zs - set->zScaled[k]);
            const float d2 = (ax * dx) * (ax * dx) + (ay * dy) * (ay * dy) + (az * dz) * (az * dz);
            // Cuts the corners of the search box: offsets of 2 on all three axes, after the
            // factors, give 12 and drop out. Written as a negation so that a NaN distance is
            // skipped too, before it could index the table.
            if (!(d2 < 10.0f)) continue;
            // Measured in largest length scales without the search factors, so dist2 stays
            // comparable whatever Lx or the pass.
            const double nx = double(dx) * invX, ny = double(dy) * invY, nz = double(dz) * invZ;
            sums.add(tableWeight(table, d2), set->value[k], set->weight[k], set->error[k],
                     nx * nx + ny * ny + nz * nz);
          }
        }
    // Halving the factor doubles the reach and quarters d2: a point at 12 is refused in one pass
    // and enters the next at 3. The third pass is the last, and its sums are used even if they are
    // not enough.
    ax *= 0.5f;
    ay *= 0.5f;
    az *= 0.5f;
    if (sums.enough()) break;
  }
  return sums.finish(spread, dist2, count);
}

double D3EstimateValue(float x, float y, float z, float Lx, float Ly, float Lz, float* spread, float* dist2,
                       int* count, const D3Set* set) {
  // Same transform and float rounding as for the stored points, so a query at a point's own
  // coordinates is at distance 0 from it.
  return D3EstimateValueT(static_cast<float>(OATransformCoord(x, set->xAxis)),
                          static_cast<float>(OATransformCoord(y, set->yAxis)),
                          static_cast<float>(OATransformCoord(z, set->zAxis)), Lx, Ly, Lz, spread, dist2, count,
                          set);
}

void D3EstimateField(D3Set* set) {
  const int nx = axisNodes(set->xAxis), ny = axisNodes(set->yAxis), nz = axisNodes(set->zAxis);
  const size_t cells = size_t(nx) * ny * nz;
  if (set->field.size() < cells || set->spread.size() < cells || set->relError.size() < cells) return;
  for (int iz = 0; iz < nz; ++iz)
    for (int iy = 0; iy < ny; ++iy)
      for (int ix = 0; ix < nx; ++ix) {
        const size_t node = (size_t(iz) * ny + iy) * nx + ix;
        int count = 0;
        // A node that no point reaches gets field 0; relError at kOANoEstimate is what tells it
        // from a true 0.
        set->field[node] = static_cast<float>(D3EstimateValueT(
            set->xAxis.scaledNodes[ix], set->yAxis.scaledNodes[iy], set->zAxis.scaledNodes[iz], 1.0f, 1.0f, 1.0f,
            &set->spread[node], &set->relError[node], &count, set));
      }
}

int D3WriteFieldQEL(const char* path, const char* cruise, const char* date, const D3Set* set) {
  using qel::platform::cformat;
  const int nx = axisNodes(set->xAxis), ny = axisNodes(set->yAxis), nz = axisNodes(set->zAxis);
  const size_t cells = size_t(nx) * ny * nz;
  if (set->field.size() < cells || set->relError.size() < cells) return 1;
  if (!cruise) cruise = "";
  if (!date) date = "";
  TextOutput out(path ? path : "");
  if (!out.good()) return 1;
  // The error column is labelled after the title without its units part.
  std::string title(set->title);
  // Without a bracket, find gives npos and the title stays whole; "Oxygen[ml/l]" yields the label
  // "Error Oxygen [rel. units]".
  title = title.substr(0, title.find('['));
  const std::string errorLabel = "Error " + title + " [rel. units]";
  // The literal is split after \xb0 because E is a hex digit and would be read as part of the
  // escape.
  out.write(cformat("Cruise\tStation\tType\tmon/day/yr\tLon (\xb0"
                    "E)\tLat (\xb0"
                    "N)\tBot. Depth [m]\t%s\t%s\t%s\n",
                    set->ztitle, set->title, errorLabel.c_str()));
  int station = 0;
  for (int iy = 0; iy < ny; ++iy)
    for (int ix = 0; ix < nx; ++ix) {
      // x runs faster than y, so node (ix, iy) becomes station iy * nx + ix + 1: with nx 10, node
      // (4, 2) is station 25.
      const std::string number = cformat("%d", ++station);
      float lon = set->xAxis.nodes[ix];
      if (lon < 0.0f) lon += 360.0f;
      const float lat = set->yAxis.nodes[iy];
      std::string lines;
      for (int iz = 0; iz < nz; ++iz) {
        const size_t node = (size_t(iz) * ny + iy) * nx + ix;
        // 0 - z, not -z: a node at 0 is written "0", not "-0".
        lines += cformat("%s\t%s\tB\t%s\t%g\t%g\t0\t%g\t%g\t%g\n", cruise, number.c_str(), date, lon, lat,
                         0.0f - set->zAxis.nodes[iz], set->field[node], set->relError[node]);
      }
      out.write(lines);
    }
  // The writes in the loop are not tested one by one; the result of commit decides what the caller
  // gets.
  return out.commit() ? 0 : 1;
}

}  // namespace bromlet
