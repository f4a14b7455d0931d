#pragma once
// Pieces of the neutral-density equation of state that the labelling reuses
// between calls: the lapse rate at a sample's own pressure is the first
// Runge-Kutta slope of every potential temperature taken from it.

namespace bromlet::nd_detail {

// NDtheta(s, t0, p0, pr) given atg0 = NDatg(s, t0, p0); the same value to the bit.
double thetaFromSlope(float s, float t0, float p0, float pr, double atg0);

// Density anomaly of (s, t, p) taken adiabatically to pRef (potential
// density anomaly referred to pRef), given atg0 = NDatg(s, t, p).
float potentialSigma(float s, float t, float p, float pRef, double atg0);

}  // namespace bromlet::nd_detail
