// Neutral density labelling (Jackett and McDougall 1997): each sample is
// carried along its neutral surface to the four reference casts around the
// position, labelled there by quadratic interpolation of the casts' gamma_n
// (or by extrapolation beyond a cast), and the labels are averaged with
// bilinear weights; the error bars combine the p-theta and specific-volume
// errors of each cast with the spread of the labels. The steps live in
// neutral_density_steps.h, the labelling of a whole cast in
// neutral_density_labelling.h.
#include "bromlet/neutral_density.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bromlet/byteorder.h"
#include "bromlet/neutral_density_batch.h"
#include "bromlet/neutral_density_bytes.h"
#include "bromlet/neutral_density_eos.h"
#include "bromlet/neutral_density_labelling.h"
#include "bromlet/neutral_density_steps.h"
#include "platform/regular_file.h"

namespace bromlet {

namespace {

using nd_detail::CastCache;
using nd_detail::CastView;
using nd_detail::CrossingSearch;
using nd_detail::EosBatch;
using nd_detail::makeSample;

constexpr int kMaxNsLevels = 100;
constexpr int kMaxScvLevels = 2000;

constexpr long kLlpBytes = (kNdLonCount + kNdLatCount + kNdLevelCount + 2 * kNdCastCount) * 4;
constexpr long kStgaBytes = static_cast<long>(kNdCastCount) * kNdCastFloats * 4;

bool readExactly(const std::string& path, long bytes, std::vector<unsigned char>& out) {
  std::FILE* f = qel::platform::openRegularStream(path, "rb");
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

// Whether every entry lies in 0..highest, by arithmetic alone: highest less
// the entry taken as unsigned (a negative entry is huge) is negative for an
// entry out of range, and the sign bits are gathered. No comparison per
// entry: the table has thousands.
bool within(const int32_t (&table)[kNdCastCount], int32_t highest) {
  uint64_t outside = 0;
  for (int32_t v : table)
    outside |= static_cast<uint64_t>(int64_t{highest} - int64_t{static_cast<uint32_t>(v)});
  return (outside >> 63) == 0;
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
  return nd_detail::loadTables(nd, llp.data(), llp.size(), stga.data(), stga.size());
}

int nd_detail::loadTables(NeutralDensityTables* nd, const unsigned char* llp, size_t llpSize,
                          const unsigned char* stga, size_t stgaSize) {
  if (nd->loaded) return 0;
  if (llpSize != static_cast<size_t>(kLlpBytes) || stgaSize != static_cast<size_t>(kStgaBytes)) return 1;

  // Everything is checked before any of it enters the record. The tables of
  // llp.fdt are read whole into a block that is not cleared first.
  struct LlpTables {
    float lonGrid[kNdLonCount];
    float latGrid[kNdLatCount];
    float pressureGrid[kNdLevelCount];
    int32_t levelCount[kNdCastCount];
    int32_t oceanCode[kNdCastCount];
  };
  const auto tables = std::make_unique_for_overwrite<LlpTables>();
  RecordReader r(llp, llpSize, ByteOrder::Little);
  size_t at = 0;
  auto take = [&](auto& table) {
    r.array(at, std::data(table), std::size(table));
    at += sizeof table;
  };
  take(tables->lonGrid);
  take(tables->latGrid);
  take(tables->pressureGrid);
  take(tables->levelCount);
  take(tables->oceanCode);
  if (!r.ok() || !regularGrid(tables->lonGrid, kNdLonCount, 0.0f) ||
      !regularGrid(tables->latGrid, kNdLatCount, -88.0f) ||
      !increasing(tables->pressureGrid, kNdLevelCount) || !within(tables->levelCount, kNdLevelCount) ||
      !within(tables->oceanCode, kNdLastOceanCode))
    return 1;

  // The casts are little-endian floats, as many as the size says: taken
  // whole, and turned round on a big-endian host.
  // A record that kept its cast buffer from an earlier load reuses it: the
  // size is fixed, and two megabytes are dear to allocate again.
  const size_t castFloats = static_cast<size_t>(kNdCastCount) * kNdCastFloats;
  if (!nd->casts) nd->casts.reset(new (std::nothrow) float[castFloats]);
  if (!nd->casts) return 1;
  if (hostByteOrder() == ByteOrder::Little)
    std::memcpy(nd->casts.get(), stga, castFloats * 4);
  else
    swapBytes(stga, static_cast<int>(castFloats), 4, nd->casts.get());

  std::copy(std::begin(tables->lonGrid), std::end(tables->lonGrid), nd->lonGrid);
  std::copy(std::begin(tables->latGrid), std::end(tables->latGrid), nd->latGrid);
  std::copy(std::begin(tables->pressureGrid), std::end(tables->pressureGrid), nd->pressureGrid);
  std::copy(std::begin(tables->levelCount), std::end(tables->levelCount), nd->levelCount);
  std::copy(std::begin(tables->oceanCode), std::end(tables->oceanCode), nd->oceanCode);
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
  nd_detail::labelCast(*nd, lon, lat, s, t, p, n, gamma, dgLo, dgHi, missing);
  return 0;
}

int NDdepth_ns(const float* s, const float* t, const float* p, int n, float s0, float t0, float p0,
               float* sns, float* tns, float* pns) {
  if (n > kMaxNsLevels) return 1;
  EosBatch batch;
  CastCache cache;
  const CastView view = cache.view(s, t, p, n, batch);
  const nd_detail::Sample x = makeSample(s0, t0, p0);
  float e[kMaxNsLevels];
  nd_detail::neutralLevelDifferences(view, x, batch, e);
  return nd_detail::crossNeutral(view, nd_detail::NeutralDifference{x}, e, sns, tns, pns);
}

namespace {

// The bisection between levels k-1 and k alone; the number of halvings.
template <typename Difference>
int bisectLevels(const float* s, const float* t, const float* p, const float* e, int n, int k,
                 const Difference& diff, float* sOut, float* tOut, float* pOut) {
  EosBatch batch;
  CastCache cache;
  CrossingSearch search(cache.view(s, t, p, n, batch), e, k, CrossingSearch::Start::Bisection);
  nd_detail::runSearch(search, diff);
  *sOut = search.s, *tOut = search.t, *pOut = search.p;
  return search.halvings;
}

}  // namespace

void NDe_solve(const float* s, const float* t, const float* p, const float* e, int n, int k,
               float s0, float t0, float p0, float* sns, float* tns, float* pns, int* iter) {
  *iter = bisectLevels(s, t, p, e, n, k, nd_detail::NeutralDifference{makeSample(s0, t0, p0)}, sns, tns, pns);
}

int NDscv_solve(const float* s, const float* t, const float* p, const float* e, int n, int k,
                float s0, float t0, float p0, float* sscv, float* tscv, float* pscv) {
  return bisectLevels(s, t, p, e, n, k, nd_detail::ScvDifference{makeSample(s0, t0, p0)}, sscv, tscv, pscv);
}

int NDdepth_scv(const float* s, const float* t, const float* p, int n, float s0, float t0,
                float p0, float* sscv, float* tscv, float* pscv, int* nscv) {
  *nscv = 0;
  if (n > kMaxScvLevels) return 1;
  EosBatch batch;
  CastCache cache;
  const CastView view = cache.view(s, t, p, n, batch);
  const nd_detail::Sample x = makeSample(s0, t0, p0);
  std::vector<float> e(static_cast<size_t>(std::max(n, 0)));
  nd_detail::scvLevelDifferences(view, x, batch, e.data());
  return nd_detail::depthScv(view, nd_detail::ScvDifference{x}, e.data(), sscv, tscv, pscv, nscv);
}

int NDgoor(const float* s, const float* t, const float* p, const float* gamma, int n, float sb,
           float tb, float pb, float* gammab, float* g1Err, float* g2LoErr, float* g2HiErr) {
  nd_detail::Extrapolation task(s, t, p, gamma, n, sb, tb, pb);
  EosBatch batch;
  nd_detail::runToEnd(task, batch);
  if (task.result != 0) return 1;
  *gammab = task.gammab;
  *g1Err = task.g1Err;
  *g2LoErr = task.g2LoErr;
  *g2HiErr = task.g2HiErr;
  return 0;
}

int NDgoor_solve(float sl, float tl, float el, float su, float tu, float eu, float p, float s0,
                 float t0, float p0, float sigb, float* sns, float* tns) {
  (void)s0, (void)t0;  // the sample's pressure alone enters
  nd_detail::WaterBisection task(sl, tl, el, su, tu, eu, p, p0, sigb);
  EosBatch batch;
  nd_detail::runToEnd(task, batch);
  *sns = task.sns;
  *tns = task.tns;
  return 0;
}

int NDgamma_errors(const float* s, const float* t, const float* p, const float* gamma,
                   const float* a, int n, float lon, float lat, float s0, float t0, float p0,
                   float sns, float tns, float pns, int kns, float gammaNs, float* pthError,
                   float* scvLoError, float* scvHiError) {
  (void)lon;
  EosBatch batch;
  CastCache cache;
  const CastView view = cache.view(s, t, p, n, batch);
  const nd_detail::Sample x = makeSample(s0, t0, p0);
  const float pm = (p[kns] + p[kns + 1]) / 2.0f;
  const nd_detail::ErrorInputs in{
      nd_detail::thetaFromSlope(x.s, x.t, x.p, 0.0f, x.atg), NDtheta(sns, tns, pns, 0.0f),
      1000.0 + nd_detail::densityAnomaly(sns, tns, pns),
      nd_detail::potentialSigma(s[kns], t[kns], p[kns], pm, view.atg[kns]),
      nd_detail::potentialSigma(s[kns + 1], t[kns + 1], p[kns + 1], pm, view.atg[kns + 1])};
  return nd_detail::gammaErrors(view, gamma, a, lat, x, pns, kns, gammaNs, in, batch, pthError,
                                scvLoError, scvHiError);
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
  // Codes of other tables than the installed ones must not overflow.
  const int64_t product = int64_t{code1} * code2;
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
  const float r = (p0 - p[k]) / (p[k + 1] - p[k]);
  *s0 = s[k] + r * (s[k + 1] - s[k]);
  const float thetaA = static_cast<float>(NDtheta(s[k], t[k], p[k], 0.0f));
  const float thetaB = static_cast<float>(NDtheta(s[k + 1], t[k + 1], p[k + 1], 0.0f));
  *t0 = nd_detail::interpolatedTemperature(*s0, thetaA + r * (thetaB - thetaA), p0);
}

}  // namespace bromlet
