#include "bromlet/neutral_density_batch.h"

#include <algorithm>
#include <initializer_list>

#include "bromlet/neutral_density_eos.h"

// Batches live inside the functions below; how one would be passed between
// builds does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace bromlet::nd_detail {

namespace {

// Lanes [i, i + kBatch) of x; the lanes past n repeat the last value.
template <typename T>
[[gnu::always_inline]] inline Batch load(const T* x, size_t i, size_t n) {
  Batch r;
  if (i + kBatch <= n) {
    for (int j = 0; j < kBatch; ++j) r.v[j] = x[i + j];
  } else {
    for (int j = 0; j < kBatch; ++j) r.v[j] = x[std::min(i + j, n - 1)];
  }
  return r;
}

template <typename T>
[[gnu::always_inline]] inline void store(T* out, size_t i, size_t n, Batch v) {
  const size_t count = std::min<size_t>(kBatch, n - i);
  for (size_t j = 0; j < count; ++j) out[i + j] = static_cast<T>(v.v[j]);
}

ND_WIDE_CLONES void evaluatePotentialSigma(size_t n, const float* s, const float* t, const float* p,
                                           const float* pRef, const double* atg, float* out) {
  for (size_t i = 0; i < n; i += kBatch)
    store(out, i, n,
          potentialSigmaKernel(load(s, i, n), load(t, i, n), load(p, i, n), load(pRef, i, n),
                               load(atg, i, n)));
}

ND_WIDE_CLONES void evaluateTheta(size_t n, const float* s, const float* t, const float* p,
                                  const float* pRef, const double* atg, double* out) {
  for (size_t i = 0; i < n; i += kBatch)
    store(out, i, n,
          thetaKernel(load(s, i, n), load(t, i, n), load(p, i, n), load(pRef, i, n), load(atg, i, n)));
}

ND_WIDE_CLONES void evaluateSigma(size_t n, const float* s, const float* t, const float* p, float* out) {
  for (size_t i = 0; i < n; i += kBatch)
    store(out, i, n, svanKernel(load(s, i, n), load(t, i, n), load(p, i, n)).sigma);
}

// The in-situ temperature at p of the interpolated water (s, theta0), and
// the difference of its potential density and the sample's at pRef.
ND_WIDE_CLONES void evaluateNeutralStep(size_t n, const float* s, const float* theta0, const float* p,
                                        const float* pRef, const float* xs, const float* xt,
                                        const float* xp, const double* xatg, float* tOut, float* out) {
  const Batch zero = {};
  for (size_t i = 0; i < n; i += kBatch) {
    const Batch sv = load(s, i, n), th = load(theta0, i, n), pv = load(p, i, n);
    const Batch pm = load(pRef, i, n);
    const Batch t = toFloatPrecision(thetaKernel(sv, th, zero, pv, atgKernel(sv, th, zero)));
    const Batch cast = potentialSigmaKernel(sv, t, pv, pm, atgKernel(sv, t, pv));
    const Batch sample =
        potentialSigmaKernel(load(xs, i, n), load(xt, i, n), load(xp, i, n), pm, load(xatg, i, n));
    store(tOut, i, n, t);
    // The difference of two single-precision values is exact in double: it
    // is rounded once, as in single precision.
    store(out, i, n, cast - sample);
  }
}

}  // namespace

Sample makeSample(float s, float t, float p) {
  return {s, t, p, atgKernel<double>(s, t, p)};
}

void EosBatch::Queue::grow() {
  const std::size_t capacity = std::max<std::size_t>(64, 2 * s.size());
  for (std::vector<float>* v : {&s, &t, &p, &pRef, &xs, &xt, &xp, &out, &tOut}) v->resize(capacity);
  for (std::vector<double>* v : {&atg, &xatg, &outDouble}) v->resize(capacity);
}

int EosBatch::potentialSigma(float s, float t, float p, float pRef, double atg) {
  return potential_.add(s, t, p, pRef, atg);
}

int EosBatch::theta(float s, float t, float p, float pRef, double atg) {
  return theta_.add(s, t, p, pRef, atg);
}

int EosBatch::sigma(float s, float t, float p) { return sigma_.add(s, t, p, 0.0f, 0.0); }

int EosBatch::neutralStep(float s, float theta0, float p, const Sample& x) {
  const int slot = step_.add(s, theta0, p, (x.p + p) / 2.0f, 0.0);
  step_.xs[slot] = x.s;
  step_.xt[slot] = x.t;
  step_.xp[slot] = x.p;
  step_.xatg[slot] = x.atg;
  return slot;
}

void EosBatch::run() {
  Queue& q = potential_;
  evaluatePotentialSigma(q.size, q.s.data(), q.t.data(), q.p.data(), q.pRef.data(), q.atg.data(), q.out.data());
  evaluateTheta(theta_.size, theta_.s.data(), theta_.t.data(), theta_.p.data(), theta_.pRef.data(),
                theta_.atg.data(), theta_.outDouble.data());
  evaluateSigma(sigma_.size, sigma_.s.data(), sigma_.t.data(), sigma_.p.data(), sigma_.out.data());
  evaluateNeutralStep(step_.size, step_.s.data(), step_.t.data(), step_.p.data(), step_.pRef.data(),
                      step_.xs.data(), step_.xt.data(), step_.xp.data(), step_.xatg.data(),
                      step_.tOut.data(), step_.out.data());
}

void EosBatch::clear() { potential_.size = theta_.size = sigma_.size = step_.size = 0; }

}  // namespace bromlet::nd_detail
