/*
 * Evaluates empirical formulas for seawater properties, each public function computing its result
 * from its arguments and constants alone. The equation of state, heat capacity and sound speed
 * first turn decibars into bars. EOS80 and sigma both rest on specificVolume, while adtg and theta
 * share lapseRate. Nested products are Horner forms, so a coefficient's position fixes its power,
 * and several formulas also use the square root of salinity. CFCSaturation takes its tracer's
 * constants from kCFCSolubility.
 */
#include "bromlet/seawater.h"

#include <cmath>

#include "bromlet/constants.h"

namespace bromlet {
namespace {

// Degrees to radians as single-precision constant (coriolis uses the double one).
constexpr float kDegToRad = 0.017453292f;

double sinDeg(double degrees) { return std::sin(degrees * kDegToRad); }

// Adiabatic lapse rate [deg C per dbar] at p [dbar] (UNESCO ATG); the
// potential-temperature integration calls it with double temperatures.
double lapseRate(double p, double t, double s) {
  const double ds = s - 35.0;
  return (((-2.1687e-16 * t + 1.8676e-14) * t - 4.6206e-13) * p +
          ((2.7759e-12 * t - 1.1351e-10) * ds + ((-5.4481e-14 * t + 8.733e-12) * t - 6.7795e-10) * t + 1.8741e-8)) *
             p +
         (-4.2393e-8 * t + 1.8932e-6) * ds + ((6.6228e-10 * t - 6.836e-8) * t + 8.5258e-6) * t + 3.5803e-5;
}

// Specific volume [m3 kg-1 * 1000 = cm3 g-1] by EOS-80 with pb in bar:
// one-atmosphere density rho0(S, T) and secant bulk modulus K(S, T, pb),
// rho = rho0 / (1 - pb / K).
double specificVolume(double pb, double t, double s) {
  const double sr = std::sqrt(std::fabs(s));
  const double rhoW =
      ((((6.536332e-9 * t - 1.120083e-6) * t + 1.001685e-4) * t - 9.095290e-3) * t + 6.793952e-2) * t + 999.842594;
  const double rho0 = rhoW +
                      ((((5.3875e-9 * t - 8.2467e-7) * t + 7.6438e-5) * t - 4.0899e-3) * t + 0.824493) * s +
                      ((-1.6546e-6 * t + 1.0227e-4) * t - 5.72466e-3) * s * sr + 4.8314e-4 * s * s;
  // Near zero pressure the compression factor is practically 1, so the bulk modulus is not worked
  // out.
  if (std::fabs(pb) < 1.0e-5) return 1000.0 / rho0;
  const double kW = (((-5.155288e-5 * t + 1.360477e-2) * t - 2.327105) * t + 148.4206) * t + 19652.21;
  const double k0 = kW + (((-6.1670e-5 * t + 1.09987e-2) * t - 0.603459) * t + 54.6746) * s +
                    ((-5.3009e-4 * t + 1.6483e-2) * t + 7.944e-2) * s * sr;
  const double aW = ((-5.77905e-7 * t + 1.16092e-4) * t + 1.43713e-3) * t + 3.239908;
  const double a = aW + ((-1.6078e-6 * t - 1.0981e-5) * t + 2.2838e-3) * s + 1.91075e-4 * s * sr;
  const double bW = (5.2787e-8 * t - 6.12293e-6) * t + 8.50935e-5;
  const double b = bW + ((9.1697e-10 * t + 2.0816e-8) * t - 9.9348e-7) * s;
  const double k = (b * pb + a) * pb + k0;
  // The volume is (1 - pb / K) / rho0 in m3 per kg; the factor 1000 makes it cm3 per g.
  return 1000.0 * (1.0 - pb / k) / rho0;
}

}  // namespace

// Rows must stay in CFCTracer order because CFCSaturation indexes them by k. A zero a4 drops the x
// squared term for that tracer.
const CFCSolubilityConstants kCFCSolubility[kCFCTracerCount] = {
    {-232.0411, 322.5546, 120.4956, -1.39165, -0.146531, 0.093621, -0.0160693},  // CFC-11
    {-220.2120, 301.8695, 114.8533, -1.39165, -0.147718, 0.093175, -0.0157340},  // CFC-12
    {-149.1630, 228.9980, 63.0162, 0.0, -0.405112, 0.267558, -0.0450331},        // CFC-10 (CCl4)
    {-231.9020, 322.9150, 119.1110, -1.39170, -0.025470, 0.004540, 0.0002708},   // CFC-113
    {-68.8862, 101.4956, 28.7314, 0.0, -0.076146, 0.043970, -0.0068672},         // CH4
};

double adtg(float P, float T, float S) { return 1000.0 * lapseRate(P, T, S); }

// Fourth-order Runge-Kutta integration of the lapse rate from P to PR in one
// step (Fofonoff 1977).
double theta(float P, float T, float S, float PR) {
  const double s = S;
  const double h = double(PR) - double(P);
  double p = P;
  double t = T;
  // xk is the temperature change a full step would give at the current stage, and q carries a
  // weighted blend of the stages so far. The lapse rate is sampled at P, twice at the midpoint and
  // at PR, so the updates of p, t and q must keep this order. With a constant lapse rate and full
  // change k, t goes to T + k/2, stays there, reaches T + k, and the last correction is 0.
  double xk = h * lapseRate(p, t, s);
  t += 0.5 * xk;
  double q = xk;
  p += 0.5 * h;
  xk = h * lapseRate(p, t, s);
  t += 0.29289322 * (xk - q);
  q = 0.58578644 * xk + 0.121320344 * q;
  xk = h * lapseRate(p, t, s);
  t += 1.707106781 * (xk - q);
  q = 3.414213562 * xk - 4.121320344 * q;
  p += 0.5 * h;
  xk = h * lapseRate(p, t, s);
  return t + (xk - 2.0 * q) / 6.0;
}

double EOS80(float P, float T, float S) { return specificVolume(double(P) / 10.0, T, S); }

double sigma(float P, float T, float S) { return 1000.0 / EOS80(P, T, S) - 1000.0; }

double v350p(float P) {
  const double pb = double(P) / 10.0;
  // At P = 0 the bracket is 1 and the result 0.972662; the divisor is the bulk modulus in bar, a
  // quadratic in pressure.
  return (1.0 - pb / (21582.27 + 3.359406 * pb + 5.03217e-5 * pb * pb)) * 0.000972662 * 1000.0;
}

double calDepth(float P, float latitude) {
  const double p = P;
  // Squaring the sine makes both hemispheres give the same gravity.
  const double x = std::pow(sinDeg(latitude), 2);
  const double g = 9.780318 * (1.0 + (5.2788e-3 + 2.36e-5 * x) * x) + 1.092e-6 * p;
  return ((((-1.82e-15 * p + 2.279e-10) * p - 2.2512e-5) * p + 9.72659) * p) / g;
}

double calPress(float z, float latitude) {
  const double s = sinDeg(std::fabs(latitude));
  const double c = 1.0 - (0.00525 * s * s + 0.00592);
  // The smaller root of z = c * P - 2.21e-6 * P * P: 0.00000884 is four times that coefficient and
  // 226244.3 the inverse of twice it. At z = 0 the square root equals c and the pressure is 0.
  return (c - std::sqrt(c * c - 0.00000884 * z)) * 226244.3;
}

double cpsw(float P, float T, float S) {
  const double p = double(P) / 10.0, t = T, s = S;
  const double sr = std::sqrt(std::fabs(s));
  // Heat capacity at one atmosphere.
  double a = (-1.38385e-3 * t + 0.1072763) * t - 7.643575;
  double b = (5.148e-5 * t - 4.07718e-3) * t + 0.1770383;
  double c = (((2.093236e-5 * t - 2.654387e-3) * t + 0.1412855) * t - 3.720283) * t + 4217.4;
  // a, b and c are reused for the pressure terms below, so cp0 has to be taken before they are
  // overwritten.
  const double cp0 = (b * sr + a) * s + c;
  // Pressure terms of pure water.
  a = (((1.7168e-8 * t + 2.0357e-6) * t - 3.13885e-4) * t + 1.45747e-2) * t - 0.49592;
  b = (((2.2956e-11 * t - 4.0027e-9) * t + 2.87533e-7) * t - 1.08645e-5) * t + 2.4931e-4;
  c = ((6.136e-13 * t - 6.5637e-11) * t + 2.6380e-9) * t - 5.422e-8;
  const double cp1 = ((c * p + b) * p + a) * p;
  // Pressure terms of the salt.
  a = (((-2.9179e-10 * t + 2.5941e-8) * t + 9.802e-7) * t - 1.28315e-4) * t + 4.9247e-3;
  b = (3.122e-8 * t - 1.517e-6) * t - 1.2331e-4;
  // Here b is still the coefficient of S to the power 1.5, so this must come before b is
  // reassigned.
  a = (a + b * sr) * s;
  b = ((1.8448e-11 * t - 2.3905e-9) * t + 1.17054e-7) * t - 2.9558e-6;
  b = (b + 9.971e-8 * sr) * s;
  c = (3.513e-13 * t - 1.7682e-11) * t + 5.540e-10;
  c = (c - 1.4300e-12 * t * sr) * s;
  const double cp2 = ((c * p + b) * p + a) * p;
  return cp0 + cp1 + cp2;
}

double SoundVel(float P, float T, float S) {
  const double p = double(P) / 10.0, t = T, s = S;
  const double sr = std::sqrt(std::fabs(s));
  const double d = 1.727e-3 - 7.9836e-6 * p;
  const double b1 = 7.3637e-5 + 1.7945e-7 * t;
  const double b0 = -1.922e-2 - 4.42e-5 * t;
  const double b = b0 + b1 * p;
  const double a3 = (-3.389e-13 * t + 6.649e-12) * t + 1.100e-10;
  const double a2 = ((7.988e-12 * t - 1.6002e-10) * t + 9.1041e-9) * t - 3.9064e-7;
  const double a1 = (((-2.0122e-10 * t + 1.0507e-8) * t - 6.4885e-8) * t - 1.2580e-5) * t + 9.4742e-5;
  const double a0 = (((-3.21e-8 * t + 2.006e-6) * t + 7.164e-5) * t - 1.262e-2) * t + 1.389;
  const double a = ((a3 * p + a2) * p + a1) * p + a0;
  const double c3 = (-2.3643e-12 * t + 3.8504e-10) * t - 9.7729e-9;
  const double c2 = (((1.0405e-12 * t - 2.5335e-10) * t + 2.5974e-8) * t - 1.7107e-6) * t + 3.1260e-5;
  const double c1 = (((-6.1185e-10 * t + 1.3621e-7) * t - 8.1788e-6) * t + 6.8982e-4) * t + 0.153563;
  const double c0 = ((((3.1464e-9 * t - 1.47800e-6) * t + 3.3420e-4) * t - 5.80852e-2) * t + 5.03711) * t + 1402.388;
  const double c = ((c3 * p + c2) * p + c1) * p + c0;
  // Pure water plus terms in S, S to the power 1.5 and S squared; with P, T and S all 0 this is
  // 1402.388.
  return c + (a + b * sr + d * s) * s;
}

double tfreeze(float P, float S) {
  const double s = S;
  // 1000 dbar lower the freezing point by 0.753 degrees; fresh water at P = 0 gives 0.
  return (-0.0575 + 0.001710523 * std::sqrt(std::fabs(s)) - 0.0002154996 * s) * s - 0.000753 * double(P);
}

double gravity(float latitude) {
  const double lat = std::fabs(latitude);
  const double x = std::pow(sinDeg(lat), 2);
  const double y = std::pow(sinDeg(2.0 * lat), 2);
  return 9.780318 * (1.0 + 0.0053024 * x - 0.0000059 * y);
}

double coriolis(float latitude) { return 0.000145842 * std::sin(latitude * 0.017453292519943295); }

double o2sat(float T, float S) {
  const double x = (double(T) + 273.15) / 100.0;
  // The factor of S is negative at any temperature, so salt lowers the saturation.
  return 43.53 * std::exp(-173.4292 + 249.6339 / x + 143.3483 * std::log(x) - 21.8492 * x +
                          S * (-0.033096 + 0.014259 * x - 0.0017 * x * x));
}

double CFCSaturation(float T, float S, float a, int k) {
  if (k < 0 || k >= kCFCTracerCount) return XMISS;
  const CFCSolubilityConstants& c = kCFCSolubility[k];
  const double x = (double(T) + 273.15) / 100.0;
  const double lnF = c.a1 + c.a2 / x + c.a3 * std::log(x) + c.a4 * x * x + S * (c.b1 + c.b2 * x + c.b3 * x * x);
  return std::exp(lnF) * a;
}

}  // namespace bromlet
