#pragma once
// Point symbols over a drawing device: dots, squares, diamonds, triangles,
// inverted triangles, stars, crosses and pluses at user points on the
// device's surface, and the symbol procedures' calls in its PostScript.
// Sizes are in page units times mCGS.sizeScale; a point whose x or y is
// xmiss or no number is skipped; the pen is mCGS.lineWidth pixels of the
// current colour, closed figures are filled when mCGS.doFill is set.
#include "bromlet/drawing/device.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

void DrawDots(Device& dev, const float* x, const float* y, int n, float size);
void DrawSquares(Device& dev, const float* x, const float* y, int n, float size);
void DrawDiamonds(Device& dev, const float* x, const float* y, int n, float size);
void DrawTriangles(Device& dev, const float* x, const float* y, int n, float size);
void DrawInvTriangles(Device& dev, const float* x, const float* y, int n, float size);
void DrawStars(Device& dev, const float* x, const float* y, int n, float size);
void DrawCrosses(Device& dev, const float* x, const float* y, int n, float size);
void DrawPluses(Device& dev, const float* x, const float* y, int n, float size);

// Symbol 1..8 at every point on the surface; in PostScript
// "<x> <y> <size * 10> <name>" lines after "very_thin_line", the symbol held
// to 1..8. Nothing at all for a size not greater than 0.
void DrawSymbols(Device& dev, const float* x, const float* y, int n, int symbol, float size);

}  // namespace drawing
}  // namespace bromlet
