#include "bromlet/drawing/map_frame_bars.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "bromlet/axes.h"
#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"

namespace bromlet::drawing {

namespace {

// Calls piece(a, b, white) for the pieces that reach lo..hi, clipped to it,
// a piece that only touches an end included: the white ones first, so that
// a coloured piece's edge lies over its white neighbour's.
template <typename Piece>
void graduations(float lo, float hi, float start, float step, Piece piece) {
  const double s = std::fabs(step);
  if (lo > hi) std::swap(lo, hi);
  if (!(s > 0.0) || !std::isfinite(s)) return;
  const double k0 = std::floor((lo - start) / s) - 1.0;
  const double k1 = std::ceil((hi - start) / s);
  if (!std::isfinite(k0) || !std::isfinite(k1) || k1 - k0 > kMaxAxisTicks) return;
  for (const bool white : {true, false}) {
    for (double k = k0; k <= k1; ++k) {
      if ((std::fmod(std::fabs(k), 2.0) == 0.0) != white) continue;
      const double a = start + k * s, b = start + (k + 1) * s;
      if (b < lo || a > hi) continue;
      piece(static_cast<float>(std::max<double>(a, lo)), static_cast<float>(std::min<double>(b, hi)), white);
    }
  }
}

// The pixel span of the user span a..b, in increasing order.
std::pair<int, int> span(const AxisSystem& axis, float a, float b) {
  const int p = axis.pixel(a), q = axis.pixel(b);
  return {std::min(p, q), std::max(p, q)};
}

// The outer bars' spans across the edges: below the bottom edge, above the
// top one, left of the left one and right of the right one.
struct Bars {
  std::pair<int, int> bottom, top, left, right;
};

Bars bars(const Device& dev) {
  const int w = mapFrameBarWidth();
  // The canvas's bars end on the edge pixel a pixel short of the library's,
  // as its rectangles cover a pixel more to the right and below.
  const int in = dev.conventions().mapBarsNarrowerOutside ? 1 : 0;
  return {.bottom = {VY.pix0, VY.pix0 + w},
          .top = {VY.pix1 - w + in, VY.pix1},
          .left = {VX.pix0 - w + in, VX.pix0},
          .right = {VX.pix1, VX.pix1 + w - in}};
}

}  // namespace

int mapFrameBarWidth() {
  const double t = std::clamp(0.005 * (VX.length + VY.length), 0.01, 0.09);
  return truncToPixel(VX.pixPerPage * t);
}

void DrawXMapFrame(Device& dev, float start, float step) {
  const Bars b = bars(dev);
  for (const auto& [top, bottom] : {b.top, b.bottom}) {
    for (const auto& [left, right] : {b.left, b.right}) dev.mapBarBox(left, top, right, bottom, true);
  }
  graduations(VX.umin, VX.umax, start, step, [&](float from, float to, bool white) {
    const auto [left, right] = span(VX, from, to);
    dev.mapBarBox(left, b.bottom.first, right, b.bottom.second, white);
    dev.mapBarBox(left, b.top.first, right, b.top.second, white);
  });
}

void DrawYMapFrame(Device& dev, float start, float step) {
  const Bars b = bars(dev);
  graduations(VY.umin, VY.umax, start, step, [&](float from, float to, bool white) {
    const auto [top, bottom] = span(VY, from, to);
    dev.mapBarBox(b.left.first, top, b.left.second, bottom, white);
    dev.mapBarBox(b.right.first, top, b.right.second, bottom, white);
  });
}

}  // namespace bromlet::drawing
