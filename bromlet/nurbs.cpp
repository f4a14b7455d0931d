#include "bromlet/nurbs.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace bromlet {
namespace {

// Degrees up to this one (all in use) evaluate with their work arrays on
// the stack; a curve is evaluated at hundreds of points per redraw, and a
// heap array each time would cost more than the arithmetic.
constexpr int kStackDegree = 9;

// Cubics (the palette editor's curves, the smoothed lines of the graphics
// objects) take the code with the degree fixed at compile time: its loops
// unroll, and a curve point costs a fraction of the general recurrence. Any
// other degree takes the general code; both do the same arithmetic in the
// same order.
constexpr int kCubic = 3;
using CubicDegree = std::integral_constant<int, kCubic>;

// The basis functions N[0..p] of span k at u, left and right holding p + 1
// entries each. Degree is int or CubicDegree.
template <typename Degree>
void basisFunctions(float u, const float* U, float* N, int k, Degree p, float* left, float* right) {
  N[0] = 1.0f;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - U[k + 1 - j];
    right[j] = U[k + j] - u;
    float saved = 0.0f;
    for (int r = 0; r < j; ++r) {
      const float t = N[r] / (right[r + 1] + left[j - r]);
      N[r] = saved + right[r + 1] * t;
      saved = left[j - r] * t;
    }
    N[j] = saved;
  }
}

// C = sum N w P / sum N w over the p + 1 control points of span k.
template <typename Degree>
void weightedPoint(const float* N, int k, Degree p, const float* P, const float* w, float* C) {
  double sx = 0.0, sy = 0.0, sw = 0.0;
  for (int j = 0; j <= p; ++j) {
    const int i = k - p + j;
    const double nw = double(N[j]) * w[i];
    sx += nw * P[2 * i];
    sy += nw * P[2 * i + 1];
    sw += nw;
  }
  C[0] = float(sx / sw);
  C[1] = float(sy / sw);
}

}  // namespace

int NURBSFindSpan(float u, const float* U, int n, int p) {
  if (u >= U[n + 1]) return n;
  if (u <= U[p]) return p;
  // U[low] <= u < U[high] holds throughout, so the search always ends.
  int low = p;
  int high = n + 1;
  while (high - low > 1) {
    const int mid = (low + high) / 2;
    if (u < U[mid])
      high = mid;
    else
      low = mid;
  }
  return low;
}

void NURBSBasisFuns(float u, const float* U, float* N, int k, int p) {
  if (p == kCubic) {
    float left[kCubic + 1];
    float right[kCubic + 1];
    basisFunctions(u, U, N, k, CubicDegree{}, left, right);
    return;
  }
  if (p <= kStackDegree) {
    float left[kStackDegree + 1];
    float right[kStackDegree + 1];
    basisFunctions(u, U, N, k, p, left, right);
    return;
  }
  std::vector<float> work(2 * static_cast<std::size_t>(p + 1));
  basisFunctions(u, U, N, k, p, work.data(), work.data() + p + 1);
}

void NURBSCurveEvalPoint(float u, float* C, const float* U, const float* P, const float* w, int n, int p) {
  const int k = NURBSFindSpan(u, U, n, p);
  if (p == kCubic) {
    float N[kCubic + 1];
    NURBSBasisFuns(u, U, N, k, p);
    weightedPoint(N, k, CubicDegree{}, P, w, C);
    return;
  }
  float stackN[kStackDegree + 1];
  std::vector<float> heapN(p > kStackDegree ? static_cast<std::size_t>(p + 1) : 0);
  float* N = p > kStackDegree ? heapN.data() : stackN;
  NURBSBasisFuns(u, U, N, k, p);
  weightedPoint(N, k, p, P, w, C);
}

int NURBSCurveEvalXYPoints(const float* x, const float* y, int m, int p, float* xOut, float* yOut, int nOut) {
  if (p < 0 || m < p + 1 || nOut < 2) return 0;
  std::vector<float> P(2 * static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i) {
    P[2 * i] = x[i];
    P[2 * i + 1] = y[i];
  }
  const std::vector<float> w(static_cast<std::size_t>(m), 1.0f);
  // Clamped uniform knots: p+1 zeros, the interior knots as a running sum of
  // the float step 1/(m-p), p+1 ones.
  std::vector<float> U(static_cast<std::size_t>(m + p + 1), 0.0f);
  const float step = 1.0f / float(m - p);
  float knot = 0.0f;
  for (int k = 1; k <= m - p - 1; ++k) {
    knot += step;
    U[p + k] = knot;
  }
  for (int k = m; k < m + p + 1; ++k) U[k] = 1.0f;

  const float du = 1.0f / float(nOut - 1);
  float point[2];
  for (int t = 0; t < nOut; ++t) {
    NURBSCurveEvalPoint(float(t) * du, point, U.data(), P.data(), w.data(), m - 1, p);
    xOut[t] = point[0];
    yOut[t] = point[1];
  }
  return 1;
}

}  // namespace bromlet
