/*
 * Sorts an index table, tests a point against a polygon, rounds, and computes depth, pressure and
 * potential temperature of sea water. The routines keep no state between calls and do not call one
 * another, apart from theta, which evaluates lapseRate four times. MyPtInPolygon may write to its
 * caller's arrays, while indexx leaves the values it sorts by untouched.
 */
#include "qelmp/collection/pending_library_routines.h"

#include <cmath>
#include <vector>

namespace bromlet {

void indexx(int n, float* arr, int* indx) {
  if (n < 1) return;
  // The classic index-table heapsort on 1-based indices.
  std::vector<int> ix(static_cast<size_t>(n) + 1);
  for (int j = 1; j <= n; ++j) ix[j] = j;
  auto a = [arr](int j) { return arr[j - 1]; };
  if (n > 1) {
    // While l is above 1 the loop sifts the parents into a heap; after that it moves the index of
    // the largest value from ix[1] to ix[ir] and shrinks the heap by one. Equal values need not
    // keep their order.
    int l = (n >> 1) + 1;
    int ir = n;
    for (;;) {
      int indxt;
      float q;
      if (l > 1) {
        indxt = ix[--l];
        q = a(indxt);
      } else {
        indxt = ix[ir];
        q = a(indxt);
        ix[ir] = ix[1];
        if (--ir == 1) {
          ix[1] = indxt;
          break;
        }
      }
      int i = l;
      int j = l + l;
      while (j <= ir) {
        if (j < ir && a(ix[j]) < a(ix[j + 1])) ++j;
        if (q < a(ix[j])) {
          ix[i] = ix[j];
          i = j;
          j += j;
        } else {
          j = ir + 1;
        }
      }
      ix[i] = indxt;
    }
  }
  for (int j = 0; j < n; ++j) indx[j] = ix[j + 1] - 1;
}

int MyPtInPolygon(float* xs, float* ys, int n, float px, float py) {
  for (int i = 0; i < n; ++i)
    if (ys[i] == py) ys[i] = ys[i] * (1.0f + 1.0e-6f);
  int crossings = 0;
  for (int i = 0; i + 1 < n; ++i) {
    if (ys[i] == ys[i + 1]) continue;
    const float t = (py - ys[i]) / (ys[i + 1] - ys[i]);
    // Counts the edges met by a ray from the point towards larger x. For the square (0,0), (2,0),
    // (2,2), (0,2), (0,0) and the point (1,1), the edge at x = 2 counts and the one at x = 0 does
    // not: 1 crossing, inside.
    if (t >= 0.0f && t <= 1.0f && xs[i] + t * (xs[i + 1] - xs[i]) >= px) ++crossings;
  }
  return crossings % 2;
}

double roundf(float v, int nd) {
  const double p = std::pow(10.0, nd);
  const double inv = 1.0 / p;
  if (std::fabs(static_cast<double>(v)) * inv <= 1.0) return v;
  const double t = static_cast<double>(v) * p;
  if (std::fabs(t) >= 1.0e8 || t == 0.0) return v;
  // Halves go away from zero: 123.456 with nd = 1 gives t = 1234.56, k = 1234, then 1235, and the
  // result 123.5.
  double k = std::trunc(t);
  if (std::fabs(t - k) >= 0.5) k += t > 0 ? 1.0 : -1.0;
  return k * inv;
}

double calDepth(float P, float latitude) {
  const double x = std::pow(std::sin(latitude * 0.017453292f), 2.0);
  const double gr = 9.780318 * (1.0 + (0.0052788 + 0.0000236 * x) * x) + 0.000001092 * P;
  const double d = (((-1.82e-15 * P + 2.279e-10) * P - 2.2512e-5) * P + 9.72659) * P;
  return d / gr;
}

double calPress(float depth, float latitude) {
  const double s = std::sin(std::fabs(latitude) * 0.017453292f);
  const double c = 1.0 - (0.00525 * s * s + 0.00592);
  // Depth 0 gives pressure 0, because the root then equals c.
  return (c - std::sqrt(c * c - 0.00000884 * depth)) * 226244.3;
}

namespace {
// Adiabatic lapse rate in deg C per dbar (UNESCO 1983).
double lapseRate(double p, double t, double s) {
  const double ds = s - 35.0;
  return (((-2.1687e-16 * t + 1.8676e-14) * t - 4.6206e-13) * p +
          ((2.7759e-12 * t - 1.1351e-10) * ds + ((-5.4481e-14 * t + 8.733e-12) * t - 6.7795e-10) * t + 1.8741e-8)) *
             p +
         (-4.2393e-8 * t + 1.8932e-6) * ds + ((6.6228e-10 * t - 6.836e-8) * t + 8.5258e-6) * t + 3.5803e-5;
}
}  // namespace

double theta(float P, float T, float S, float PR) {
  // One Runge-Kutta step over h: the lapse rate is taken at the start, twice at the middle
  // pressure and once at the end. With PR equal to P, h is 0 and T comes back unchanged.
  const double h = static_cast<double>(PR) - P;
  double p = P;
  double xk = h * lapseRate(p, T, S);
  double t = T + 0.5 * xk;
  double q = xk;
  p += 0.5 * h;
  xk = h * lapseRate(p, t, S);
  t += 0.29289322 * (xk - q);
  q = 0.58578644 * xk + 0.121320344 * q;
  xk = h * lapseRate(p, t, S);
  t += 1.707106781 * (xk - q);
  q = 3.414213562 * xk - 4.121320344 * q;
  p += 0.5 * h;
  xk = h * lapseRate(p, t, S);
  return t + (xk - 2.0 * q) / 6.0;
}

}  // namespace bromlet
