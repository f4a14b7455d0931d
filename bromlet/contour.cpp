#include "bromlet/contour.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/lifecycle.h"

namespace bromlet {

int CToutpthFormat = 0;

namespace {

constexpr int kListGrowth = 10000;

// The level lies strictly between the two node values.
bool crosses(float a, float b, float level) { return (a < level && b > level) || (a > level && b < level); }

int positionI(int32_t position) { return static_cast<int16_t>(position & 0xFFFF); }
int positionJ(int32_t position) { return static_cast<int16_t>(static_cast<uint32_t>(position) >> 16); }

bool validSizes(int nx, int ny) { return nx >= 1 && ny >= 1 && nx <= kContourMaxNodes && ny <= kContourMaxNodes; }

struct FreeDeleter {
  void operator()(GridCrossing* p) const { std::free(p); }
};

}  // namespace

GridCrossing* CTsetgs(float* field, float level, int nx, int ny, int* count) {
  *count = 0;
  if (!validSizes(nx, ny)) return nullptr;
  const size_t nodes = size_t(nx) * ny;
  for (size_t k = 0; k < nodes; ++k) {
    if (field[k] != level) continue;
    // value * 0.99999 leaves 0 (and the smallest numbers) on the level; the
    // next float below it moves them off.
    const float moved = field[k] * 0.99999f;
    field[k] = moved != level ? moved : std::nextafter(level, -std::numeric_limits<float>::infinity());
  }
  size_t room = kListGrowth;
  auto* list = static_cast<GridCrossing*>(std::malloc(room * sizeof(GridCrossing)));
  if (!list) return nullptr;
  size_t n = 0;
  auto append = [&](int i, int j, uint8_t side) {
    if (n == room) {
      // Growing by a share of the list keeps filling it linear in its length.
      const size_t bigger = room + std::max<size_t>(kListGrowth, room / 2);
      auto* grown = static_cast<GridCrossing*>(std::realloc(list, bigger * sizeof(GridCrossing)));
      if (!grown) return false;
      list = grown;
      room = bigger;
    }
    list[n++] = GridCrossing{static_cast<int16_t>(i), static_cast<int16_t>(j), side};
    return true;
  };
  auto f = [&](int i, int j) { return field[size_t(j) * nx + i]; };
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const bool ok = (i >= nx - 1 || !crosses(f(i + 1, j), f(i, j), level) || append(i, j, kSideAlongX)) &&
                      (j >= ny - 1 || !crosses(f(i, j), f(i, j + 1), level) || append(i, j, kSideAlongY));
      if (!ok) {
        std::free(list);
        return nullptr;
      }
    }
  *count = static_cast<int>(n);
  return list;
}

int CTstapth(const float* field, int nx, int ny, const GridCrossing* list, int count, int notFound) {
  auto f = [&](int i, int j) { return field[size_t(j) * nx + i]; };
  for (int k = 0; k < count; ++k) {
    const GridCrossing& c = list[k];
    // Boundary crossings where the values fall counter-clockwise along the
    // boundary: a path with the higher values on its left enters the grid there.
    if (c.side == kSideAlongX && ((c.j == 0 && f(c.i, 0) > f(c.i + 1, 0)) ||
                                  (c.j == ny - 1 && f(c.i, c.j) < f(c.i + 1, c.j))))
      return k;
    if (c.side == kSideAlongY && ((c.i == 0 && f(0, c.j) < f(0, c.j + 1)) ||
                                  (c.i == nx - 1 && f(c.i, c.j) > f(c.i, c.j + 1))))
      return k;
  }
  for (int k = 0; k < count; ++k)
    if (list[k].side != kSideUsed) return k;
  return notFound;
}

int CTconpth(const float* field, int nx, int ny, const GridCrossing* list, int count, int32_t position, int side,
             int index, int notFound) {
  const int i = positionI(position), j = positionJ(position);
  const int p = index;
  auto f = [&](int ii, int jj) { return field[size_t(jj) * nx + ii]; };
  struct Lookup {
    int i, j, side, lo, hi;
  };
  // The three other sides of the cell the path enters, in the order the path
  // looks for them, each in the window of list positions that must hold it:
  // the list is in scan order and only ever shrinks.
  Lookup order[3];
  if (side == kSideAlongX && i >= 0 && i + 1 < nx && j >= 0 && j < ny) {
    const float a = f(i, j), b = f(i + 1, j);
    if (a < b) {  // into the cell below
      order[0] = {i + 1, j - 1, kSideAlongY, p - 1 - 2 * nx, p - 1};
      order[1] = {i, j - 1, kSideAlongX, p - 1 - 2 * nx, p - 1};
      order[2] = {i, j - 1, kSideAlongY, p - 2 * nx - 7, p - 1};
    } else if (a > b) {  // into the cell above
      order[0] = {i, j, kSideAlongY, p + 1, p + 1};
      order[1] = {i, j + 1, kSideAlongX, p + 1, p + 1 + 2 * nx};
      order[2] = {i + 1, j, kSideAlongY, p + 1, p + 4};
    } else {
      return notFound;
    }
  } else if (side == kSideAlongY && i >= 0 && i < nx && j >= 0 && j + 1 < ny) {
    const float a = f(i, j), b = f(i, j + 1);
    if (a < b) {  // into the cell to the right
      order[0] = {i, j + 1, kSideAlongX, p + 1, p + 1 + 2 * nx};
      order[1] = {i + 1, j, kSideAlongY, p + 1, p + 2};
      order[2] = {i, j, kSideAlongX, p - 1, p - 1};
    } else if (a > b) {  // into the cell to the left
      order[0] = {i - 1, j, kSideAlongX, p - 3, p - 1};
      order[1] = {i - 1, j, kSideAlongY, p - 2, p - 1};
      order[2] = {i - 1, j + 1, kSideAlongX, p + 1, p + 1 + 2 * nx};
    } else {
      return notFound;
    }
  } else {
    return notFound;
  }
  for (const Lookup& l : order) {
    const int found = CTfindi(l.i, l.j, l.side, list, count, l.lo, l.hi, notFound);
    if (found != notFound) return found;
  }
  return notFound;
}

int CTfindi(int i, int j, int side, const GridCrossing* list, int count, int lo, int hi, int notFound) {
  if (i == notFound || j == notFound || side == kSideUsed) return notFound;
  lo = std::max(lo, 0);
  hi = std::min(hi, count - 1);
  for (int k = lo; k <= hi; ++k)
    if (list[k].i == i && list[k].j == j && list[k].side == side) return k;
  return notFound;
}

void CTaddpoi(const float* field, float level, const float* x, int nx, const float* y, int /*ny*/,
              int32_t position, int side) {
  if (!Vfp || !Vip || nVp >= kContourPathPoints) return;
  const int i = positionI(position), j = positionJ(position);
  auto f = [&](int ii, int jj) { return field[size_t(jj) * nx + ii]; };
  float px = x[i], py = y[j];
  // The two node values differ on a crossed side; an equal pair (a side that
  // is not crossed) gives the node itself.
  if (side == kSideAlongX) {
    const float d = f(i + 1, j) - f(i, j);
    if (d != 0.0f) px = x[i] + (level - f(i, j)) / d * (x[i + 1] - x[i]);
  } else if (side == kSideAlongY) {
    const float d = f(i, j + 1) - f(i, j);
    if (d != 0.0f) py = y[j] + (level - f(i, j)) / d * (y[j + 1] - y[j]);
  }
  Vfp[2 * nVp] = px;
  Vfp[2 * nVp + 1] = py;
  Vip[2 * nVp] = VX.pixel(px);
  Vip[2 * nVp + 1] = VY.pixel(py);
  ++nVp;
}

int CTpackgs(GridCrossing* list, int count) {
  return static_cast<int>(std::remove_if(list, list + count, [](const GridCrossing& c) { return c.side == kSideUsed; }) -
                          list);
}

int CTtrace(const float* field, const float* x, int nx, const float* y, int ny, float level,
            const std::function<void()>& onPiece) {
  if (!Vfp || !Vip || !validSizes(nx, ny)) return 0;
  std::vector<float> grid;
  try {
    grid.assign(field, field + size_t(nx) * ny);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int count = 0;
  std::unique_ptr<GridCrossing, FreeDeleter> crossings(CTsetgs(grid.data(), level, nx, ny, &count));
  if (!crossings) return 0;
  GridCrossing* list = crossings.get();
  const float* g = grid.data();
  constexpr int kNone = -1;
  auto add = [&](int k) { CTaddpoi(g, level, x, nx, y, ny, CTposition(list[k].i, list[k].j), list[k].side); };
  auto handOn = [&] {
    if (nVp >= 2) onPiece();
  };
  for (int start; (start = CTstapth(g, nx, ny, list, count, kNone)) != kNone;) {
    nVp = 0;
    const uint8_t startSide = list[start].side;
    add(start);
    list[start].side = kSideUsed;
    int current = start;
    uint8_t currentSide = startSide;
    for (;;) {
      const int next =
          CTconpth(g, nx, ny, list, count, CTposition(list[current].i, list[current].j), currentSide, current, kNone);
      if (next == kNone) break;
      currentSide = list[next].side;
      add(next);
      list[next].side = kSideUsed;
      current = next;
      if (nVp > kContourPieceSplit) {
        handOn();
        Vfp[0] = Vfp[2 * (nVp - 1)];
        Vfp[1] = Vfp[2 * (nVp - 1) + 1];
        Vip[0] = Vip[2 * (nVp - 1)];
        Vip[1] = Vip[2 * (nVp - 1) + 1];
        nVp = 1;
      }
    }
    // A path that leads back to its start is closed by repeating that point.
    list[start].side = startSide;
    if (CTconpth(g, nx, ny, list, count, CTposition(list[current].i, list[current].j), currentSide, current,
                 kNone) == start)
      add(start);
    list[start].side = kSideUsed;
    handOn();
    count = CTpackgs(list, count);
  }
  return 1;
}

void CTSelectLines(float g1, float g2, int wanted, float vmin, float* first, float* step, float* last) {
  *first = 1.0f;
  *step = 1.0f;
  *last = 0.0f;
  const double za = CMapCalZval(g1), zb = CMapCalZval(g2);
  const double range = std::fabs(za - zb);
  if (range == 0.0 || !std::isfinite(range)) return;
  double s = std::pow(10.0, std::floor(std::log10(range) - 0.5));
  // range / s is at least sqrt(10), so the rule that halves the step for
  // fewer than two steps never applies.
  const double c = std::trunc(range / s);
  if (c >= wanted && c <= wanted + 2.0)
    s *= 2.0;
  else if (c > wanted + 2.0)
    s *= 5.0;
  double lo, hi;
  if (za < zb) {
    lo = std::floor(za / s) * s;
    hi = std::ceil(zb / s) * s;
  } else {
    lo = std::ceil(za / s) * s;
    hi = std::floor(zb / s) * s;
  }
  s = std::copysign(s, zb - za);
  // The first level moves past vmin (the last level of a previous band).
  const double k = std::trunc((double(vmin) - lo) / s) + 1.0;
  if (k >= 1.0) lo += k * s;
  *first = static_cast<float>(lo);
  *step = static_cast<float>(s);
  *last = static_cast<float>(hi);
}

}  // namespace bromlet
