#pragma once
// Polylines, polygons, curves and arrows over a drawing device, on its
// surface and in its PostScript. Points are user values of the current VX
// and VY; a point whose x or y is missing or no number is left out.
#include "bromlet/drawing/device.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// Polygon (mode bit 2: filled, odd-even rule) and/or polyline (mode bit 1)
// with the pen and brush the device holds; in PostScript "np", a "M" and
// relative "R" steps (none for a step of zero), then "Fill" and/or
// "stroke". With project set the caller's points are projected in place
// first. The library takes at most its point buffer's points.
void DrawPoly(Device& dev, float* x, float* y, int n, int project, int mode);

// A line through the points that differ from missing in the pixel width of
// line-width index widthIndex (no line for an index below 0 or fewer than
// two points), then symbol 1..8 of a tenth of symbolSize at every point.
void DrawCurve(Device& dev, const float* x, const float* y, int n, float missing, int symbol, float symbolSize,
               int widthIndex);

// An arrow centred on (x, y), length page units long (times sizeScale) at
// angle degrees counter-clockwise, its head at the far end, with the pen the
// device holds; on the surface only.
void DrawArrow(Device& dev, float x, float y, float length, float angle);
// Arrows at every drawable point longer than 0.05 page units, with a pen of
// mCGS.lineWidth pixels in the current colour.
void DrawArrows(Device& dev, const float* x, const float* y, const float* length, const float* angle, int n);

}  // namespace drawing
}  // namespace bromlet
