#pragma once
// B-spline (NURBS) curves in the plane, by the standard algorithms: knot span
// by binary search, the non-zero basis functions by the Cox-de Boor
// recurrence, the curve point as the weighted sum of the control points.
// A curve of degree p has control points P[0..n] as consecutive (x, y) float
// pairs, weights w[0..n] and a non-decreasing knot vector U[0..n+p+1].
// Any degree is accepted (work arrays grow beyond degree 9); callers keep
// n >= p.

namespace bromlet {

class RasterSurface;
class PostScriptFile;

// Knot span k with U[k] <= u < U[k+1]; n for u at (or beyond) the upper end
// U[n+1], p for u at (or below) the lower end U[p]. u: parameter; U: knots;
// n: index of the last control point; p: degree.
int NURBSFindSpan(float u, const float* U, int n, int p);

// N[0..p] = the non-zero basis functions of degree p at parameter u in knot
// span k (from NURBSFindSpan).
void NURBSBasisFuns(float u, const float* U, float* N, int k, int p);

// C[0], C[1] = the curve point (x, y) at parameter u: sum N w P / sum N w.
void NURBSCurveEvalPoint(float u, float* C, const float* U, const float* P, const float* w, int n, int p);

// nOut points at evenly spaced parameters 0 .. 1 of the curve of degree p
// through the clamped uniform knot vector on the m control points (x[i], y[i])
// with unit weights: the first point is the first control point, the last
// point the last one. 1 when the points were written; 0 (nothing written)
// when the curve is not defined: p < 0, m < p + 1 or nOut < 2.
int NURBSCurveEvalXYPoints(const float* x, const float* y, int m, int p, float* xOut, float* yOut, int nOut);

// The curve of degree p on the m control points (x[i], y[i]) as
// NURBSCurveEvalXYPoints gives it, min(10 m, 1500) points evaluated into the
// work buffer UTwrk, drawn by DrawPoly (no map projection; mode as DrawPoly
// takes it: bit 1 polyline, bit 2 filled polygon) with the device's pen and
// brush and/or into the PostScript file. Nothing when the curve is not
// defined (see NURBSCurveEvalXYPoints) or the library is not started.
void NURBSCurveDraw(RasterSurface* hdc, PostScriptFile* ps, const float* x, const float* y, int m, int p, int mode);

}  // namespace bromlet
