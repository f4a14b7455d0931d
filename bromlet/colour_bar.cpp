/*
 * Lays out a colour bar to the right of the plot, in user units and in pixels, and produces its
 * labels one by one. The geometry reads the shared VX and VY, so both axes must be set up first. A
 * caller then passes label indices from firstLabel to lastLabel to colorBarLabel, which may reject
 * some.
 */
#include "bromlet/colour_bar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "bromlet/autoscale.h"
#include "bromlet/axis_system.h"
#include "bromlet/drawing/colour_bar.h"
#include "bromlet/drawing_state.h"

namespace bromlet {

namespace {
constexpr double kMaxLabels = 1000;
}  // namespace

ColorBarGeometry colorBarGeometry(float fontSize, float x1, float x2, float windowLength, float y1, float y2,
                                  float zmin, float zmax) {
  ColorBarGeometry g;
  g.labelSize = std::max(0.8f * fontSize, 7.0f);
  g.titleSize = 1.15f * g.labelSize;

  float min = 0, max = 0, tic = 0;
  AutoScale(zmin, zmax, &min, &max, &g.start, &tic, &g.spacing);
  // Fewer than four steps would label the bar sparsely: a range of 3 with spacing 1 gets 0.5,
  // hence six steps.
  if (std::fabs((zmax - zmin) / g.spacing) < 4.0f) g.spacing *= 0.5f;
  // AutoScale gives a finite range a few dozen labels at most; a range
  // beyond the float numbers gets none.
  const bool finite = std::isfinite(zmin) && std::isfinite(zmax) && std::isfinite(zmax - zmin);
  // Truncation goes towards zero, so one extra index at each end covers a partial step.
  const double first = std::trunc((min - g.start) / g.spacing) - 1.0;
  const double last = std::trunc((max - g.start) / g.spacing) + 1.0;
  // Checked while still double, because converting an out-of-range value to int is undefined.
  if (finite && std::isfinite(first) && std::isfinite(last) && last - first <= kMaxLabels) {
    g.firstLabel = static_cast<int>(first);
    g.lastLabel = static_cast<int>(last);
  }

  // A window length of 7 gives 0.05 of the plot width; from about 11.7 upwards the 0.03 floor
  // holds.
  const float w = windowLength > 0.0f ? std::max(0.35f / windowLength, 0.03f) : 0.03f;
  g.bw = w * (x2 - x1);
  g.xll = x2 + g.bw;
  g.xur = g.xll + g.bw;
  g.dely = (y2 - y1) / kColorBarBands;
  g.dz = (zmax - zmin) / kColorBarBands;

  g.bp = truncToPixel(static_cast<double>(VX.pixPerUser) * g.bw);
  g.barLeft = VX.pix1 + g.bp;
  g.barRight = g.barLeft + g.bp;
  g.dp = g.dely * VY.pixPerUser;

  g.labelX = g.xur + 0.075f * g.bw;
  g.titleX = g.xll - 0.2f * g.bw;
  g.titleY = y2 + g.dely;
  return g;
}

bool colorBarLabel(const ColorBarGeometry& g, int i, float y1, float y2, float zmin, float zmax, std::string* text,
                   float* y) {
  auto label = drawing::colourBarLabel(static_cast<float>(i) * g.spacing + g.start, g.spacing, y1, y2, zmin, zmax);
  // Reached only for an accepted label; otherwise *text and *y keep their old contents.
  if (!label) return false;
  *text = std::move(label->text);
  *y = label->y;
  return true;
}

}  // namespace bromlet
