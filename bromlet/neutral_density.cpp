// Neutral density labelling (Jackett and McDougall 1997): each sample is
// carried along its neutral surface to the four reference casts around the
// position, labelled there by quadratic interpolation of the casts' gamma_n
// (or by extrapolation beyond a cast), and the labels are averaged with
// bilinear weights; the error bars combine the p-theta and specific-volume
// errors of each cast with the spread of the labels.
#include "bromlet/neutral_density.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bromlet/byteorder.h"
#include "bromlet/neutral_density_eos.h"

// Four-double vectors never cross a call here (the kernels are inlined), so
// how they would be passed between builds does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace bromlet {

namespace {

constexpr float kNoCrossing = -99.0f;
constexpr float kManyCrossings = -99.2f;
constexpr int kMaxNsLevels = 100;
constexpr int kMaxScvLevels = 2000;
constexpr int kSecantSteps = 11;
constexpr int kHalvings = 21;
constexpr double kDensityTolerance = 5e-5;
constexpr double kPressureTolerance = 5e-3;
constexpr int kMaxExtrapolationSteps = 100000;

constexpr long kLlpBytes = (kNdLonCount + kNdLatCount + kNdLevelCount + 2 * kNdCastCount) * 4;
constexpr long kStgaBytes = static_cast<long>(kNdCastCount) * kNdCastFloats * 4;

float densityAnomaly(float s, float t, float p) {
  float sigma = 0;
  NDsvan(s, t, p, &sigma);
  return sigma;
}

// A sample with the lapse rate at its own pressure, the first slope of every
// potential temperature taken from it.
struct Sample {
  float s, t, p;
  double atg;
};
Sample makeSample(float s, float t, float p) { return {s, t, p, NDatg(s, t, p)}; }

// A reference cast with the values of its levels that do not depend on the
// sample: the lapse rate and the potential temperature at 0 dbar.
struct CastView {
  const float* s;
  const float* t;
  const float* p;
  int n;
  const double* atg;
  const float* theta0;
};

struct CastCache {
  std::vector<double> atg;
  std::vector<float> theta0;
  CastView view(const float* s, const float* t, const float* p, int n) {
    atg.resize(static_cast<size_t>(std::max(n, 0)));
    theta0.resize(atg.size());
    for (int k = 0; k < n; ++k) {
      atg[k] = NDatg(s[k], t[k], p[k]);
      theta0[k] = static_cast<float>(nd_detail::thetaFromSlope(s[k], t[k], p[k], 0.0f, atg[k]));
    }
    return {s, t, p, n, atg.data(), theta0.data()};
  }
};

// Salinity and temperature at p0 on the line between two levels a and b:
// salinity and potential temperature (0 dbar) interpolated linearly.
void interpolatePair(float sa, float pa, float thetaA, float sb, float pb, float thetaB, float p0,
                     float* s0, float* t0) {
  const float r = (p0 - pa) / (pb - pa);
  *s0 = sa + r * (sb - sa);
  const float theta = thetaA + r * (thetaB - thetaA);
  *t0 = static_cast<float>(NDtheta(*s0, theta, 0.0f, p0));
}

void interpolateLevels(const CastView& c, int k, float p0, float* s0, float* t0) {
  interpolatePair(c.s[k - 1], c.p[k - 1], c.theta0[k - 1], c.s[k], c.p[k], c.theta0[k], p0, s0, t0);
}

// The density difference that decides a neutral crossing: the cast's minus
// the sample's potential density, both referred to their mean pressure.
struct NeutralDifference {
  Sample x;
  float sampleSigma(float p) const {
    return nd_detail::potentialSigma(x.s, x.t, x.p, (x.p + p) / 2.0f, x.atg);
  }
  float operator()(float s, float t, float p) const {
    return nd_detail::potentialSigma(s, t, p, (x.p + p) / 2.0f, NDatg(s, t, p)) - sampleSigma(p);
  }
  float level(const CastView& c, int k) const {
    return nd_detail::potentialSigma(c.s[k], c.t[k], c.p[k], (x.p + c.p[k]) / 2.0f, c.atg[k]) -
           sampleSigma(c.p[k]);
  }
};

// The difference that decides a specific-volume crossing: the cast's in-situ
// density minus the sample's, the sample taken adiabatically to the level.
struct ScvDifference {
  Sample x;
  float operator()(float s, float t, float p) const {
    const float sigSample = densityAnomaly(
        x.s, static_cast<float>(nd_detail::thetaFromSlope(x.s, x.t, x.p, p, x.atg)), p);
    return densityAnomaly(s, t, p) - sigSample;
  }
  float level(const CastView& c, int k) const { return (*this)(c.s[k], c.t[k], c.p[k]); }
};

// Bisection between levels k-1 and k on the difference function; the
// halvings are counted in iter. On failure the result is the -99 marker.
template <typename Difference>
void bisectLevels(const CastView& c, const float* e, int k, const Difference& diff, float* sOut,
                  float* tOut, float* pOut, int* iter) {
  float pl = c.p[k - 1], el = e[k - 1];
  float pu = c.p[k], eu = e[k];
  *iter = 0;
  while (true) {
    ++*iter;
    const float pm = (pl + pu) / 2.0f;
    float sm, tm;
    interpolateLevels(c, k, pm, &sm, &tm);
    const float em = diff(sm, tm, pm);
    bool found = false;
    if (el * em < 0.0f) {
      pu = pm;
      eu = em;
    } else if (em * eu < 0.0f) {
      pl = pm;
      el = em;
    } else if (em == 0.0f) {
      found = true;
    }
    if (found || (std::fabs(em) <= kDensityTolerance && std::fabs(pu - pl) <= kPressureTolerance)) {
      *sOut = sm;
      *tOut = tm;
      *pOut = pm;
      return;
    }
    if (*iter >= kHalvings) {
      *sOut = *tOut = *pOut = kNoCrossing;
      return;
    }
  }
}

// The crossing between levels k-1 and k, where e changes sign: secant steps
// from the linear estimate, with the bisection as fallback. False when the
// fallback's pressure lies outside the two levels (it failed).
template <typename Difference>
bool locateCrossing(const CastView& c, const float* e, int k, const Difference& diff, float* sOut,
                    float* tOut, float* pOut) {
  const float* p = c.p;
  float pc = p[k - 1] - e[k - 1] * (p[k] - p[k - 1]) / (e[k] - e[k - 1]);
  float pcPrev = 0, ecPrev = 0;
  int halvings = 0;
  for (int step = 1;; ++step) {
    float sc, tc;
    interpolateLevels(c, k, pc, &sc, &tc);
    const float ec = diff(sc, tc, pc);

    const float p1 = (p[k - 1] + pc) / 2.0f;
    const float p2 = (pc + p[k]) / 2.0f;
    const float ez1 = (e[k - 1] - ec) / (pc - p[k - 1]);
    const float ez2 = (ec - e[k]) / (p[k] - pc);
    const float r = (pc - p1) / (p2 - p1);
    const float localSlope = ez1 + r * (ez2 - ez1);
    float slope = localSlope;
    if (step > 1) {
      slope = -(ec - ecPrev) / (pc - pcPrev);
      if (slope == 0.0f) slope = localSlope;
    }
    const float pn = pc + ec / slope;

    if (pn <= p[k - 1] || pn >= p[k]) {
      bisectLevels(c, e, k, diff, sOut, tOut, pOut, &halvings);
      return !(*pOut < p[k - 1] || *pOut > p[k]);
    }
    if (std::fabs(ec) <= kDensityTolerance && std::fabs(pn - pc) <= kPressureTolerance) {
      *sOut = sc;
      *tOut = tc;
      *pOut = pc;
      return true;
    }
    if (step >= kSecantSteps) {
      bisectLevels(c, e, k, diff, sOut, tOut, pOut, &halvings);
      return true;
    }
    pcPrev = pc;
    ecPrev = ec;
    pc = pn;
  }
}

// The crossings of the sample's neutral surface with a cast, given the
// density difference e at every level.
int crossNeutral(const CastView& c, const NeutralDifference& diff, const float* e, float* sns,
                 float* tns, float* pns) {
  int crossings = 0;
  for (int k = 0; k < c.n; ++k) {
    if (k >= 1) {
      if (e[k - 1] == 0.0f) {
        ++crossings;
        *sns = c.s[k - 1];
        *tns = c.t[k - 1];
        *pns = c.p[k - 1];
      } else if (e[k] * e[k - 1] < 0.0f) {
        ++crossings;
        if (!locateCrossing(c, e, k, diff, sns, tns, pns)) return 1;
      }
    }
    if (k == c.n - 1 && e[k] == 0.0f) {
      ++crossings;
      *sns = c.s[k];
      *tns = c.t[k];
      *pns = c.p[k];
    }
  }
  if (crossings == 0) *sns = *tns = *pns = kNoCrossing;
  if (crossings >= 2) *sns = *tns = *pns = kManyCrossings;
  return 0;
}

// The density differences (cast minus sample) at the levels of the four
// casts around a position, for one sample. The casts share their standard
// pressures, so the sample's side serves all four; the four casts of a level
// (and four levels of the sample's side) are computed side by side.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void neutralDifferences(const CastView* casts, const float* pressure, int deepest, const Sample& x,
                        float (*e)[kNdLevelCount]) {
  using nd_detail::Lanes;
  using nd_detail::kLanes;
  float sampleSide[kNdLevelCount];
  const Lanes s0 = {x.s, x.s, x.s, x.s}, t0 = {x.t, x.t, x.t, x.t};
  const Lanes p0 = {x.p, x.p, x.p, x.p}, atg0 = {x.atg, x.atg, x.atg, x.atg};
  for (int first = 0; first < deepest; first += kLanes) {
    Lanes pm;
    for (int i = 0; i < kLanes; ++i) pm[i] = (x.p + pressure[std::min(first + i, deepest - 1)]) / 2.0f;
    const Lanes theta = nd_detail::toFloatPrecision(nd_detail::thetaKernel(s0, t0, p0, pm, atg0));
    const Lanes sigma = nd_detail::svanKernel(s0, theta, pm).sigma;
    for (int i = 0; i < kLanes && first + i < deepest; ++i)
      sampleSide[first + i] = static_cast<float>(sigma[i]);
  }
  for (int k = 0; k < deepest; ++k) {
    const double pm = (x.p + pressure[k]) / 2.0f;
    Lanes s, t, atg;
    for (int i = 0; i < kLanes; ++i) {
      const bool active = k < casts[i].n;  // other lanes carry harmless water
      s[i] = active ? casts[i].s[k] : 35.0;
      t[i] = active ? casts[i].t[k] : 10.0;
      atg[i] = active ? casts[i].atg[k] : 1e-4;
    }
    const Lanes pk = {pressure[k], pressure[k], pressure[k], pressure[k]};
    const Lanes pmLanes = {pm, pm, pm, pm};
    const Lanes theta = nd_detail::toFloatPrecision(nd_detail::thetaKernel(s, t, pk, pmLanes, atg));
    const Lanes sigma = nd_detail::svanKernel(s, theta, pmLanes).sigma;
    for (int i = 0; i < kLanes; ++i) e[i][k] = static_cast<float>(sigma[i]) - sampleSide[k];
  }
}

int depthScv(const CastView& c, const ScvDifference& diff, float* sscv, float* tscv, float* pscv,
             int* nscv) {
  *nscv = 0;
  if (c.n > kMaxScvLevels) return 1;
  std::vector<float> e(static_cast<size_t>(std::max(c.n, 0)));
  for (int k = 0; k < c.n; ++k) {
    e[k] = diff.level(c, k);
    float sc = 0, tc = 0, pc = 0;
    bool crossing = false;
    if (k >= 1) {
      if (e[k - 1] == 0.0f) {
        crossing = true;
        sc = c.s[k - 1], tc = c.t[k - 1], pc = c.p[k - 1];
      } else if (e[k] * e[k - 1] < 0.0f) {
        crossing = true;
        if (!locateCrossing(c, e.data(), k, diff, &sc, &tc, &pc)) return 1;
      }
    }
    if (k == c.n - 1 && e[k] == 0.0f) {
      crossing = true;
      sc = c.s[k], tc = c.t[k], pc = c.p[k];
    }
    if (crossing) {
      sscv[*nscv] = sc;
      tscv[*nscv] = tc;
      pscv[*nscv] = pc;
      if (++*nscv == kNdMaxScvCrossings) return 1;
    }
  }
  if (*nscv == 0) sscv[0] = tscv[0] = pscv[0] = kNoCrossing;
  return 0;
}

int gammaErrors(const CastView& c, const float* gamma, const float* a, float lat, const Sample& x,
                float sns, float tns, float pns, int kns, float gammaNs, float* pthError,
                float* scvLoError, float* scvHiError) {
  const float* p = c.p;
  const int n = c.n;
  const double theta0 = nd_detail::thetaFromSlope(x.s, x.t, x.p, 0.0f, x.atg);
  const double thetaNs = NDtheta(sns, tns, pns, 0.0f);
  const double rhoNs = 1000.0 + densityAnomaly(sns, tns, pns);
  const float pm = (p[kns] + p[kns + 1]) / 2.0f;
  const float sigl = nd_detail::potentialSigma(c.s[kns], c.t[kns], p[kns], pm, c.atg[kns]);
  const float sigh =
      nd_detail::potentialSigma(c.s[kns + 1], c.t[kns + 1], p[kns + 1], pm, c.atg[kns + 1]);
  const double b = (gamma[kns + 1] - gamma[kns]) / (sigh - sigl);
  const double dp = static_cast<double>(pns) - x.p;
  const double dTheta = thetaNs - theta0;
  *pthError = static_cast<float>(rhoNs * b * 4.5e-9 * std::fabs(dp * dTheta));
  *scvLoError = *scvHiError = 0.0f;

  if (lat <= -60.0f || gamma[0] >= 26.845f) {
    const double drldp = (sigh - sigl) / (rhoNs * (p[kns + 1] - p[kns]));
    const double test = 2.7e-8 * dTheta / drldp;
    if (std::fabs(test) <= 0.1) {
      const float error = static_cast<float>(3.0 * *pthError / (1.0 - test));
      if (dp * dTheta >= 0.0)
        *scvHiError = error;
      else
        *scvLoError = error;
    } else {
      float sscv[kNdMaxScvCrossings], tscv[kNdMaxScvCrossings], pscvAll[kNdMaxScvCrossings];
      int nscv = 0;
      depthScv(c, ScvDifference{x}, sscv, tscv, pscvAll, &nscv);
      if (nscv > 0) {
        float pscv = pscvAll[0];
        if (nscv > 1 && x.p > pscvAll[(nscv + 1) / 2 - 1]) pscv = pscvAll[nscv - 1];
        const int k = NDindx(p, n, pscv);
        if (k >= 0 && k + 1 < n) {
          const float gammaScv =
              static_cast<float>(NDgamma_qdr(p[k], gamma[k], a[k], p[k + 1], gamma[k + 1], pscv));
          if (pscv <= pns)
            *scvLoError = gammaNs - gammaScv;
          else
            *scvHiError = gammaScv - gammaNs;
        }
      }
    }
  }
  return (*pthError < 0 || *scvLoError < 0 || *scvHiError < 0) ? 1 : 0;
}

bool readExactly(const std::string& path, long bytes, std::vector<unsigned char>& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  out.assign(static_cast<size_t>(bytes) + 1, 0);
  // One byte more than wanted tells a longer file from the right one.
  const size_t got = std::fread(out.data(), 1, out.size(), f);
  std::fclose(f);
  out.resize(static_cast<size_t>(bytes));
  return got == static_cast<size_t>(bytes);
}

// The grid the cell lookup assumes: columns at 0, 4, ..., 356 and rows at
// -88, -84, ..., 88.
bool regularGrid(const float* x, int n, float first) {
  for (int i = 0; i < n; ++i)
    if (x[i] != first + 4.0f * i) return false;
  return true;
}

bool increasing(const float* x, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(x[i]) || (i > 0 && !(x[i] > x[i - 1]))) return false;
  return true;
}

}  // namespace

void NDinitialize(NeutralDensityTables* nd) {
  nd->casts.reset();
  nd->loaded = 0;
}

int NDopen(NeutralDensityTables* nd, const char* directory) {
  if (nd->loaded) return 0;
  const std::string dir = directory != nullptr ? directory : "";
  std::vector<unsigned char> llp, stga;
  if (!readExactly(dir + "llp.fdt", kLlpBytes, llp)) return 1;
  if (!readExactly(dir + "stga.fdt", kStgaBytes, stga)) return 1;

  // Everything is checked before any of it enters the record.
  auto tables = std::make_unique<NeutralDensityTables>();
  RecordReader r(llp.data(), llp.size(), ByteOrder::Little);
  size_t at = 0;
  for (float& v : tables->lonGrid) v = r.f32(at), at += 4;
  for (float& v : tables->latGrid) v = r.f32(at), at += 4;
  for (float& v : tables->pressureGrid) v = r.f32(at), at += 4;
  for (int32_t& v : tables->levelCount) v = r.i32(at), at += 4;
  for (int32_t& v : tables->oceanCode) v = r.i32(at), at += 4;
  if (!r.ok() || !regularGrid(tables->lonGrid, kNdLonCount, 0.0f) ||
      !regularGrid(tables->latGrid, kNdLatCount, -88.0f) ||
      !increasing(tables->pressureGrid, kNdLevelCount))
    return 1;
  for (int32_t n : tables->levelCount)
    if (n < 0 || n > kNdLevelCount) return 1;

  std::unique_ptr<float[]> casts;
  try {
    casts = std::make_unique<float[]>(static_cast<size_t>(kNdCastCount) * kNdCastFloats);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  RecordReader c(stga.data(), stga.size(), ByteOrder::Little);
  for (size_t i = 0; i < static_cast<size_t>(kNdCastCount) * kNdCastFloats; ++i)
    casts[i] = c.f32(i * 4);

  std::copy(std::begin(tables->lonGrid), std::end(tables->lonGrid), nd->lonGrid);
  std::copy(std::begin(tables->latGrid), std::end(tables->latGrid), nd->latGrid);
  std::copy(std::begin(tables->pressureGrid), std::end(tables->pressureGrid), nd->pressureGrid);
  std::copy(std::begin(tables->levelCount), std::end(tables->levelCount), nd->levelCount);
  std::copy(std::begin(tables->oceanCode), std::end(tables->oceanCode), nd->oceanCode);
  nd->casts = std::move(casts);
  nd->loaded = 1;
  return 0;
}

void NDclose(NeutralDensityTables* nd) { NDinitialize(nd); }

int NDread(float lon, float lat, NeutralDensityTables* nd) {
  if (!nd->loaded || nd->casts == nullptr) return 1;
  if (!(lon >= 0.0f && lon <= 360.0f && lat >= -88.0f && lat < 88.0f)) return 1;
  int i = static_cast<int>(lon / 4.0f);
  if (i >= kNdLonCount) i = 0;  // 360 is 0
  const int j = std::min(static_cast<int>((lat + 88.0f) / 4.0f), kNdLatCount - 2);
  const int iEast = i + 1 < kNdLonCount ? i + 1 : 0;

  nd->cellLon[0] = nd->lonGrid[i];
  nd->cellLon[1] = iEast == 0 ? 0.0f : nd->lonGrid[i] + 4.0f;
  nd->cellLat[0] = nd->latGrid[j];
  nd->cellLat[1] = nd->latGrid[j] + 4.0f;
  int total = 0;
  for (int ii = 0; ii < 2; ++ii) {
    for (int jj = 0; jj < 2; ++jj) {
      const int cast = (j + jj) * kNdLonCount + (ii == 0 ? i : iEast);
      const float* base = nd->casts.get() + static_cast<size_t>(cast) * kNdCastFloats;
      nd->cellSalinity[ii][jj] = base;
      nd->cellTemperature[ii][jj] = base + kNdLevelCount;
      nd->cellGamma[ii][jj] = base + 2 * kNdLevelCount;
      nd->cellA[ii][jj] = base + 3 * kNdLevelCount;
      nd->cellLevelCount[ii][jj] = nd->levelCount[cast];
      nd->cellOceanCode[ii][jj] = nd->oceanCode[cast];
      total += nd->levelCount[cast];
    }
  }
  return total == 0 ? 1 : 0;
}

int NDgamma_n(const float* s, const float* t, const float* p, int n, float lon, float lat,
              float* gamma, float* dgLo, float* dgHi, float missing, NeutralDensityTables* nd) {
  if (lon < 0.0f) lon += 360.0f;
  if (lon == 360.0f) lon = 0.0f;
  if (!(lon >= 0.0f && lon <= 360.0f) || !(lat >= -80.0f && lat <= 64.0f)) return 1;
  if (NDread(lon, lat, nd) != 0) return 1;

  // The basin of the position: that of the nearest existing cast.
  int ocean = 0;
  float nearest = 1e10f;
  for (int jj = 0; jj < 2; ++jj) {
    for (int ii = 0; ii < 2; ++ii) {
      if (nd->cellLevelCount[ii][jj] == 0) continue;
      const float dLon = nd->cellLon[ii] - lon;
      const float dLat = nd->cellLat[jj] - lat;
      const float d2 = dLon * dLon + dLat * dLat;
      if (d2 < nearest) {
        nearest = d2;
        ocean = nd->cellOceanCode[ii][jj];
      }
    }
  }

  const float dx = std::fabs(std::fmod(lon, 4.0f)) * 0.25f;
  const float dy = std::fabs(std::fmod(lat + 80.0f, 4.0f)) * 0.25f;
  const float weight[2][2] = {{(1 - dx) * (1 - dy) + 1e-6f, (1 - dx) * dy + 1e-6f},
                              {dx * (1 - dy) + 1e-6f, dx * dy + 1e-6f}};

  // What the four casts give independently of the samples, once per call;
  // they share the standard pressures, so the sample's side of the density
  // difference at each level serves all four.
  CastCache caches[4];
  CastView views[4];  // cast ii * 2 + jj
  int deepest = 0;
  for (int ii = 0; ii < 2; ++ii) {
    for (int jj = 0; jj < 2; ++jj) {
      views[ii * 2 + jj] = caches[ii * 2 + jj].view(nd->cellSalinity[ii][jj], nd->cellTemperature[ii][jj],
                                                    nd->pressureGrid, nd->cellLevelCount[ii][jj]);
      deepest = std::max(deepest, nd->cellLevelCount[ii][jj]);
    }
  }
  float differences[4][kNdLevelCount];

  for (int k = 0; k < n; ++k) {
    if (!(s[k] >= 0.0f && s[k] <= 42.0f && t[k] >= -2.5f && t[k] <= 40.0f && p[k] >= 0.0f &&
          p[k] <= 10000.0f)) {
      gamma[k] = dgLo[k] = dgHi[k] = missing;
      continue;
    }
    const Sample x = makeSample(s[k], t[k], p[k]);
    const NeutralDifference neutral{x};
    neutralDifferences(views, nd->pressureGrid, deepest, x, differences);
    float gammaSum = 0, err1Sum = 0, err2Lo = 0, err2Hi = 0, weightSum = 0;
    float labels[4], weights[4];
    int labelled = 0;
    for (int jj = 0; jj < 2; ++jj) {
      for (int ii = 0; ii < 2; ++ii) {
        const int levels = nd->cellLevelCount[ii][jj];
        if (levels == 0) continue;
        const float* cs = nd->cellSalinity[ii][jj];
        const float* ct = nd->cellTemperature[ii][jj];
        const float* cg = nd->cellGamma[ii][jj];
        const float* ca = nd->cellA[ii][jj];
        const float* cp = nd->pressureGrid;
        float wt = weight[ii][jj];
        if (NDocean_test(lon, lat, ocean, nd->cellLon[ii], nd->cellLat[jj],
                         nd->cellOceanCode[ii][jj], p[k]) == 0)
          wt = 0.0f;

        float sns = kNoCrossing, tns = kNoCrossing, pns = kNoCrossing;
        const CastView& view = views[ii * 2 + jj];
        crossNeutral(view, neutral, differences[ii * 2 + jj], &sns, &tns, &pns);
        float gw = 0, g1 = 0, g2Lo = 0, g2Hi = 0;
        if (pns > -99.0f) {
          const int kns = NDindx(cp, levels, pns);
          if (kns >= 0 && kns + 1 < levels) {
            gw = static_cast<float>(
                NDgamma_qdr(cp[kns], cg[kns], ca[kns], cp[kns + 1], cg[kns + 1], pns));
            gammaErrors(view, cg, ca, nd->cellLat[jj], x, sns, tns, pns, kns, gw, &g1,
                        &g2Lo, &g2Hi);
          }
        } else if (pns == kNoCrossing) {
          // A cast the extrapolation cannot serve gives no label.
          if (NDgoor(cs, ct, cp, cg, levels, s[k], t[k], p[k], &gw, &g1, &g2Lo, &g2Hi) != 0) {
            gw = g1 = g2Lo = g2Hi = 0;
          } else if (gw > cg[levels - 1]) {
            wt *= 1.0f - std::min(gw - cg[levels - 1], 0.3f) / 0.3f;
          }
        }
        if (gw > 0.0f) {
          gammaSum += wt * gw;
          err1Sum += wt * g1;
          err2Lo = std::max(err2Lo, g2Lo);
          err2Hi = std::max(err2Hi, g2Hi);
          weightSum += wt;
          labels[labelled] = gw;
          weights[labelled] = wt;
          ++labelled;
        }
      }
    }
    if (weightSum == 0.0f) {
      gamma[k] = dgLo[k] = dgHi[k] = missing;
      continue;
    }
    const float g = gammaSum / weightSum;
    const float e1 = std::max(err1Sum / weightSum, 0.0005f);
    float spread = 0;
    for (int i = 0; i < labelled; ++i) spread += weights[i] * std::fabs(labels[i] - g);
    const float e3 = spread / weightSum;
    gamma[k] = g;
    dgLo[k] = std::max({err2Lo, e3, e1});
    dgHi[k] = std::max({err2Hi, e3, e1});
  }
  return 0;
}

int NDdepth_ns(const float* s, const float* t, const float* p, int n, float s0, float t0, float p0,
               float* sns, float* tns, float* pns) {
  if (n > kMaxNsLevels) return 1;
  CastCache cache;
  const CastView view = cache.view(s, t, p, n);
  const NeutralDifference diff{makeSample(s0, t0, p0)};
  float e[kMaxNsLevels];
  for (int k = 0; k < n; ++k) e[k] = diff.level(view, k);
  return crossNeutral(view, diff, e, sns, tns, pns);
}

void NDe_solve(const float* s, const float* t, const float* p, const float* e, int n, int k,
               float s0, float t0, float p0, float* sns, float* tns, float* pns, int* iter) {
  CastCache cache;
  bisectLevels(cache.view(s, t, p, n), e, k, NeutralDifference{makeSample(s0, t0, p0)}, sns, tns,
               pns, iter);
}

int NDscv_solve(const float* s, const float* t, const float* p, const float* e, int n, int k,
                float s0, float t0, float p0, float* sscv, float* tscv, float* pscv) {
  int iter = 0;
  CastCache cache;
  bisectLevels(cache.view(s, t, p, n), e, k, ScvDifference{makeSample(s0, t0, p0)}, sscv, tscv,
               pscv, &iter);
  return iter;
}

int NDdepth_scv(const float* s, const float* t, const float* p, int n, float s0, float t0,
                float p0, float* sscv, float* tscv, float* pscv, int* nscv) {
  *nscv = 0;
  if (n > kMaxScvLevels) return 1;
  CastCache cache;
  return depthScv(cache.view(s, t, p, n), ScvDifference{makeSample(s0, t0, p0)}, sscv, tscv, pscv,
                  nscv);
}

int NDgoor(const float* s, const float* t, const float* p, const float* gamma, int n, float sb,
           float tb, float pb, float* gammab, float* g1Err, float* g2LoErr, float* g2HiErr) {
  if (n < 2) return 1;  // extrapolation needs the slope of two levels
  // Potential density anomaly of (s, t, pIn) referred to pRef.
  auto sigmaAt = [](float sv, float tv, float pIn, float pRef) {
    return densityAnomaly(sv, static_cast<float>(NDtheta(sv, tv, pIn, pRef)), pRef);
  };
  const int last = n - 1;
  float sns, tns, pns, b;
  float pm = (p[last] + pb) / 2.0f;
  float sigma = sigmaAt(s[last], t[last], p[last], pm);
  float sigb = sigmaAt(sb, tb, pb, pm);
  if (sigb > sigma) {
    // Below the deepest level: saltier and colder water, step by step.
    float sNew = s[last], tNew = t[last], eNew = sigma - sigb;
    float sOld = sNew, tOld = tNew, eOld = eNew;
    for (int j = 1; sigma < sigb; ++j) {
      if (j > kMaxExtrapolationSteps) return 1;
      sOld = sNew, tOld = tNew, eOld = eNew;
      sNew = s[last] + j * 0.014f;
      tNew = t[last] - j * 0.1f;
      sigma = sigmaAt(sNew, tNew, p[last], pm);
      eNew = sigma - sigb;
    }
    if (sigma == sigb) {
      sns = sNew, tns = tNew;
    } else {
      NDgoor_solve(sOld, tOld, eOld, sNew, tNew, eNew, p[last], sb, tb, pb, sigb, &sns, &tns);
    }
    float sigl, sigu;
    NDsig_vals(s[last - 1], t[last - 1], p[last - 1], s[last], t[last], p[last], &sigl, &sigu);
    b = (gamma[last] - gamma[last - 1]) / (sigu - sigl);
    *gammab = gamma[last] +
              b * (densityAnomaly(sns, tns, p[last]) - densityAnomaly(s[last], t[last], p[last]));
    pns = p[last];
  } else {
    pm = (p[0] + pb) / 2.0f;
    sigma = sigmaAt(s[0], t[0], p[0], pm);
    sigb = sigmaAt(sb, tb, pb, pm);
    if (sigb >= sigma) return 1;
    // Above the top level: warmer water, step by step.
    float sNew = s[0], tNew = t[0], eNew = sigma - sigb;
    float sOld = sNew, tOld = tNew, eOld = eNew;
    for (int j = 1; sigma > sigb; ++j) {
      if (j > kMaxExtrapolationSteps) return 1;
      sOld = sNew, tOld = tNew, eOld = eNew;
      sNew = s[0];
      tNew = t[0] + j * 0.1f;
      sigma = sigmaAt(sNew, tNew, p[0], pm);
      eNew = sigma - sigb;
    }
    if (sigma == sigb) {
      sns = sNew, tns = tNew;
    } else {
      NDgoor_solve(sNew, tNew, eNew, sOld, tOld, eOld, p[0], sb, tb, pb, sigb, &sns, &tns);
    }
    float sigl, sigu;
    NDsig_vals(s[0], t[0], p[0], s[1], t[1], p[1], &sigl, &sigu);
    b = (gamma[1] - gamma[0]) / (sigu - sigl);
    *gammab = gamma[0] - b * (densityAnomaly(s[0], t[0], p[0]) - densityAnomaly(sns, tns, p[0]));
    pns = p[0];
  }

  const double thetaB = NDtheta(sb, tb, pb, 0.0f);
  const double thetaNs = NDtheta(sns, tns, pns, 0.0f);
  const double rhoNs = 1000.0 + densityAnomaly(sns, tns, pns);
  const double d = (static_cast<double>(pns) - pb) * (thetaNs - thetaB);
  *g1Err = static_cast<float>(rhoNs * b * 2.7e-8 * std::fabs(d) / 6.0);
  const double g2 = rhoNs * b * 2.7e-8 * d / 2.0;
  if (g2 > 0) {
    *g2LoErr = 0.0f;
    *g2HiErr = static_cast<float>(g2);
  } else {
    *g2LoErr = static_cast<float>(-g2);
    *g2HiErr = 0.0f;
  }
  return 0;
}

int NDgoor_solve(float sl, float tl, float el, float su, float tu, float eu, float p, float s0,
                 float t0, float p0, float sigb, float* sns, float* tns) {
  const float pm = (p + p0) / 2.0f;
  const float thetaL = static_cast<float>(NDtheta(sl, tl, p, pm));
  const float thetaU = static_cast<float>(NDtheta(su, tu, p, pm));
  float rl = 0.0f, ru = 1.0f;
  for (int iter = 1;; ++iter) {
    const float rm = (rl + ru) / 2.0f;
    const float sm = sl + rm * (su - sl);
    const float thetaM = thetaL + rm * (thetaU - thetaL);
    const float tm = static_cast<float>(NDtheta(sm, thetaM, pm, p));
    const float em = densityAnomaly(sm, thetaM, pm) - sigb;
    bool found = false;
    if (el * em < 0.0f) {
      ru = rm;
      eu = em;
    } else if (em * eu < 0.0f) {
      rl = rm;
      el = em;
    } else if (em == 0.0f) {
      found = true;
    }
    if (found || (std::fabs(em) <= kDensityTolerance && std::fabs(ru - rl) <= kPressureTolerance) ||
        iter >= kHalvings) {
      *sns = sm;
      *tns = tm;
      return 0;
    }
  }
}

int NDgamma_errors(const float* s, const float* t, const float* p, const float* gamma,
                   const float* a, int n, float lon, float lat, float s0, float t0, float p0,
                   float sns, float tns, float pns, int kns, float gammaNs, float* pthError,
                   float* scvLoError, float* scvHiError) {
  CastCache cache;
  return gammaErrors(cache.view(s, t, p, n), gamma, a, lat, makeSample(s0, t0, p0), sns, tns, pns,
                     kns, gammaNs, pthError, scvLoError, scvHiError);
}

double NDgamma_qdr(float pl, float gl, float a, float pu, float gu, float p) {
  const double p1 = (static_cast<double>(p) - pu) / (static_cast<double>(pu) - pl);
  const double p2 = (static_cast<double>(p) - pl) / (static_cast<double>(pu) - pl);
  return (a * p1 + (static_cast<double>(gu) - gl)) * p2 + gl;
}

int NDindx(const float* x, int n, float z) {
  if (n < 1) return -1;
  if (x[0] < z && z < x[n - 1]) {
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      if (z > x[mid])
        lo = mid;
      else
        hi = mid;
    }
    return z == x[lo + 1] ? lo + 1 : lo;
  }
  if (z == x[0]) return 0;
  if (z == x[n - 1]) return n - 2;
  return -1;
}

int NDocean_test(float lon1, float lat1, int code1, float lon2, float lat2, int code2, float p) {
  const float latMid = (lat1 + lat2) / 2.0f;
  const int product = code1 * code2;
  int result;
  if (code1 == code2) {
    result = 1;
  } else if (latMid <= -20.0f) {
    result = (latMid >= -48.0f && product == 12) ? 0 : 1;
  } else {
    auto pair = [&](int a, int b) {
      return (code1 == a || code1 == b) && (code2 == a || code2 == b);
    };
    if (pair(1, 2) || pair(3, 4) || pair(5, 6))
      result = 1;
    else if (product == 8 && p <= 1200.0f && lon1 >= 124.0f && lon1 <= 132.0f && lon2 >= 124.0f &&
             lon2 <= 132.0f)
      result = 1;
    else
      result = 0;
  }
  // Around Japan two basins meet along two lines: both points must lie on
  // the same side.
  auto inBox = [](float lon, float lat) {
    return lon >= 129.87f && lon <= 142.83f && lat >= 32.75f && lat <= 53.58f;
  };
  auto inner = [](float lon, float lat) {
    return lat - 0.44095248f * lon + 24.516497f >= 0.0f &&
           lat - 6.585348f * lon + 887.0053f >= 0.0f;
  };
  if (inBox(lon1, lat1) || inBox(lon2, lat2)) result = inner(lon1, lat1) == inner(lon2, lat2) ? 1 : 0;
  if (product == 12 && latMid < -60.0f) result = 0;
  return result;
}

void NDsig_vals(float s1, float t1, float p1, float s2, float t2, float p2, float* sig1,
                float* sig2) {
  const float pm = (p1 + p2) / 2.0f;
  NDsvan(s1, static_cast<float>(NDtheta(s1, t1, p1, pm)), pm, sig1);
  NDsvan(s2, static_cast<float>(NDtheta(s2, t2, p2, pm)), pm, sig2);
}

void NDstp_interp(const float* s, const float* t, const float* p, int n, float* s0, float* t0,
                  float p0) {
  if (n < 2) {
    *s0 = s[0];
    *t0 = t[0];
    return;
  }
  int k = NDindx(p, n, p0);
  if (k < 0) k = p0 < p[0] ? 0 : n - 2;  // outside the cast: the nearest pair
  interpolatePair(s[k], p[k], static_cast<float>(NDtheta(s[k], t[k], p[k], 0.0f)), s[k + 1],
                  p[k + 1], static_cast<float>(NDtheta(s[k + 1], t[k + 1], p[k + 1], 0.0f)), p0,
                  s0, t0);
}

}  // namespace bromlet
