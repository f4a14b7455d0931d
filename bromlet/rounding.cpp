/*
 * Rounds by scaling with a power of ten, rounding the scaled value half away from zero and scaling
 * back; also takes remainders and picks print decimals from four thresholds. Nothing here keeps
 * state between calls.
 */
#include "bromlet/rounding.h"

#include <cmath>

namespace bromlet {
namespace {

// trunc(t) plus one step away from zero when the fraction is at least one half.
double roundHalfAway(double t) {
  double k = std::trunc(t);
  if (std::fabs(t - k) >= 0.5) k += t > 0.0 ? 1.0 : -1.0;
  return k;
}

}  // namespace

double roundd(double v, int nd) {
  const double p = std::pow(10.0, nd);
  const double t = v * p;
  if (std::fabs(t) >= 1.0e18 || t == 0.0) return v;
  return roundHalfAway(t) / p;
}

double roundf(float v, int nd) {
  const double p = std::pow(10.0, nd);
  const double inverse = 1.0 / p;
  if (std::fabs(double(v)) * inverse <= 1.0) return v;
  const double t = double(v) * p;
  if (std::fabs(t) >= 1.0e8 || t == 0.0) return v;
  return roundHalfAway(t) * inverse;
}

double FORTRAN_mod(double a, double b) {
  if (a == 0.0 || b == 0.0) return 0.0;
  return a - std::trunc(a / b) * b;
}

int dfltNDecimals(float v, float t1, float t2, float t3, float t4) {
  if (t1 <= v && v < t2) return 3;
  if (v >= t2) {
    if (v < t3) return 2;
    if (v < t4) return 1;
    return 0;
  }
  // With ascending thresholds v is below t1 here, so the answer is 4; a NaN fails every test and
  // gives 0.
  if (v >= t3) return v < t4 ? 1 : 0;
  if (v < t4) return 4;
  return 0;
}

}  // namespace bromlet
