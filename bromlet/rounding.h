#pragma once
// Rounding to decimals, the Fortran remainder and default print decimals.

namespace bromlet {

// v rounded half away from zero to nd decimals (nd may be negative);
// v itself when v * 10^nd is 0 or its magnitude is 1e18 or more.
double roundd(double v, int nd);

// Rounding of magnitudes above 10^nd only: v itself when |v| <= 10^nd (so
// roundf(0.7, 0) is 0.7 and roundf(2.5, 0) is 3), when v * 10^nd is 0 or when
// its magnitude is 1e8 or more; otherwise v rounded half away from zero to nd
// decimals. Stored files and labels depend on exactly this behaviour.
double roundf(float v, int nd);

// a - trunc(a / b) * b, the remainder with the sign of a (Fortran MOD);
// 0 when a or b is 0.
double FORTRAN_mod(double a, double b);

// Default number of decimals (4 .. 0) for values of magnitude or extent v,
// given the thresholds t1 < t2 < t3 < t4: 4 below t1, 3 below t2, 2 below t3,
// 1 below t4, else 0 (thresholds in another order follow a fixed test order).
int dfltNDecimals(float v, float t1, float t2, float t3, float t4);

}  // namespace bromlet
