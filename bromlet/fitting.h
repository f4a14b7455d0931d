#pragma once
// Least-squares fits (straight line, local linear estimate of a profile,
// plane, polynomial) and polynomial evaluation and roots. Arrays are the
// caller's; points whose value equals the missing marker passed in are
// skipped where a routine takes one.

namespace bromlet {

// Local linear estimates of a profile y(x) at the m target positions xt
// (x e.g. depth in m, y any variable, both float[n]; miss: missing marker,
// usually xmiss). Points with x or y missing are dropped, the rest sorted by x
// and equal x merged. yt[j]: estimate (miss where none); dist[j]: distance
// from xt[j] to the nearest point used, over the window width (-miss where
// none); *xmin, *xmax: range of the valid x (written on success only);
// *first, *last: first and last target inside that range (-1 and -2 when
// none). 0 on success, 1 with fewer than two distinct valid points.
int linest(int n, const float* x, const float* y, float miss, int m, const float* xt, float* yt, float* dist,
           float* xmin, float* xmax, int* first, int* last);

// Weighted straight-line fit y = intercept + slope x of n points with errors
// sig (weights 1/sig^2), all float[n]. Outputs the weighted means of x and y,
// slope and intercept with their variances, their covariance term (cross),
// correlation and chi^2 per degree of freedom (chi^2 itself for n = 2 is left
// at 0). 0 on success, 1 when n < 2 or the normal equations are singular.
int linreg(int n, const float* x, const float* y, const float* sig, double* xmean, double* ymean, double* slope,
           double* intercept, double* varSlope, double* varIntercept, double* cross, double* corr, double* chi2);

// Least-squares plane z = a x + b y + c through n points (x, y, z: float[n]).
// A coordinate without spread (sample variance < 1e-8) is left out of the fit
// and its coefficient is 0. 1 on success; 0 when the normal equations are not
// positive definite (or n < 1), with a = b = 0 and c = the mean of z.
int PlaneFit(int n, const float* x, const float* y, const float* z, double* a, double* b, double* c);

// Weighted least-squares polynomial of degree d through n points (x, y, sig:
// float[n]; weights 1/sig^2); coef[0..d] in ascending powers. 1 on success,
// 0 when the normal equations are not positive definite.
int PolyFit(int n, const float* x, const float* y, const float* sig, int d, double* coef);
// The straight line y = coef[0] + coef[1] x of PolyFit (degree 1, every sig
// 1) from the sums it forms: the number of points n, sum x, sum x^2, sum y
// and sum x y (each product taken in double). For a caller that gathers the
// sums as it goes instead of keeping the points; the same result.
int LineFitFromSums(double n, double sx, double sxx, double sy, double sxy, double* coef);

// coef[0] + coef[1] x + ... + coef[d] x^d; d < 1 gives coef[0].
double PolyVal(double x, int d, const double* coef);

// Most Newton steps PolyZero takes before it returns its last iterate.
inline constexpr int kPolyZeroMaxIterations = 100;

// A root of the polynomial coef[0..d] by Newton's method from x0, to
// |P(x)| <= 1e-8. Stops where the derivative vanishes and after
// kPolyZeroMaxIterations steps, returning the last iterate.
double PolyZero(double x0, int d, const double* coef);

}  // namespace bromlet
