#include "bromlet/neutral_density_batch.h"

#include <algorithm>
#include <type_traits>

#include "bromlet/neutral_density_eos.h"

// Batches live inside the functions below; how one would be passed between
// builds does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"
// A fused multiply-add rounds once where the scalar routines round twice.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace bromlet::nd_detail {

namespace {

// Lanes [i, i + W) of x; the lanes past n repeat the last value.
template <int W, typename T>
[[gnu::always_inline]] inline Batch<W> load(const T* x, size_t i, size_t n) {
  Batch<W> r;
  if (i + W <= n) {
    for (int j = 0; j < W; ++j) r.v[j] = x[i + j];
  } else {
    for (int j = 0; j < W; ++j) r.v[j] = x[std::min(i + j, n - 1)];
  }
  return r;
}

template <int W, typename T>
[[gnu::always_inline]] inline void store(T* out, size_t i, size_t n, Batch<W> v) {
  const size_t count = std::min<size_t>(W, n - i);
  for (size_t j = 0; j < count; ++j) out[i + j] = static_cast<T>(v.v[j]);
}

// Runs chunk.run<W>(i) over [0, n): sixteen lanes at a time (enough
// independent operations to keep the processor busy), the rest eight or
// four at a time.
template <typename Chunk>
[[gnu::always_inline]] inline void inChunks(size_t n, const Chunk& chunk) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) chunk.template run<16>(i);
  if (i + 8 <= n) {
    chunk.template run<8>(i);
    i += 8;
  }
  for (; i < n; i += 4) chunk.template run<4>(i);
}

// Potential density anomalies of (s, t, p) referred to pRef, or potential
// temperatures (Theta); atg null: the lapse rate at (s, t, p) is computed.
template <bool Theta>
struct ReferredChunk {
  size_t n;
  const float *s, *t, *p, *pRef;
  const double* atg;
  std::conditional_t<Theta, double, float>* out;
  template <int W>
  [[gnu::always_inline]] void run(size_t i) const {
    const Batch<W> sv = load<W>(s, i, n), tv = load<W>(t, i, n), pv = load<W>(p, i, n);
    const Batch<W> slope = atg != nullptr ? load<W>(atg, i, n) : atgKernel(sv, tv, pv);
    if constexpr (Theta)
      store(out, i, n, thetaKernel(sv, tv, pv, load<W>(pRef, i, n), slope));
    else
      store(out, i, n, potentialSigmaKernel(sv, tv, pv, load<W>(pRef, i, n), slope));
  }
};
using PotentialChunk = ReferredChunk<false>;
using ThetaChunk = ReferredChunk<true>;

struct SigmaChunk {
  size_t n;
  const float *s, *t, *p;
  float* out;
  template <int W>
  [[gnu::always_inline]] void run(size_t i) const {
    store(out, i, n, svanKernel(load<W>(s, i, n), load<W>(t, i, n), load<W>(p, i, n)).sigma);
  }
};

// The in-situ temperature at p of the interpolated water (s, theta0), and
// the difference of its potential density and the sample's at pRef.
struct StepChunk {
  size_t n;
  const float *s, *theta0, *p, *pRef, *xs, *xt, *xp;
  const double* xatg;
  float *tOut, *out;
  template <int W>
  [[gnu::always_inline]] void run(size_t i) const {
    const Batch<W> zero = {};
    const Batch<W> sv = load<W>(s, i, n), th = load<W>(theta0, i, n), pv = load<W>(p, i, n);
    const Batch<W> pm = load<W>(pRef, i, n);
    const Batch<W> t = toFloatPrecision(thetaKernel(sv, th, zero, pv, atgKernel(sv, th, zero)));
    const Batch<W> cast = potentialSigmaKernel(sv, t, pv, pm, atgKernel(sv, t, pv));
    const Batch<W> sample =
        potentialSigmaKernel(load<W>(xs, i, n), load<W>(xt, i, n), load<W>(xp, i, n), pm, load<W>(xatg, i, n));
    store(tOut, i, n, t);
    // The difference of two single-precision values is exact in double: it
    // is rounded once, as in single precision.
    store(out, i, n, cast - sample);
  }
};

ND_WIDE_CLONES void evaluate(const PotentialChunk& chunk) { inChunks(chunk.n, chunk); }
ND_WIDE_CLONES void evaluate(const ThetaChunk& chunk) { inChunks(chunk.n, chunk); }
ND_WIDE_CLONES void evaluate(const SigmaChunk& chunk) { inChunks(chunk.n, chunk); }
ND_WIDE_CLONES void evaluate(const StepChunk& chunk) { inChunks(chunk.n, chunk); }

}  // namespace

Sample makeSample(float s, float t, float p) {
  return {s, t, p, atgKernel<double>(s, t, p)};
}

void EosBatch::Queue::grow() {
  const std::size_t grown = std::max<std::size_t>(64, 2 * capacity);
  // Columns a power of two apart would share cache sets.
  const std::size_t stride = grown + 24;
  std::vector<float> newFloats(stride * kFloatColumns);
  std::vector<double> newDoubles(stride * kDoubleColumns);
  float** floatColumns[kFloatColumns] = {&s, &t, &p, &pRef, &xs, &xt, &xp, &out, &tOut};
  double** doubleColumns[kDoubleColumns] = {&atg, &xatg, &outDouble};
  for (int c = 0; c < kFloatColumns; ++c) {
    float* column = newFloats.data() + c * stride;
    if (size > 0) std::copy(*floatColumns[c], *floatColumns[c] + size, column);
    *floatColumns[c] = column;
  }
  for (int c = 0; c < kDoubleColumns; ++c) {
    double* column = newDoubles.data() + c * stride;
    if (size > 0) std::copy(*doubleColumns[c], *doubleColumns[c] + size, column);
    *doubleColumns[c] = column;
  }
  floats.swap(newFloats);
  doubles.swap(newDoubles);
  capacity = grown;
}

void EosBatch::run() {
  for (Queue* q : {&potential_, &potentialAtg_})
    if (q->size > 0)
      evaluate(PotentialChunk{q->size, q->s, q->t, q->p, q->pRef, q == &potential_ ? q->atg : nullptr, q->out});
  for (Queue* q : {&theta_, &thetaAtg_})
    if (q->size > 0)
      evaluate(ThetaChunk{q->size, q->s, q->t, q->p, q->pRef, q == &theta_ ? q->atg : nullptr, q->outDouble});
  if (sigma_.size > 0) evaluate(SigmaChunk{sigma_.size, sigma_.s, sigma_.t, sigma_.p, sigma_.out});
  const Queue& q = step_;
  if (q.size > 0)
    evaluate(StepChunk{q.size, q.s, q.t, q.p, q.pRef, q.xs, q.xt, q.xp, q.xatg, q.tOut, q.out});
}

void EosBatch::clear() {
  for (Queue* q : {&potential_, &potentialAtg_, &theta_, &thetaAtg_, &sigma_, &step_}) q->size = 0;
}

}  // namespace bromlet::nd_detail
