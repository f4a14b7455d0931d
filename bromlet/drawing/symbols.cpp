/*
 * Draws the same small figure at every drawable point. Each DrawXxx function works out its pixel
 * offsets once from the size, then hands eachPoint a lambda that places the figure round one
 * pixel; eachPoint does the checks and brackets the loop with beginSymbols and endSymbols.
 * DrawSymbols chooses the figure by number for the surface and separately writes one procedure
 * call per point to PostScript, where the size goes out as a number instead of pixel offsets.
 */
#include "bromlet/drawing/symbols.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/constants.h"
#include "bromlet/drawing/drawable.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"
#include "bromlet/rounding.h"
#include "platform/cnumeric.h"

namespace bromlet::drawing {

namespace {

// trunc(factor * size) in pixels along the axis, size scaled by mCGS.sizeScale.
int pixels(double factor, float size, const AxisSystem& axis) {
  return truncToPixel(factor * size * mCGS.sizeScale * axis.pixPerPage);
}
// The floor of one pixel keeps a very small symbol from collapsing onto its centre.
int atLeastOne(double factor, float size, const AxisSystem& axis) { return std::max(1, pixels(factor, size, axis)); }

// Calls figure(centre) at the pixel of every drawable point, with the symbol
// pen (and brush for closed figures) selected.
template <typename Figure>
void eachPoint(Device& dev, const float* x, const float* y, int n, float size, bool closed, Figure figure) {
  // Written as a negated comparison so that a size that is no number is turned away as well as
  // zero and negative ones.
  if (!dev.onScreen() || !x || !y || !(size > 0.0f)) return;
  dev.beginSymbols(closed);
  for (int i = 0; i < n; ++i) {
    if (drawable(x[i], y[i])) figure(Pixel{VX.pixel(x[i]), VY.pixel(y[i])});
  }
  dev.endSymbols();
}

void closedShape(Device& dev, std::initializer_list<Pixel> corners) {
  std::vector<Pixel> path(corners);
  // The first corner is repeated at the end to close the outline; the list must not be empty, as
  // front needs an element.
  path.push_back(path.front());
  dev.symbolPolygon(path);
}

// Triangle offsets: half width w, base b and apex a rows from the point.
struct TriangleOffsets {
  int w, b, a;
};
TriangleOffsets triangleOffsets(float size) {
  // The width follows the horizontal scale, the base and apex the vertical one. For a symbol of 11
  // pixels on both axes, 5.5, 4.4 and 6.6 are cut to w = 5, b = 4 and a = 6.
  return {atLeastOne(0.5, size, VX), atLeastOne(0.4, size, VY), atLeastOne(0.6, size, VY)};
}

// The radius of a dot of the size in pixels, after the back end's rule.
int dotRadius(const Conventions& c, float size) {
  const double radius = c.dotRadiusFactor * size * mCGS.sizeScale * VX.pixPerPage;
  // The rule matters for small dots: a radius of 1.6 becomes 2 when rounded first but 1 when only
  // cut, which decides between the ellipse and the short cross in DrawDots.
  return std::max(0, truncToPixel(c.dotRadiusRounded ? roundf(static_cast<float>(radius), 0) : radius));
}

}  // namespace

void DrawDots(Device& dev, const float* x, const float* y, int n, float size) {
  const int r = dotRadius(dev.conventions(), size);
  eachPoint(dev, x, y, n, size, true, [&](Pixel p) {
    if (r >= 2) {
      dev.symbolEllipse(p.x - r, p.y - r, p.x + r, p.y + r);
    } else if (r == 1) {
      dev.symbolLine({p.x, p.y + 1}, {p.x, p.y - 2});
      dev.symbolLine({p.x + 1, p.y}, {p.x - 2, p.y});
    } else {
      dev.symbolPoint(p);
    }
  });
}

void DrawSquares(Device& dev, const float* x, const float* y, int n, float size) {
  // One offset from the horizontal scale serves both directions, so the figure is as many pixels
  // high as it is wide.
  const int h = atLeastOne(0.41, size, VX);
  eachPoint(dev, x, y, n, size, true, [&](Pixel p) {
    closedShape(dev, {{p.x - h, p.y + h}, {p.x + h, p.y + h}, {p.x + h, p.y - h}, {p.x - h, p.y - h}});
  });
}

void DrawDiamonds(Device& dev, const float* x, const float* y, int n, float size) {
  const int w = atLeastOne(0.5, size, VX);
  const int v = pixels(0.6, size, VY);
  eachPoint(dev, x, y, n, size, true, [&](Pixel p) {
    closedShape(dev, {{p.x, p.y + v}, {p.x + w, p.y}, {p.x, p.y - v}, {p.x - w, p.y}});
  });
}

void DrawTriangles(Device& dev, const float* x, const float* y, int n, float size) {
  const TriangleOffsets t = triangleOffsets(size);
  eachPoint(dev, x, y, n, size, true, [&](Pixel p) {
    // Rows count downwards on the surface, so adding b puts the base below the point and
    // subtracting a puts the apex above it.
    closedShape(dev, {{p.x - t.w, p.y + t.b}, {p.x + t.w, p.y + t.b}, {p.x, p.y - t.a}});
  });
}

void DrawInvTriangles(Device& dev, const float* x, const float* y, int n, float size) {
  const TriangleOffsets t = triangleOffsets(size);
  eachPoint(dev, x, y, n, size, true, [&](Pixel p) {
    closedShape(dev, {{p.x - t.w, p.y - t.b}, {p.x + t.w, p.y - t.b}, {p.x, p.y + t.a}});
  });
}

void DrawCrosses(Device& dev, const float* x, const float* y, int n, float size) {
  const int h = atLeastOne(0.5, size, VX);
  eachPoint(dev, x, y, n, size, false, [&](Pixel p) {
    // The end lies one pixel further from the centre than the start: with h = 5 this stroke runs
    // from (-4, 4) to (5, -5) relative to p.
    dev.symbolLine({p.x - h + 1, p.y + h - 1}, {p.x + h, p.y - h});
    dev.symbolLine({p.x + h - 1, p.y + h - 1}, {p.x - h, p.y - h});
  });
}

void DrawPluses(Device& dev, const float* x, const float* y, int n, float size) {
  const int h = atLeastOne(0.5, size, VX);
  eachPoint(dev, x, y, n, size, false, [&](Pixel p) {
    dev.symbolLine({p.x, p.y + h}, {p.x, p.y - h - 1});
    dev.symbolLine({p.x + h, p.y}, {p.x - h - 1, p.y});
  });
}

void DrawStars(Device& dev, const float* x, const float* y, int n, float size) {
  // Two full passes over the points, one for each figure, each selecting and releasing the symbol
  // pen itself.
  DrawPluses(dev, x, y, n, size);
  DrawCrosses(dev, x, y, n, 0.85f * size);
}

void DrawSymbols(Device& dev, const float* x, const float* y, int n, int symbol, float size) {
  using Draw = void (*)(Device&, const float*, const float*, int, float);
  // The order defines the symbol numbers 1 to 8. It has to agree with szPSsymbName, which is
  // indexed by the same number less one, or the surface and PostScript would show different
  // figures.
  static const Draw kSymbols[8] = {DrawDots,         DrawSquares, DrawDiamonds, DrawTriangles,
                                   DrawInvTriangles, DrawStars,   DrawCrosses,  DrawPluses};
  if (!x || !y || !(size > 0.0f)) return;
  if (dev.onScreen() && symbol >= 1 && symbol <= 8) kSymbols[symbol - 1](dev, x, y, n, size);
  if (!dev.ps()) return;
  // Unlike the surface, PostScript gets a symbol for a number out of range: 12 draws nothing on
  // the surface but is written under the eighth name.
  const char* name = szPSsymbName[std::clamp(symbol, 1, 8) - 1];
  dev.psSetLineWidth("very_thin_line");
  for (int i = 0; i < n; ++i) {
    if (drawable(x[i], y[i])) dev.ps()->write(qel::platform::cformat("%g %g %g %s\n", x[i], y[i], size * 10.0f, name));
  }
}

}  // namespace bromlet::drawing
