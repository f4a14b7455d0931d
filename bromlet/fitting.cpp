/*
 * Fits lines, planes and polynomials by least squares, and evaluates polynomials and finds their
 * roots. PlaneFit, PolyFit and LineFitFromSums gather sums into normal equations and share one
 * Cholesky solver, while linreg solves its two equations directly. linest builds on linreg: it
 * sorts and merges the profile points, then fits a separate line in a window around each target.
 * Input may be float, but sums and solutions are formed in double.
 */
#include "bromlet/fitting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bromlet/linalg.h"
#include "bromlet/statistics.h"

namespace bromlet {
namespace {

// Solves the k x k symmetric positive definite system A out = rhs through the
// Cholesky inverse (A is destroyed). false when A is not positive definite.
bool solveNormalEquations(int k, double* A, const double* rhs, double* out) {
  // p is filled by the decomposition and needed by the inversion, so the three calls must keep
  // this order. After the inversion A holds the inverse, which is multiplied by rhs. On failure
  // out is not written.
  std::vector<double> p(static_cast<size_t>(k));
  if (!LACholeskyDcmp(k, A, p.data())) return false;
  LAInvertCholDcmp(k, A, p.data());
  LAMVMultiply(k, k, A, rhs, out);
  return true;
}

// Share of the window that the points i1..i2 must span for a regression.
constexpr double kMinCoverage = 0.3;

}  // namespace

int linest(int n, const float* x, const float* y, float miss, int m, const float* xt, float* yt, float* dist,
           float* xmin, float* xmax, int* first, int* last) {
  // Targets start out as missing, so later steps can skip one with a plain continue.
  for (int j = 0; j < m; ++j) {
    yt[j] = miss;
    dist[j] = -miss;
  }
  *first = -1;
  *last = -2;
  if (n < 2) return 1;

  // The valid points in ascending x; equal x are merged pairwise as they come.
  std::vector<int> order(static_cast<size_t>(n));
  indexx(n, x, order.data());
  std::vector<float> xs, ys;
  xs.reserve(static_cast<size_t>(n));
  ys.reserve(static_cast<size_t>(n));
  for (int i : order) {
    if (x[i] == miss || y[i] == miss) continue;
    if (!xs.empty() && xs.back() == x[i]) {
      // The result for three or more equal x depends on their order: y values 1, 2, 4 give 1.5 and
      // then 2.75, not their mean.
      ys.back() = (ys.back() + y[i]) / 2.0f;
    } else {
      xs.push_back(x[i]);
      ys.push_back(y[i]);
    }
  }
  const int count = static_cast<int>(xs.size());
  if (count < 2) return 1;
  *xmin = xs.front();
  *xmax = xs.back();

  // Equal weights for linreg. One entry per point is enough for any window, even the whole
  // profile.
  const std::vector<float> unitErrors(static_cast<size_t>(count), 1.0f);
  for (int j = 0; j < m; ++j) {
    const float t = xt[j];
    if (*first < 0 && t >= *xmin) *first = j;
    // Later targets overwrite last, so first and last bound a range only when xt is ascending.
    if (t <= *xmax) *last = j;

    // Window around the target, as wide as the target spacing on each side.
    float lo = 0.0f, hi = 1.0f;
    if (m > 1) {
      // h is the half-width of the window. Targets 10, 20, 30 give h = 10 each, so 20 looks at
      // 10..30. A target outside the data gets a window of the same width moved to the data's
      // edge: with xmin = 12, target 10 uses 12..32.
      float h;
      if (j == 0)
        h = std::fabs(xt[1] - xt[0]);
      else if (j == m - 1)
        h = std::fabs(xt[j] - xt[j - 1]);
      else
        h = std::fabs(xt[j + 1] - xt[j - 1]) / 2.0f;
      if (t < *xmin) {
        lo = *xmin;
        hi = *xmin + 2.0f * h;
      } else if (t > *xmax) {
        lo = *xmax - 2.0f * h;
        hi = *xmax;
      } else {
        lo = t - h;
        hi = t + h;
      }
    }

    // The points in the window, or else the two that bracket the target.
    int i1 = static_cast<int>(std::lower_bound(xs.begin(), xs.end(), lo) - xs.begin());
    int i2 = static_cast<int>(std::upper_bound(xs.begin(), xs.end(), hi) - xs.begin()) - 1;
    // Fewer than two points lie in the window. upper_bound gives the first point above t, and the
    // one before it is its partner; past either end the two outermost points are taken. count >= 2
    // guarantees that they exist.
    if (i2 - i1 < 1) {
      i2 = static_cast<int>(std::upper_bound(xs.begin(), xs.end(), t) - xs.begin());
      i1 = i2 - 1;
      if (i1 < 0) {
        i1 = 0;
        i2 = 1;
      } else if (i2 > count - 1) {
        i2 = count - 1;
        i1 = count - 2;
      }
    }
    const double width = double(hi) - double(lo);
    bool covered = true;
    // The points must span 0.3 of the original width, which does not grow with them. With x = 10,
    // 12, 14, 17, width 20 and 12..14 chosen, the span is 0.1; one step outward on both sides
    // gives 10..17 or 0.35, which is enough. If even the whole profile falls short, the target
    // stays missing.
    while ((double(xs[i2]) - double(xs[i1])) / width < kMinCoverage) {
      if (i1 == 0 && i2 == count - 1) {
        covered = false;
        break;
      }
      if (i1 > 0) --i1;
      if (i2 < count - 1) ++i2;
    }
    if (!covered) continue;

    double xmean, ymean, slope, intercept, varSlope, varIntercept, cross, corr, chi2;
    if (linreg(i2 - i1 + 1, &xs[i1], &ys[i1], unitErrors.data(), &xmean, &ymean, &slope, &intercept, &varSlope,
               &varIntercept, &cross, &corr, &chi2) != 0)
      continue;
    yt[j] = float(slope * t + intercept);
    double nearest = std::fabs(double(t) - xs[i1]);
    // The nearest point is sought among those used in the fit. A target at 20 with its nearest
    // point at 17 and a width of 20 gets 0.15.
    for (int i = i1 + 1; i <= i2; ++i) nearest = std::min(nearest, std::fabs(double(t) - xs[i]));
    dist[j] = float(nearest / width);
  }
  return 0;
}

int linreg(int n, const float* x, const float* y, const float* sig, double* xmean, double* ymean, double* slope,
           double* intercept, double* varSlope, double* varIntercept, double* cross, double* corr, double* chi2) {
  *slope = *intercept = *varSlope = *varIntercept = *cross = *corr = *chi2 = 0.0;
  // The means are not among the values zeroed above, so after a return of 1 the caller must not
  // read xmean and ymean.
  if (n < 2) return 1;
  double S = 0.0, Sx = 0.0, Sy = 0.0, Sxx = 0.0, Sxy = 0.0;
  for (int i = 0; i < n; ++i) {
    // Each sig must be nonzero, because it is a divisor here and again in the residuals.
    const double w = 1.0 / (double(sig[i]) * sig[i]);
    S += w;
    Sx += w * x[i];
    Sy += w * y[i];
    Sxx += w * x[i] * x[i];
    Sxy += w * x[i] * y[i];
  }
  const double delta = S * Sxx - Sx * Sx;
  // delta vanishes when all x are equal, where no slope is defined. The test also protects the
  // division by Sxx below: Sxx is 0 only if each x is 0, and then delta is 0 too.
  if (std::fabs(delta) < 1.0e-12) return 1;
  const double a = (Sxx * Sy - Sx * Sxy) / delta;
  // The slope follows from the second normal equation once the intercept is known, so a must be
  // computed first.
  const double b = (Sxy - a * Sx) / Sxx;
  *intercept = a;
  *slope = b;
  *xmean = Sx / S;
  *ymean = Sy / S;
  *varSlope = S / delta;
  *varIntercept = Sxx / delta;
  *cross = Sx / delta;
  *corr = *cross / std::sqrt(*varSlope * *varIntercept);
  // Two points leave no degrees of freedom, and n - 2 would be a zero divisor.
  if (n > 2) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
      const double r = (y[i] - a - b * x[i]) / sig[i];
      sum += r * r;
    }
    *chi2 = sum / (n - 2);
  }
  return 0;
}

int PlaneFit(int n, const float* x, const float* y, const float* z, double* a, double* b, double* c) {
  *a = *b = *c = 0.0;
  if (n < 1) return 0;
  double sxz = 0.0, syz = 0.0, sz = 0.0, sxx = 0.0, sxy = 0.0, sx = 0.0, syy = 0.0, sy = 0.0;
  for (int i = 0; i < n; ++i) {
    sxz += double(x[i]) * z[i];
    syz += double(y[i]) * z[i];
    sz += z[i];
    sxx += double(x[i]) * x[i];
    sxy += double(x[i]) * y[i];
    sx += x[i];
    syy += double(y[i]) * y[i];
    sy += y[i];
  }
  // c is set to the mean of z before any system is solved. The failure returns below rely on it,
  // since a, b and c are replaced only after a successful solve.
  const double count = n;
  *c = sz / count;
  // A single point has no spread in either coordinate.
  const double varX = n > 1 ? (sxx - sx * sx / count) / (count - 1.0) : 0.0;
  const double varY = n > 1 ? (syy - sy * sy / count) / (count - 1.0) : 0.0;

  // A constant x is a multiple of the constant term and would make the full system singular, so it
  // is left out. This branch also takes the case where neither coordinate has spread.
  if (varX < 1.0e-8) {  // z = b y + c
    double A[4] = {syy, sy, sy, count};
    const double rhs[2] = {syz, sz};
    double out[2];
    if (!solveNormalEquations(2, A, rhs, out)) return 0;
    *b = out[0];
    *c = out[1];
  } else if (varY < 1.0e-8) {  // z = a x + c
    double A[4] = {sxx, sx, sx, count};
    const double rhs[2] = {sxz, sz};
    double out[2];
    if (!solveNormalEquations(2, A, rhs, out)) return 0;
    *a = out[0];
    *c = out[1];
  } else {
    // Rows and columns stand for a, b and c in that order, matching rhs and out. Unlike in
    // PolyFit, the constant term comes last.
    double A[9] = {sxx, sxy, sx, sxy, syy, sy, sx, sy, count};
    const double rhs[3] = {sxz, syz, sz};
    double out[3];
    if (!solveNormalEquations(3, A, rhs, out)) return 0;
    *a = out[0];
    *b = out[1];
    *c = out[2];
  }
  return 1;
}

int PolyFit(int n, const float* x, const float* y, const float* sig, int d, double* coef) {
  // coef needs room for d + 1 values. At least d + 1 different x are needed; with fewer the normal
  // matrix is singular.
  if (d < 0) return 0;
  const int k = d + 1;
  // Sums of w x^m for m = 0..2d fill the (Hankel) normal matrix.
  std::vector<double> powerSums(static_cast<size_t>(2 * d + 1), 0.0);
  std::vector<double> rhs(static_cast<size_t>(k), 0.0);
  for (int i = 0; i < n; ++i) {
    const double w = 1.0 / (double(sig[i]) * sig[i]);
    // term runs through w, w x, w x^2 and so on, so each power costs one multiplication. The
    // right-hand side needs only powers up to d.
    double term = w;
    for (int e = 0; e <= 2 * d; ++e) {
      powerSums[e] += term;
      if (e <= d) rhs[e] += term * y[i];
      term *= x[i];
    }
  }
  // Entry (r, c) is the sum for power r + c: for d = 2, row 1 and column 2 take powerSums[3]. Only
  // the upper triangle is filled, as the solver needs no more.
  std::vector<double> A(static_cast<size_t>(k) * k, 0.0);
  for (int r = 0; r < k; ++r)
    for (int c = r; c < k; ++c) A[r * k + c] = powerSums[r + c];
  return solveNormalEquations(k, A.data(), rhs.data(), coef) ? 1 : 0;
}

int LineFitFromSums(double n, double sx, double sxx, double sy, double sxy, double* coef) {
  // PolyFit's normal matrix of degree 1: only its upper triangle is set.
  double A[4] = {n, sx, 0.0, sxx};
  // The points (1,3), (2,5), (3,7) give n = 3, sx = 6, sxx = 14, sy = 15, sxy = 34, and the
  // solution is coef = {1, 2}.
  const double rhs[2] = {sy, sxy};
  return solveNormalEquations(2, A, rhs, coef) ? 1 : 0;
}

double PolyVal(double x, int d, const double* coef) {
  if (d < 1) return coef[0];
  double v = coef[d];
  // Horner's scheme, from the highest power down: coef {1, 2, 3} at x = 2 gives 3, then 8, then
  // 17.
  for (int k = d - 1; k >= 0; --k) v = v * x + coef[k];
  return v;
}

double PolyZero(double x0, int d, const double* coef) {
  if (d < 1) return x0;
  std::vector<double> derivative(static_cast<size_t>(d));
  // The derivative has degree d - 1 and its own ascending coefficients, so PolyVal can evaluate
  // it: {-4, 0, 1} becomes {0, 2}.
  for (int k = 0; k < d; ++k) derivative[k] = (k + 1) * coef[k + 1];
  double x = x0;
  double f = PolyVal(x, d, coef);
  for (int step = 0; step < kPolyZeroMaxIterations && std::fabs(f) > 1.0e-8; ++step) {
    const double slope = PolyVal(x, d - 1, derivative.data());
    if (slope == 0.0) break;
    // From x = 3 with x^2 - 4, f = 5 and slope = 6 give x = 2.1667. f must be renewed after each
    // step because the loop condition tests it. The result doesn't tell whether a root was
    // reached; a caller can check with PolyVal.
    x -= f / slope;
    f = PolyVal(x, d, coef);
  }
  return x;
}

}  // namespace bromlet
