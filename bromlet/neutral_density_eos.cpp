// The EOS-80 equation of state as the neutral-density algorithm uses it:
// UNESCO (1983) specific volume anomaly (Millero et al. 1980, Millero and
// Poisson 1981), the adiabatic lapse rate of Bryden (1973), potential
// temperature by the Runge-Kutta integration of Fofonoff (1977), and the
// derivative forms of the gamma_n package (McDougall 1987). The published
// coefficients are used unchanged.
#include <cmath>

#include "bromlet/neutral_density.h"
#include "bromlet/neutral_density_eos.h"

namespace bromlet {

using namespace nd_detail;

// Scalar entry points to the equation of state, together with its derivative forms. Lapse rate,
// potential temperature and specific volume anomaly go straight to the shared kernels with double
// as the number type. NDeos8d reuses the surface density and bulk modulus kernels but carries the
// derivatives through the pressure step itself. NDeosall combines all of these with the polynomial
// of NDderthe to change from in-situ to potential temperature as the variable held fixed. Nothing
// is kept between calls.
double NDatg(float s, float t, float p) { return atgKernel<double>(s, t, p); }

// The first Runge-Kutta slope is taken at the starting point. With pr equal to p0 the step is zero
// and t0 comes back unchanged.
double NDtheta(float s, float t0, float p0, float pr) {
  return thetaKernel<double>(s, t0, p0, pr, NDatg(s, t0, p0));
}

// sigma may be null. It is rounded to single precision, while the returned anomaly stays double.
double NDsvan(float s, float t, float p, float* sigma) {
  const Svan<double> r = svanKernel<double>(s, t, p);
  if (sigma != nullptr) *sigma = static_cast<float>(r.sigma);
  return r.svan;
}

// Surface values and derivatives come first, then the pressure terms. Several slots of drv are
// written at 0 dbar and overwritten at pressure, so drv is complete only on return. Element 15 is
// left untouched.
double NDeos8d(float sf, float tf, float pf, float* drv) {
  auto at = [drv](int row, int column) -> float& { return drv[row * 8 + column]; };
  const double s = sf, t = tf;
  // The compression polynomials take bars: 1000 dbar becomes 100.
  const double p = pf / 10.0;
  const double sr = std::sqrt(std::fabs(s));

  // Atmospheric pressure: density and its derivatives in T and S.
  const double sig = surfaceSigmaKernel(s, t, sr);
  double v350p = 1.0 / kR3500;
  // This is 1/rho - 1/kR3500 written without subtracting two nearly equal volumes, since sig is
  // already the difference of the densities.
  double sva = -sig * v350p / (kR3500 + sig);
  double sigma = sig + kDr350;
  at(0, 2) = static_cast<float>(sigma);
  const double v0 = 1.0 / (1000.0 + sigma);
  at(0, 1) = static_cast<float>(v0);
  const double r2 =
      (((5.3875e-9 * t - 8.2467e-7) * t + 7.6438e-5) * t - 4.0899e-3) * t + 8.24493e-1;
  const double r3 = (-1.6546e-6 * t + 1.0227e-4) * t - 5.72466e-3;
  // The S^1.5 term of the density differentiates to 1.5 * r3 * sqrt(S), and the S^2 coefficient
  // doubles.
  double rhos = 9.6628e-4 * s + 1.5 * r3 * sr + r2;

  const double r1t =
      (((3.268166e-8 * t - 4.480332e-6) * t + 3.005055e-4) * t - 1.819058e-2) * t + 6.793952e-2;
  const double r2t = ((2.155e-8 * t - 2.47401e-6) * t + 1.52876e-4) * t - 4.0899e-3;
  const double r3t = -3.3092e-6 * t + 1.0227e-4;
  double rhot = (r3t * sr + r2t) * s + r1t;
  at(1, 2) = static_cast<float>(rhot);
  const double rho1 = 1000.0 + sigma;
  const double rho2 = rho1 * rho1;
  const double v0t = -rhot / rho2;
  const double v0s = -rhos / rho2;
  at(0, 7) = static_cast<float>(rhos);
  at(1, 1) = static_cast<float>(v0t);

  const double r1tt = ((1.3072664e-7 * t - 1.3440996e-5) * t + 6.01011e-4) * t - 1.819058e-2;
  const double r2tt = (6.465e-8 * t - 4.94802e-6) * t + 1.52876e-4;
  const double r3tt = -3.3092e-6;
  const double rhott = (r3tt * sr + r2tt) * s + r1tt;
  at(2, 2) = static_cast<float>(rhott);
  // Second derivative of 1/rho: 2 rhot^2 / rho^3 - rhott / rho^2.
  const double v0tt = (2.0 * rhot * rhot / rho1 - rhott) / rho2;
  at(2, 1) = static_cast<float>(v0tt);

  // Compression terms and their derivatives.
  const BulkModulus<double> k = bulkModulusKernel(s, t, sr);
  const double dbds = (9.1697e-10 * t + 2.0816e-8) * t - 9.9348e-7;
  // The kernel returns differences from the modulus at salinity 35 and 0 degrees; adding that
  // water's coefficient gives the full one, which dv/dp below reads back from this slot.
  at(0, 5) = static_cast<float>(k.b + 5.03217e-5);
  const double bt = 1.05574e-7 * t - 6.12293e-6 + (1.83394e-9 * t + 2.0816e-8) * s;
  at(1, 5) = static_cast<float>(bt);
  const double btt = 1.05574e-7 + 1.83394e-9 * s;
  at(2, 5) = static_cast<float>(btt);
  const double c = (-1.6078e-6 * t - 1.0981e-5) * t + 2.2838e-3;
  at(0, 4) = static_cast<float>(k.a + 3.3594055);
  const double dads = 2.866125e-4 * sr + c;
  const double atT = (-3.2156e-6 * t - 1.0981e-5) * s + (-1.733715e-6 * t + 2.32184e-4) * t +
                     1.43713e-3;
  at(1, 4) = static_cast<float>(atT);
  const double att = -3.2156e-6 * s + (-3.46743e-6 * t + 2.32184e-4);
  at(2, 4) = static_cast<float>(att);
  at(0, 3) = static_cast<float>(k.k0 + 21582.27);
  const double b1 = (-5.3009e-4 * t + 1.6483e-2) * t + 7.944e-2;
  const double a1 = ((-6.1670e-5 * t + 1.09987e-2) * t - 0.603459) * t + 54.6746;
  const double k0s = 1.5 * b1 * sr + a1;
  const double ks = (dbds * p + dads) * p + k0s;
  const double k0t = ((-1.06018e-3 * t + 1.6483e-2) * sr + (-1.8501e-4 * t + 2.19974e-2) * t -
                      0.603459) *
                         s +
                     ((-2.0621152e-4 * t + 4.081431e-2) * t - 4.65421) * t + 148.4206;
  at(1, 3) = static_cast<float>(k0t);
  const double k0tt = (-1.06018e-3 * sr + (-3.7002e-4 * t + 2.19974e-2)) * s +
                      (-6.1863456e-4 * t + 8.162862e-2) * t - 4.65421;
  at(2, 3) = static_cast<float>(k0tt);

  // The pressure polynomial.
  const double dk = (k.b * p + k.a) * p + k.k0;
  const double k35 = (5.03217e-5 * p + 3.359406) * p + 21582.27;
  const double gam = p / k35;
  const double pk = 1.0 - gam;
  // Here v350p must still be the volume at 0 dbar; it is scaled to pressure only afterwards. At p
  // = 0 the second term vanishes and the surface anomaly remains, so no separate branch is needed.
  sva = sva * pk + (v350p + sva) * p * dk / (k35 * (k35 + dk));
  const double svan = sva * 1.0e8;
  v350p *= pk;
  const double dr35p = gam / v350p;
  // The density deficit 1/v350p - 1/(v350p + sva), with both volumes at pressure.
  const double dvan = sva / (v350p * (v350p + sva));
  sigma = kDr350 + dr35p - dvan;
  at(0, 2) = static_cast<float>(sigma);

  const double kk = k35 + dk;
  // The volume at pressure is v0 * vp. The derivatives below apply the product rule to it, with
  // the modulus kk depending on S and T.
  const double vp = 1.0 - p / kk;
  const double kt = (bt * p + atT) * p + k0t;
  const double ktt = (btt * p + att) * p + k0tt;
  const double v = 1.0 / (sigma + 1000.0);
  at(0, 0) = static_cast<float>(v);
  const double v2 = v * v;
  const double vs = v0s * vp + v0 * p * ks / (kk * kk);
  // Since rho = 1/v, each density derivative is minus the volume derivative over v^2. This
  // replaces the surface value.
  rhos = -vs / v2;
  at(2, 7) = static_cast<float>(vs);
  at(0, 7) = static_cast<float>(rhos);
  const double vt = v0t * vp + v0 * p * kt / (kk * kk);
  const double vtt =
      v0tt * vp + p * (2.0 * v0t * kt + ktt * v0 - 2.0 * kt * kt * v0 / kk) / (kk * kk);
  at(2, 2) = static_cast<float>((2.0 * vt * vt / v - vtt) / v2);
  at(1, 0) = static_cast<float>(vt);
  at(2, 0) = static_cast<float>(vtt);
  rhot = -vt / v2;
  at(1, 2) = static_cast<float>(rhot);

  // Pressure derivatives with the full coefficients A and B (those of K35
  // included); dv/dp per dbar.
  const double dkdp = 2.0 * at(0, 5) * p + at(0, 4);
  // The factor 0.1 turns a change per bar into one per dbar.
  const double dvdp = -0.1 * v0 * (1.0 - p * dkdp / kk) / kk;
  at(0, 6) = static_cast<float>(-dvdp / v2);
  at(1, 6) = static_cast<float>(kk);
  at(2, 6) = static_cast<float>(dvdp);
  return svan;
}

// Pressure stays in dbar here, and salinity enters as its departure from 35. At p = 0, dThdT is 1
// and dThdS is 0.
void NDderthe(float sf, float tf, float pf, float* dThdT, float* dThdS, float* dThdP) {
  constexpr double a0 = -0.36504e-4, a1 = -0.83198e-5, a2 = 0.54065e-7, a3 = -0.40274e-9;
  constexpr double b0 = -0.17439e-5, b1 = 0.29778e-7, d0 = 0.41057e-10;
  constexpr double c0 = -0.89309e-8, c1 = 0.31628e-9, c2 = -0.21987e-11;
  constexpr double e0 = 0.16056e-12, e1 = -0.50484e-14;
  const double ds = sf - 35.0, t = tf, p = pf;
  const double pp = p * p, tt = t * t;
  *dThdT = static_cast<float>(1.0 + p * (a1 + 2.0 * a2 * t + 3.0 * a3 * tt + ds * b1) +
                              pp * (c1 + 2.0 * c2 * t) + pp * p * e1);
  *dThdS = static_cast<float>(p * (b0 + b1 * t) + pp * d0);
  *dThdP = static_cast<float>(a0 + a1 * t + a2 * tt + a3 * tt * t + ds * (b0 + b1 * t) +
                              2.0 * p * (ds * d0 + c0 + c1 * t + c2 * tt) +
                              3.0 * pp * (e0 + e1 * t));
}

void NDeosall(float s, float t, float p, float* theta, float* sigmaTheta, float* alpha,
              float* beta, float* gdum, float* sdum) {
  *theta = static_cast<float>(NDtheta(s, t, p, 0.0f));
  float drv[24];
  NDeos8d(s, t, p, drv);
  const double rho = drv[2] + 1000.0;
  // Index 10 is row 1, column 2, the in-situ drho/dT; 7 and 6 are drho/dS and drho/dp.
  const double alphaT = -drv[10] / rho;
  const double betaT = drv[7] / rho;
  const double kappa = drv[6] / rho;
  // Uses the potential temperature stored above, at zero pressure, so sigmaTheta is the potential
  // density anomaly.
  NDsvan(s, *theta, 0.0f, sigmaTheta);
  float dThdT, dThdS, dThdP;
  NDderthe(s, t, p, &dThdT, &dThdS, &dThdP);
  const double a = alphaT / dThdT;
  // Compressibility at constant potential temperature, per dbar. The 10000 in the sound speed
  // converts dbar to Pa: rho = 1028 and g = 4.4e-6 give about 1487 m/s.
  const double g = a * dThdP + kappa;
  *alpha = static_cast<float>(a);
  *beta = static_cast<float>(a * dThdS + betaT);
  *gdum = static_cast<float>(g);
  *sdum = static_cast<float>(std::sqrt(std::fabs(10000.0 / (rho * g))));
}

}  // namespace bromlet
