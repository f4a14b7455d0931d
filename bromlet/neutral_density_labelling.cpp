#include "bromlet/neutral_density_labelling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bromlet/neutral_density_batch.h"
#include "bromlet/neutral_density_eos.h"
#include "bromlet/neutral_density_steps.h"

// Fused multiply-adds would only make the interpolated differences closer
// (their error bound holds either way); off as everywhere in the batches.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace bromlet::nd_detail {

namespace {

// Chebyshev nodes of [0, 1].
constexpr double kNodeAt[kNodeCount] = {0.038060233744356624, 0.30865828381745514, 0.6913417161825449,
                                        0.9619397662556434};

}  // namespace

float nodePressure(double lo, double width, int m) { return static_cast<float>(lo + width * kNodeAt[m]); }

void nodeWeights(double u, double* w) {
  static_assert(kNodeCount == 4, "four nodes");
  // Lagrange polynomials: the products of (u - other node) over the nodes'
  // own products.
  static const auto scale = [] {
    std::array<double, kNodeCount> r{};
    for (int m = 0; m < kNodeCount; ++m) {
      r[m] = 1.0;
      for (int o = 0; o < kNodeCount; ++o)
        if (o != m) r[m] /= kNodeAt[m] - kNodeAt[o];
    }
    return r;
  }();
  const double d[kNodeCount] = {u - kNodeAt[0], u - kNodeAt[1], u - kNodeAt[2], u - kNodeAt[3]};
  w[0] = scale[0] * d[1] * d[2] * d[3];
  w[1] = scale[1] * d[0] * d[2] * d[3];
  w[2] = scale[2] * d[0] * d[1] * d[3];
  w[3] = scale[3] * d[0] * d[1] * d[2];
}

double interpolationError(double width) {
  const double w2 = width * width;
  return 2.0 * (1e-5 + 1e-19 * w2 * w2) + 4e-6;
}

namespace {

constexpr int kCasts = 4;  // the casts of the cell, ii * 2 + jj
constexpr int kLevels = kNdLevelCount;
static_assert(kLevels <= 64, "levels are bits of a 64-bit mask");
constexpr int kPadded = (kLevels + 3) / 4 * 4;  // levels, four at a time
// An exact difference closer to zero than this, multiplied by an
// interpolated one, might round to zero where the exact product does not:
// its neighbours get exact differences too.
constexpr float kTiny = 1e-30f;
// With fewer samples the nodes cost more than the exact differences.
constexpr size_t kMinSamplesForNodes = 6;
// The reference pressures the interpolation error bound holds for.
constexpr double kMaxNodePressure = 7750.0;

uint64_t bit(int k) { return uint64_t{1} << k; }
uint64_t levelsBelow(int n) { return n >= 64 ? ~uint64_t{0} : bit(n) - 1; }

// The signs of a sample's density differences with the levels of one cast,
// one bit per level.
struct Signs {
  uint64_t negative = 0, zero = 0;
  uint64_t unordered = 0;  // not a number (from broken tables): no sign
  uint64_t exact = 0;   // e holds the exact difference (else only the sign is known)
  uint64_t wanted = 0;  // the exact difference is wanted
};

// Levels k with a sign change between k-1 and k (the product of the
// differences negative).
uint64_t signChanges(const Signs& g, uint64_t levels) {
  const uint64_t signedLevels = ~(g.zero | g.unordered) & levels;
  return signedLevels & (signedLevels << 1) & (g.negative ^ (g.negative << 1));
}

// What one reference cast gives one sample.
struct Outcome {
  float sns = kNoCrossing, tns = kNoCrossing, pns = kNoCrossing;
  bool extrapolate = false;   // no crossing: extrapolation
  bool extrapolated = false;  // ... that gave a label
  float gw = 0, g1 = 0, g2Lo = 0, g2Hi = 0;
};

struct ReferenceCast {
  int n = 0;
  uint64_t levels = 0;
  uint64_t admitted = 0;  // levels of water of the admitted ranges, which the error bound holds for
  const float* s = nullptr;
  const float* t = nullptr;
  const float* gamma = nullptr;
  const float* a = nullptr;
  float lon = 0, lat = 0;
  int ocean = 0;
  float weight = 0;
  // NDocean_test with the position, which depends on the pressure only by
  // whether it is at most 1200 dbar.
  bool connected[2] = {};  // above and below 1200 dbar
  CastCache cache;
  CastView view{};
};

// The interpolation of a station's differences: node values of every cast
// level over the mean pressures of the station's samples with it, and of
// every sample over its mean pressures with the levels. The fraction of a
// level's interval at a sample, and of a sample's interval at a level,
// depend only on the sample, respectively the level.
struct Nodes {
  std::vector<double> cast;          // [cast][node][level], kPadded levels
  std::vector<double> sample;        // [sample][node]
  std::vector<double> castWeight;    // [sample][node]: weights of the level nodes at the sample
  std::vector<double> sampleWeight;  // [node][level]: weights of the sample nodes at the level
  double certain = 0;  // interpolated differences beyond this have a certain sign
};

// The memory of the labelling, kept from call to call.
struct Workspace {
  std::vector<Sample> samples;
  std::vector<int> sampleNumber;
  std::vector<Signs> signs;      // sample * kCasts + cast
  std::vector<float> e;          // (sample * kCasts + cast) * kLevels + level
  std::vector<Outcome> outcomes;  // sample * kCasts + cast
  Nodes nodes;
  std::vector<int> slots;
  struct Exact {  // an exact difference wanted
    uint32_t pair;
    int level, castSlot, sampleSlot;
  };
  std::vector<Exact> exact;
  struct Pending {  // a label's error terms, computed
    size_t pair;
    int kns, thetaNs, rhoNs;
  };
  std::vector<Pending> pending;
  std::vector<int> theta0;  // slot of each sample's potential temperature
  struct SearchStart {
    size_t pair;
    int k;  // the crossing lies between levels k-1 and k
  };
  std::vector<SearchStart> starts;
  std::vector<CrossingSearch> searches;
  std::vector<Extrapolation> extrapolations;
  std::vector<size_t> owner;
  std::vector<int> active;
  EosBatch batch, scratch;
};

// Bit l set where lane l of x is negative (sign bit set).
typedef double Four __attribute__((vector_size(4 * sizeof(double))));
[[gnu::always_inline]] inline unsigned negativeLanes(const Four& x) {
  typedef float FourFloats __attribute__((vector_size(4 * sizeof(float))));
  const FourFloats f = __builtin_convertvector(x, FourFloats);  // keeps the sign, even of tiny values
#if defined(__SSE__)
  return static_cast<unsigned>(__builtin_ia32_movmskps(f));
#else
  unsigned bits = 0;
  for (int l = 0; l < 4; ++l) bits |= std::signbit(f[l]) ? 1u << l : 0u;
  return bits;
#endif
}

// The signs of the interpolated differences of every sample with every
// cast level: bit k of negative where negative, of wanted where too close
// to zero to tell.
ND_WIDE_CLONES void interpolatedSigns(size_t samples, const Nodes& nodes, Signs* signs) {
  const double* sampleWeight = nodes.sampleWeight.data();
  for (size_t i = 0; i < samples; ++i) {
    const double* g = &nodes.sample[i * kNodeCount];
    const double* w = &nodes.castWeight[i * kNodeCount];
    uint64_t negative[kCasts] = {}, uncertain[kCasts] = {};
    for (int k = 0; k < kPadded; k += 4) {
      Four sampleSigma = {};
      for (int m = 0; m < kNodeCount; ++m) {
        Four wm;
        __builtin_memcpy(&wm, sampleWeight + m * kPadded + k, sizeof wm);
        sampleSigma += g[m] * wm;
      }
      for (int c = 0; c < kCasts; ++c) {
        Four e = -sampleSigma;
        for (int m = 0; m < kNodeCount; ++m) {
          Four f;
          __builtin_memcpy(&f, &nodes.cast[(c * kNodeCount + m) * kPadded + k], sizeof f);
          e += w[m] * f;
        }
        // Certain (-1): beyond the bound; not within it, nor a number.
        const Four magnitude = e < 0.0 ? -e : e;
        const Four minusOne = {-1.0, -1.0, -1.0, -1.0}, one = {1.0, 1.0, 1.0, 1.0};
        const Four certain = magnitude > nodes.certain ? minusOne : one;
        negative[c] |= static_cast<uint64_t>(negativeLanes(e)) << k;
        uncertain[c] |= static_cast<uint64_t>(~negativeLanes(certain) & 15u) << k;
      }
    }
    for (int c = 0; c < kCasts; ++c) {
      signs[i * kCasts + c].negative = negative[c];
      signs[i * kCasts + c].wanted = uncertain[c];
    }
  }
}

class Labeller {
 public:
  Labeller(const NeutralDensityTables& nd, float lon, float lat, Workspace& w);
  void label(const float* s, const float* t, const float* p, int n, float* gamma, float* dgLo, float* dgHi,
             float missing);

 private:
  size_t pairs() const { return w_.samples.size() * kCasts; }
  void levelDifferences();
  bool interpolate();
  void computeWanted();
  bool wantBrackets();
  void findCrossings();
  void searchCrossings();
  void labelCrossings();
  void extrapolate();
  void combine(size_t sample, float pressure, float* gamma, float* dgLo, float* dgHi, float missing);

  const float* pressure_;  // the casts' standard pressures
  ReferenceCast casts_[kCasts];
  int deepest_ = 0;
  Workspace& w_;
};

Labeller::Labeller(const NeutralDensityTables& nd, float lon, float lat, Workspace& w)
    : pressure_(nd.pressureGrid), w_(w) {
  // The basin of the position: that of the nearest existing cast.
  int basin = 0;
  float nearest = 1e10f;
  for (int jj = 0; jj < 2; ++jj) {
    for (int ii = 0; ii < 2; ++ii) {
      if (nd.cellLevelCount[ii][jj] == 0) continue;
      const float dLon = nd.cellLon[ii] - lon;
      const float dLat = nd.cellLat[jj] - lat;
      const float d2 = dLon * dLon + dLat * dLat;
      if (d2 < nearest) {
        nearest = d2;
        basin = nd.cellOceanCode[ii][jj];
      }
    }
  }
  const float dx = std::fabs(std::fmod(lon, 4.0f)) * 0.25f;
  const float dy = std::fabs(std::fmod(lat + 80.0f, 4.0f)) * 0.25f;
  const float weight[2][2] = {{(1 - dx) * (1 - dy) + 1e-6f, (1 - dx) * dy + 1e-6f},
                              {dx * (1 - dy) + 1e-6f, dx * dy + 1e-6f}};
  for (int ii = 0; ii < 2; ++ii) {
    for (int jj = 0; jj < 2; ++jj) {
      ReferenceCast& c = casts_[ii * 2 + jj];
      c.n = nd.cellLevelCount[ii][jj];
      c.levels = levelsBelow(c.n);
      for (int k = 0; k < c.n; ++k)
        if (nd.cellSalinity[ii][jj][k] >= 0.0f && nd.cellSalinity[ii][jj][k] <= 42.0f &&
            nd.cellTemperature[ii][jj][k] >= -2.5f && nd.cellTemperature[ii][jj][k] <= 40.0f &&
            pressure_[k] >= 0.0f && pressure_[k] <= 10000.0f)
          c.admitted |= bit(k);
      c.s = nd.cellSalinity[ii][jj];
      c.t = nd.cellTemperature[ii][jj];
      c.gamma = nd.cellGamma[ii][jj];
      c.a = nd.cellA[ii][jj];
      c.lon = nd.cellLon[ii];
      c.lat = nd.cellLat[jj];
      c.ocean = nd.cellOceanCode[ii][jj];
      c.weight = weight[ii][jj];
      c.connected[0] = NDocean_test(lon, lat, basin, c.lon, c.lat, c.ocean, 1200.0f) != 0;
      c.connected[1] = NDocean_test(lon, lat, basin, c.lon, c.lat, c.ocean, 10000.0f) != 0;
      c.view = c.cache.view(c.s, c.t, pressure_, c.n, w_.batch);
      deepest_ = std::max(deepest_, c.n);
    }
  }
}

void Labeller::label(const float* s, const float* t, const float* p, int n, float* gamma, float* dgLo,
                     float* dgHi, float missing) {
  w_.samples.clear();
  w_.sampleNumber.clear();
  for (int k = 0; k < n; ++k) {
    if (!(s[k] >= 0.0f && s[k] <= 42.0f && t[k] >= -2.5f && t[k] <= 40.0f && p[k] >= 0.0f &&
          p[k] <= 10000.0f)) {
      gamma[k] = dgLo[k] = dgHi[k] = missing;
      continue;
    }
    w_.sampleNumber.push_back(k);
    w_.samples.push_back(makeSample(s[k], t[k], p[k]));
  }
  w_.signs.assign(pairs(), Signs{});
  w_.e.resize(pairs() * kLevels);
  w_.outcomes.assign(pairs(), Outcome{});

  levelDifferences();
  findCrossings();
  labelCrossings();
  extrapolate();
  for (size_t i = 0; i < w_.samples.size(); ++i) {
    const int k = w_.sampleNumber[i];
    combine(i, p[k], gamma + k, dgLo + k, dgHi + k, missing);
  }
}

// The density differences of every sample with the levels of every cast:
// the signs from interpolation where they are certain, exact values
// elsewhere and around every sign change.
void Labeller::levelDifferences() {
  if (!interpolate()) {
    for (size_t q = 0; q < pairs(); ++q) w_.signs[q].wanted = casts_[q % kCasts].levels;
  }
  do {
    computeWanted();
  } while (wantBrackets());
}

// The signs from node values; false when the nodes would cost more than
// they save, or the pressures leave the range of the error bound.
bool Labeller::interpolate() {
  const std::vector<Sample>& samples = w_.samples;
  if (samples.size() < kMinSamplesForNodes || deepest_ == 0) return false;
  float pMin = samples[0].p, pMax = samples[0].p;
  for (const Sample& x : samples) pMin = std::min(pMin, x.p), pMax = std::max(pMax, x.p);
  const float* pk = pressure_;
  const double castWidth = std::max((static_cast<double>(pMax) - pMin) / 2.0, 1.0);
  const double sampleWidth = std::max((static_cast<double>(pk[deepest_ - 1]) - pk[0]) / 2.0, 1.0);
  if (!(pk[0] >= 0.0f && castWidth <= kMaxNodeInterval && sampleWidth <= kMaxNodeInterval &&
        (static_cast<double>(pMax) + pk[deepest_ - 1]) / 2.0 + 1.0 <= kMaxNodePressure))
    return false;

  EosBatch& batch = w_.batch;
  batch.clear();
  std::vector<int>& slot = w_.slots;
  slot.assign(static_cast<size_t>(kCasts * kNodeCount * kPadded), -1);
  for (int k = 0; k < deepest_; ++k) {
    const double lo = (static_cast<double>(pMin) + pk[k]) / 2.0;
    for (int m = 0; m < kNodeCount; ++m) {
      const float pRef = nodePressure(lo, castWidth, m);
      for (int c = 0; c < kCasts; ++c) {
        const ReferenceCast& rc = casts_[c];
        if (k < rc.n)
          slot[(c * kNodeCount + m) * kPadded + k] = batch.potentialSigma(rc.s[k], rc.t[k], pk[k], pRef, rc.view.atg[k]);
      }
    }
  }
  int firstSampleSlot = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const Sample& x = samples[i];
    const double lo = (static_cast<double>(x.p) + pk[0]) / 2.0;
    for (int m = 0; m < kNodeCount; ++m) {
      const int j = batch.potentialSigma(x.s, x.t, x.p, nodePressure(lo, sampleWidth, m), x.atg);
      if (i == 0 && m == 0) firstSampleSlot = j;
    }
  }
  batch.run();

  Nodes& nodes = w_.nodes;
  nodes.cast.assign(slot.size(), 0.0);
  for (size_t j = 0; j < slot.size(); ++j)
    if (slot[j] >= 0) nodes.cast[j] = batch.potentialSigmaResult(slot[j]);
  nodes.sample.resize(samples.size() * kNodeCount);
  for (size_t j = 0; j < nodes.sample.size(); ++j)
    nodes.sample[j] = batch.potentialSigmaResult(firstSampleSlot + static_cast<int>(j));
  nodes.sampleWeight.assign(static_cast<size_t>(kNodeCount * kPadded), 0.0);
  for (int k = 0; k < deepest_; ++k) {
    double weight[kNodeCount];
    nodeWeights((static_cast<double>(pk[k]) - pk[0]) / 2.0 / sampleWidth, weight);
    for (int m = 0; m < kNodeCount; ++m) nodes.sampleWeight[m * kPadded + k] = weight[m];
  }
  nodes.castWeight.resize(samples.size() * kNodeCount);
  for (size_t i = 0; i < samples.size(); ++i)
    nodeWeights((static_cast<double>(samples[i].p) - pMin) / 2.0 / castWidth, &nodes.castWeight[i * kNodeCount]);
  nodes.certain = 2.0 * (interpolationError(castWidth) + interpolationError(sampleWidth));

  interpolatedSigns(samples.size(), nodes, w_.signs.data());
  for (size_t q = 0; q < pairs(); ++q) {
    const ReferenceCast& rc = casts_[q % kCasts];
    w_.signs[q].negative &= rc.levels;
    w_.signs[q].wanted = (w_.signs[q].wanted | ~rc.admitted) & rc.levels;
  }
  return true;
}

// The exact differences wanted, the sample's side of a level shared by the casts.
void Labeller::computeWanted() {
  EosBatch& batch = w_.batch;
  batch.clear();
  w_.exact.clear();
  const float* pk = pressure_;
  for (size_t i = 0; i < w_.samples.size(); ++i) {
    const Sample& x = w_.samples[i];
    uint64_t any = 0;
    for (int c = 0; c < kCasts; ++c) any |= w_.signs[i * kCasts + c].wanted;
    for (uint64_t left = any; left != 0; left &= left - 1) {
      const int k = __builtin_ctzll(left);
      const float pm = (x.p + pk[k]) / 2.0f;
      const int sampleSlot = batch.potentialSigma(x.s, x.t, x.p, pm, x.atg);
      for (int c = 0; c < kCasts; ++c) {
        if (!(w_.signs[i * kCasts + c].wanted & bit(k))) continue;
        const ReferenceCast& rc = casts_[c];
        const int castSlot = batch.potentialSigma(rc.s[k], rc.t[k], pk[k], pm, rc.view.atg[k]);
        w_.exact.push_back({static_cast<uint32_t>(i * kCasts + c), k, castSlot, sampleSlot});
      }
    }
  }
  if (w_.exact.empty()) return;
  batch.run();
  for (const Workspace::Exact& x : w_.exact) {
    const float e = batch.potentialSigmaResult(x.castSlot) - batch.potentialSigmaResult(x.sampleSlot);
    w_.e[x.pair * kLevels + x.level] = e;
    Signs& g = w_.signs[x.pair];
    const uint64_t b = bit(x.level);
    g.exact |= b;
    g.wanted &= ~b;
    g.negative = e < 0.0f ? g.negative | b : g.negative & ~b;
    g.zero = e == 0.0f ? g.zero | b : g.zero & ~b;
    g.unordered = e != e ? g.unordered | b : g.unordered & ~b;
  }
}

// Marks the levels around every sign change (whose values the searches
// start from) and the neighbours of exact differences next to zero; false
// when none is left to compute.
bool Labeller::wantBrackets() {
  bool any = false;
  for (size_t q = 0; q < pairs(); ++q) {
    Signs& g = w_.signs[q];
    const uint64_t levels = casts_[q % kCasts].levels;
    const uint64_t change = signChanges(g, levels);
    uint64_t tiny = 0;
    for (uint64_t left = g.exact & ~g.zero; left != 0; left &= left - 1) {
      const int k = __builtin_ctzll(left);
      if (std::fabs(w_.e[q * kLevels + k]) < kTiny) tiny |= bit(k);
    }
    g.wanted = (change | change >> 1 | tiny | tiny << 1 | tiny >> 1) & levels & ~g.exact;
    any = any || g.wanted != 0;
  }
  return any;
}

// Where each sample's neutral surface crosses each cast, as crossNeutral
// finds it: one crossing at a level is taken as it is, one between levels is
// searched (all searches side by side), several go through crossNeutral.
void Labeller::findCrossings() {
  std::vector<Workspace::SearchStart>& starts = w_.starts;
  starts.clear();
  for (size_t q = 0; q < pairs(); ++q) {
    const ReferenceCast& rc = casts_[q % kCasts];
    if (rc.n == 0) continue;
    const Signs& g = w_.signs[q];
    Outcome& o = w_.outcomes[q];
    // A crossing at level k (zero difference) or between k-1 and k (sign
    // change): never both.
    const uint64_t atLevel = g.zero & rc.levels;
    const uint64_t between = signChanges(g, rc.levels);
    const uint64_t crossings = atLevel | between;
    if (crossings == 0) {
      o.extrapolate = true;
    } else if ((crossings & (crossings - 1)) == 0 && atLevel != 0) {
      const int k = __builtin_ctzll(atLevel);
      o.sns = rc.s[k], o.tns = rc.t[k], o.pns = pressure_[k];
    } else if ((crossings & (crossings - 1)) == 0) {
      starts.push_back({q, __builtin_ctzll(between)});
    } else {
      // The interpolated differences enter by their sign alone.
      float e[kLevels];
      for (int k = 0; k < rc.n; ++k)
        e[k] = g.exact & bit(k) ? w_.e[q * kLevels + k] : (g.negative & bit(k) ? -1.0f : 1.0f);
      crossNeutral(rc.view, NeutralDifference{w_.samples[q / kCasts]}, e, &o.sns, &o.tns, &o.pns);
      o.extrapolate = o.pns == kNoCrossing;  // a search abandoned
    }
  }
  searchCrossings();
}

void Labeller::searchCrossings() {
  const std::vector<Workspace::SearchStart>& starts = w_.starts;
  std::vector<CrossingSearch>& search = w_.searches;
  search.clear();
  for (const Workspace::SearchStart& start : starts)
    search.emplace_back(casts_[start.pair % kCasts].view, &w_.e[start.pair * kLevels], start.k,
                        CrossingSearch::Start::Secant);
  std::vector<int>& active = w_.active;
  active.resize(search.size());
  for (size_t j = 0; j < active.size(); ++j) active[j] = static_cast<int>(j);
  EosBatch& batch = w_.batch;
  while (!active.empty()) {
    batch.clear();
    for (int j : active) {
      const CrossingSearch& u = search[j];
      batch.neutralStep(u.salinity(), u.theta0(), u.pressure(), w_.samples[starts[j].pair / kCasts]);
    }
    batch.run();
    size_t kept = 0;
    for (size_t slot = 0; slot < active.size(); ++slot) {
      const int j = active[slot];
      CrossingSearch& u = search[j];
      if (!u.advance(batch.stepTemperature(static_cast<int>(slot)), batch.stepDifference(static_cast<int>(slot)))) {
        active[kept++] = j;
        continue;
      }
      Outcome& o = w_.outcomes[starts[j].pair];
      o.sns = u.s, o.tns = u.t, o.pns = u.p;
      o.extrapolate = o.pns == kNoCrossing;  // abandoned or failed
    }
    active.resize(kept);
  }
}

// The labels of the crossings, by quadratic interpolation of the cast's
// gamma_n, with their error terms.
void Labeller::labelCrossings() {
  EosBatch& batch = w_.batch;
  batch.clear();
  std::vector<Workspace::Pending>& pending = w_.pending;
  pending.clear();
  std::vector<int>& theta0 = w_.theta0;
  theta0.assign(w_.samples.size(), -1);
  int levelPair[kCasts][kLevels];  // slot of sigl of levels (k, k+1); sigh follows it
  std::fill(&levelPair[0][0], &levelPair[0][0] + kCasts * kLevels, -1);
  const float* pk = pressure_;
  for (size_t q = 0; q < pairs(); ++q) {
    Outcome& o = w_.outcomes[q];
    if (!(o.pns > -99.0f)) continue;
    const int c = static_cast<int>(q % kCasts);
    const ReferenceCast& rc = casts_[c];
    const int kns = NDindx(pk, rc.n, o.pns);
    if (kns < 0 || kns + 1 >= rc.n) continue;
    o.gw = static_cast<float>(NDgamma_qdr(pk[kns], rc.gamma[kns], rc.a[kns], pk[kns + 1], rc.gamma[kns + 1], o.pns));
    const size_t i = q / kCasts;
    const Sample& x = w_.samples[i];
    if (theta0[i] < 0) theta0[i] = batch.theta(x.s, x.t, x.p, 0.0f, x.atg);
    int& pair = levelPair[c][kns];
    if (pair < 0) {
      const float pm = (pk[kns] + pk[kns + 1]) / 2.0f;
      pair = batch.potentialSigma(rc.s[kns], rc.t[kns], pk[kns], pm, rc.view.atg[kns]);
      batch.potentialSigma(rc.s[kns + 1], rc.t[kns + 1], pk[kns + 1], pm, rc.view.atg[kns + 1]);
    }
    pending.push_back({q, kns, batch.theta(o.sns, o.tns, o.pns, 0.0f),
                       batch.sigma(o.sns, o.tns, o.pns)});
  }
  if (pending.empty()) return;
  batch.run();
  for (const Workspace::Pending& u : pending) {
    Outcome& o = w_.outcomes[u.pair];
    const int c = static_cast<int>(u.pair % kCasts);
    const ReferenceCast& rc = casts_[c];
    const size_t i = u.pair / kCasts;
    const int pair = levelPair[c][u.kns];
    const ErrorInputs in{batch.thetaResult(theta0[i]), batch.thetaResult(u.thetaNs),
                         1000.0 + batch.sigmaResult(u.rhoNs), batch.potentialSigmaResult(pair),
                         batch.potentialSigmaResult(pair + 1)};
    gammaErrors(rc.view, rc.gamma, rc.a, rc.lat, w_.samples[i], o.pns, u.kns, o.gw, in, w_.scratch, &o.g1,
                &o.g2Lo, &o.g2Hi);
  }
}

// The labels of the samples whose surface does not cross a cast, all
// extrapolations side by side.
void Labeller::extrapolate() {
  std::vector<Extrapolation>& task = w_.extrapolations;
  std::vector<size_t>& owner = w_.owner;
  task.clear();
  owner.clear();
  for (size_t q = 0; q < pairs(); ++q) {
    if (!w_.outcomes[q].extrapolate) continue;
    const ReferenceCast& rc = casts_[q % kCasts];
    const Sample& x = w_.samples[q / kCasts];
    task.emplace_back(rc.s, rc.t, pressure_, rc.gamma, rc.n, x.s, x.t, x.p);
    owner.push_back(q);
  }
  EosBatch& batch = w_.batch;
  std::vector<int>& active = w_.active;
  active.resize(task.size());
  for (size_t j = 0; j < task.size(); ++j) active[j] = static_cast<int>(j);
  while (!active.empty()) {
    batch.clear();
    size_t kept = 0;
    for (int j : active) {
      if (task[j].request(batch)) {
        active[kept++] = j;
        continue;
      }
      Outcome& o = w_.outcomes[owner[j]];
      if (task[j].result == 0) {
        o.extrapolated = true;
        o.gw = task[j].gammab, o.g1 = task[j].g1Err, o.g2Lo = task[j].g2LoErr, o.g2Hi = task[j].g2HiErr;
      }
    }
    active.resize(kept);
    batch.run();
    for (int j : active) task[j].receive(batch);
  }
}

// The weighted mean of the casts' labels and the error bars, in the order
// and precision of the single-sample computation.
void Labeller::combine(size_t sample, float pressure, float* gamma, float* dgLo, float* dgHi,
                       float missing) {
  float gammaSum = 0, err1Sum = 0, err2Lo = 0, err2Hi = 0, weightSum = 0;
  float labels[kCasts], weights[kCasts];
  int labelled = 0;
  for (int jj = 0; jj < 2; ++jj) {
    for (int ii = 0; ii < 2; ++ii) {
      const int c = ii * 2 + jj;
      const ReferenceCast& rc = casts_[c];
      if (rc.n == 0) continue;
      float wt = rc.weight;
      if (!rc.connected[pressure <= 1200.0f ? 0 : 1]) wt = 0.0f;
      const Outcome& o = w_.outcomes[sample * kCasts + c];
      const float deepest = rc.gamma[rc.n - 1];
      if (o.extrapolated && o.gw > deepest) wt *= 1.0f - std::min(o.gw - deepest, 0.3f) / 0.3f;
      if (o.gw > 0.0f) {
        gammaSum += wt * o.gw;
        err1Sum += wt * o.g1;
        err2Lo = std::max(err2Lo, o.g2Lo);
        err2Hi = std::max(err2Hi, o.g2Hi);
        weightSum += wt;
        labels[labelled] = o.gw;
        weights[labelled] = wt;
        ++labelled;
      }
    }
  }
  if (weightSum == 0.0f) {
    *gamma = *dgLo = *dgHi = missing;
    return;
  }
  const float g = gammaSum / weightSum;
  const float e1 = std::max(err1Sum / weightSum, 0.0005f);
  float spread = 0;
  for (int i = 0; i < labelled; ++i) spread += weights[i] * std::fabs(labels[i] - g);
  const float e3 = spread / weightSum;
  *gamma = g;
  *dgLo = std::max({err2Lo, e3, e1});
  *dgHi = std::max({err2Hi, e3, e1});
}

}  // namespace

void labelCast(const NeutralDensityTables& nd, float lon, float lat, const float* s, const float* t,
               const float* p, int n, float* gamma, float* dgLo, float* dgHi, float missing) {
  // Each thread keeps its own memory from cast to cast.
  thread_local Workspace workspace;
  Labeller(nd, lon, lat, workspace).label(s, t, p, n, gamma, dgLo, dgHi, missing);
}

}  // namespace bromlet::nd_detail
