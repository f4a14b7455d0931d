// A B-spline curve drawn through the back end's DrawPoly; in an object file
// of its own, so that programs that only evaluate curves need no back end.

#include "bromlet/drawing_primitives.h"
#include "bromlet/lifecycle.h"
#include "bromlet/nurbs.h"

namespace bromlet {

void NURBSCurveDraw(RasterSurface* hdc, PostScriptFile* ps, const float* x, const float* y, int m, int p, int mode) {
  if (!UTwrk || !x || !y) return;
  // x values in the first kPointBufferPoints floats of UTwrk, y values after them.
  float* xs = UTwrk;
  float* ys = UTwrk + kPointBufferPoints;
  const int q = m >= kPointBufferPoints / 10 ? kPointBufferPoints : 10 * m;
  if (!NURBSCurveEvalXYPoints(x, y, m, p, xs, ys, q)) return;
  DrawPoly(hdc, ps, xs, ys, q, 0, mode);
}

}  // namespace bromlet
