#pragma once
// The equation of state of the neutral-density routines as kernels over a
// number type: `double` for one value, or `Batch<W>`, W doubles computed
// side by side with the same operations in the same order, so that every
// lane gives the value the scalar routine gives, to the bit.
#include <cmath>

namespace bromlet::nd_detail {

// The kernels are always inlined where they are used: a caller compiled for
// wider vector registers computes them with those, and a batch never
// crosses a call. Batch is a structure (not a bare vector type) so that no
// compiler sees a wide vector in a function signature.
#define ND_KERNEL [[gnu::always_inline]] inline

// Where the processor has wider vector registers (AVX2, AVX-512), GCC
// builds a function holding batch loops again for them and picks the
// version at load time. Files with such functions compile them without
// fused multiply-add (AVX-512 has it), so every version gives the same
// values.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define ND_WIDE_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define ND_WIDE_CLONES
#endif

template <int W>
struct Batch {
  static constexpr int kWidth = W;
  typedef double Vector __attribute__((vector_size(W * sizeof(double))));
  typedef float FloatVector __attribute__((vector_size(W * sizeof(float))));
  typedef long long Mask __attribute__((vector_size(W * sizeof(long long))));
  Vector v;
};

template <int W> ND_KERNEL Batch<W> operator+(Batch<W> a, Batch<W> b) { return {a.v + b.v}; }
template <int W> ND_KERNEL Batch<W> operator-(Batch<W> a, Batch<W> b) { return {a.v - b.v}; }
template <int W> ND_KERNEL Batch<W> operator*(Batch<W> a, Batch<W> b) { return {a.v * b.v}; }
template <int W> ND_KERNEL Batch<W> operator/(Batch<W> a, Batch<W> b) { return {a.v / b.v}; }
template <int W> ND_KERNEL Batch<W> operator-(Batch<W> a) { return {-a.v}; }
template <int W> ND_KERNEL Batch<W> operator+(Batch<W> a, double b) { return {a.v + b}; }
template <int W> ND_KERNEL Batch<W> operator-(Batch<W> a, double b) { return {a.v - b}; }
template <int W> ND_KERNEL Batch<W> operator*(Batch<W> a, double b) { return {a.v * b}; }
template <int W> ND_KERNEL Batch<W> operator/(Batch<W> a, double b) { return {a.v / b}; }
template <int W> ND_KERNEL Batch<W> operator+(double a, Batch<W> b) { return {a + b.v}; }
template <int W> ND_KERNEL Batch<W> operator-(double a, Batch<W> b) { return {a - b.v}; }
template <int W> ND_KERNEL Batch<W> operator*(double a, Batch<W> b) { return {a * b.v}; }
template <int W> ND_KERNEL Batch<W> operator/(double a, Batch<W> b) { return {a / b.v}; }

// Rounds to single precision (the routines hand values on as floats).
ND_KERNEL double toFloatPrecision(double x) { return static_cast<float>(x); }
template <int W>
ND_KERNEL Batch<W> toFloatPrecision(Batch<W> x) {
  typedef typename Batch<W>::FloatVector F;
  typedef typename Batch<W>::Vector D;
  return {__builtin_convertvector(__builtin_convertvector(x.v, F), D)};
}
ND_KERNEL double sqrtAbs(double x) { return std::sqrt(std::fabs(x)); }
template <int W>
ND_KERNEL Batch<W> sqrtAbs(Batch<W> x) {
  Batch<W> r;
  for (int i = 0; i < W; ++i) r.v[i] = std::sqrt(std::fabs(x.v[i]));
  return r;
}
ND_KERNEL double whereZero(double p, double atZero, double otherwise) {
  return p == 0.0 ? atZero : otherwise;
}
template <int W>
ND_KERNEL Batch<W> whereZero(Batch<W> p, Batch<W> atZero, Batch<W> otherwise) {
  const typename Batch<W>::Mask zero = p.v == 0.0;
  return {zero ? atZero.v : otherwise.v};
}

// Adiabatic lapse rate, degrees C per dbar (Bryden 1973).
template <typename V>
ND_KERNEL V atgKernel(V s, V t, V p) {
  const V ds = s - 35.0;
  return (((-2.1687e-16 * t + 1.8676e-14) * t - 4.6206e-13) * p +
          ((2.7759e-12 * t - 1.1351e-10) * ds +
           ((-5.4481e-14 * t + 8.733e-12) * t - 6.7795e-10) * t + 1.8741e-8)) *
             p +
         (-4.2393e-8 * t + 1.8932e-6) * ds + ((6.6228e-10 * t - 6.836e-8) * t + 8.5258e-6) * t +
         3.5803e-5;
}

// Potential temperature of (s, t0, p0) at pr by the Runge-Kutta integration
// of Fofonoff (1977), given atg0, the lapse rate at (s, t0, p0). The lapse
// rate takes its temperature and pressure in single precision.
template <typename V>
ND_KERNEL V thetaKernel(V s, V t0, V p0, V pr, V atg0) {
  V p = p0;
  V t = t0;
  const V h = pr - p0;
  V xk = h * atg0;
  t = t + 0.5 * xk;
  V q = xk;
  p = p + 0.5 * h;
  xk = h * atgKernel(s, toFloatPrecision(t), toFloatPrecision(p));
  t = t + 0.29289322 * (xk - q);
  q = 0.58578644 * xk + 0.121320344 * q;
  xk = h * atgKernel(s, toFloatPrecision(t), toFloatPrecision(p));
  t = t + 1.707106781 * (xk - q);
  q = 3.414213562 * xk - 4.121320344 * q;
  p = p + 0.5 * h;
  xk = h * atgKernel(s, toFloatPrecision(t), toFloatPrecision(p));
  return t + (xk - 2.0 * q) / 6.0;
}

inline constexpr double kR3500 = 1028.1063;  // density at 35, 0 degrees C, 0 dbar
inline constexpr double kDr350 = 28.106331;  // its anomaly

// Density anomaly at atmospheric pressure, less kDr350.
template <typename V>
ND_KERNEL V surfaceSigmaKernel(V s, V t, V sr) {
  const V r1 =
      ((((6.536332e-9 * t - 1.120083e-6) * t + 1.001685e-4) * t - 9.095290e-3) * t + 6.793952e-2) *
          t -
      28.263737;
  const V r2 = (((5.3875e-9 * t - 8.2467e-7) * t + 7.6438e-5) * t - 4.0899e-3) * t + 8.24493e-1;
  const V r3 = (-1.6546e-6 * t + 1.0227e-4) * t - 5.72466e-3;
  return (4.8314e-4 * s + r3 * sr + r2) * s + r1;
}

// The secant bulk modulus terms k0, a, b of K(S, T, P) - K(35, 0, P).
template <typename V>
struct BulkModulus {
  V k0, a, b;
};
template <typename V>
ND_KERNEL BulkModulus<V> bulkModulusKernel(V s, V t, V sr) {
  const V e = (9.1697e-10 * t + 2.0816e-8) * t - 9.9348e-7;
  const V bw = (5.2787e-8 * t - 6.12293e-6) * t + 3.47718e-5;
  const V c = (-1.6078e-6 * t - 1.0981e-5) * t + 2.2838e-3;
  const V aw = ((-5.77905e-7 * t + 1.16092e-4) * t + 1.43713e-3) * t - 0.1194975;
  const V b1 = (-5.3009e-4 * t + 1.6483e-2) * t + 7.944e-2;
  const V a1 = ((-6.1670e-5 * t + 1.09987e-2) * t - 0.603459) * t + 54.6746;
  const V kw = (((-5.155288e-5 * t + 1.360477e-2) * t - 2.327105) * t + 148.4206) * t - 1930.06;
  return {(b1 * sr + a1) * s + kw, (1.91075e-4 * sr + c) * s + aw, bw + e * s};
}

// Specific volume anomaly (1e-8 m3 kg-1) and density anomaly (kg m-3) at
// pressure p0 (dbar); at zero pressure the atmospheric values.
template <typename V>
struct Svan {
  V svan, sigma;
};
template <typename V>
ND_KERNEL Svan<V> svanKernel(V s, V t, V p0) {
  const V p = p0 / 10.0;  // bars
  const V sr = sqrtAbs(s);
  const V sig = surfaceSigmaKernel(s, t, sr);
  const double v350 = 1.0 / kR3500;
  const V sva0 = -sig * v350 / (kR3500 + sig);
  const BulkModulus<V> k = bulkModulusKernel(s, t, sr);
  const V dk = (k.b * p + k.a) * p + k.k0;
  const V k35 = (5.03217e-5 * p + 3.359406) * p + 21582.27;
  const V gam = p / k35;
  const V pk = 1.0 - gam;
  const V sva = sva0 * pk + (v350 + sva0) * p * dk / (k35 * (k35 + dk));
  const V v350p = v350 * pk;
  const V dr35p = gam / v350p;
  const V dvan = sva / (v350p * (v350p + sva));
  return {whereZero(p, sva0 * 1.0e8, sva * 1.0e8), whereZero(p, sig + kDr350, kDr350 + dr35p - dvan)};
}

// Density anomaly of (s, t, p) taken adiabatically to pRef (potential
// density anomaly referred to pRef), given atg0, the lapse rate at (s, t, p);
// rounded to single precision as the routines hand it on.
template <typename V>
ND_KERNEL V potentialSigmaKernel(V s, V t, V p, V pRef, V atg0) {
  const V theta = toFloatPrecision(thetaKernel(s, t, p, pRef, atg0));
  return toFloatPrecision(svanKernel(s, theta, pRef).sigma);
}

// NDtheta(s, t0, p0, pr) given atg0 = NDatg(s, t0, p0); the same value to the bit.
inline double thetaFromSlope(float s, float t0, float p0, float pr, double atg0) {
  return thetaKernel<double>(s, t0, p0, pr, atg0);
}

// Density anomaly of (s, t, p) taken adiabatically to pRef, given atg0 = NDatg(s, t, p).
inline float potentialSigma(float s, float t, float p, float pRef, double atg0) {
  return static_cast<float>(potentialSigmaKernel<double>(s, t, p, pRef, atg0));
}

// Density anomaly (kg m-3) of (s, t, p).
inline float densityAnomaly(float s, float t, float p) {
  return static_cast<float>(svanKernel<double>(s, t, p).sigma);
}

}  // namespace bromlet::nd_detail

