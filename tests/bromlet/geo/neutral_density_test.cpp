#include "bromlet/neutral_density.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bromlet/neutral_density_batch.h"
#include "bromlet/neutral_density_eos.h"
#include "bromlet/neutral_density_labelling.h"
#include "bromlet/neutral_density_steps.h"
#include "tests/bromlet/geo/neutral_density_cases.h"
#include "tests/support/checkvalue_table.h"
#include "tests/support/test_paths.h"

namespace bromlet {
namespace {

using qel::test::TempDir;

constexpr float kMissing = -9.0f;

std::string tablesDir() { return qel::test::sourceDir() + "/data/include/gamma_n/"; }

// The installation's reference data set, loaded once for the suite.
class NeutralDensityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tables_ = std::make_unique<NeutralDensityTables>();
    ASSERT_EQ(NDopen(tables_.get(), tablesDir().c_str()), 0) << tablesDir();
  }
  static void TearDownTestSuite() { tables_.reset(); }

  struct Labels {
    std::vector<float> gamma, lo, hi;
    int result = -1;
  };
  static Labels label(const std::vector<float>& s, const std::vector<float>& t,
                      const std::vector<float>& p, float lon, float lat, float fill = 7.0f) {
    Labels l;
    const size_t n = s.size();
    l.gamma.assign(n, fill);
    l.lo.assign(n, fill);
    l.hi.assign(n, fill);
    l.result = NDgamma_n(s.data(), t.data(), p.data(), static_cast<int>(n), lon, lat, l.gamma.data(),
                         l.lo.data(), l.hi.data(), kMissing, tables_.get());
    return l;
  }

  static std::unique_ptr<NeutralDensityTables> tables_;
};
std::unique_ptr<NeutralDensityTables> NeutralDensityTest::tables_;

// The example cast of the 1997 package (187.317 E, 41.6667 S).
struct ExampleCast {
  std::vector<float> p, s, t;
  std::vector<double> gamma, lo, hi;
};
ExampleCast exampleCast(const std::string& path) {
  ExampleCast c;
  for (const auto& row : qel::test::checkTableRows(path)) {
    c.p.push_back(static_cast<float>(row[0]));
    c.s.push_back(static_cast<float>(row[1]));
    c.t.push_back(static_cast<float>(row[2]));
    c.gamma.push_back(row[3]);  // the published values of the check script
    c.lo.push_back(row[6]);     // error bars of the 1997 code on the same data
    c.hi.push_back(row[7]);
  }
  return c;
}

TEST_F(NeutralDensityTest, ExampleCastMatchesThePublishedLabels) {
  QEL_SHARED_DATA_OR_SKIP(path, "checkvalues/jackett_mcdougall_1997_gamma_n_example.csv");
  const ExampleCast c = exampleCast(path);
  ASSERT_EQ(c.p.size(), 24u);
  const Labels l = label(c.s, c.t, c.p, 187.317f, -41.6667f);
  ASSERT_EQ(l.result, 0);
  for (size_t k = 0; k < c.p.size(); ++k) {
    // Single-precision steps as in the 1997 code; the published double
    // values agree to a few 1e-5.
    EXPECT_NEAR(l.gamma[k], c.gamma[k], 5e-5) << "p " << c.p[k];
    EXPECT_NEAR(l.lo[k], c.lo[k], 3e-6) << "p " << c.p[k];
    EXPECT_NEAR(l.hi[k], c.hi[k], 3e-6) << "p " << c.p[k];
    // No error bar is below the floor of 0.0005.
    EXPECT_GE(l.lo[k], 0.0005f);
  }
  EXPECT_EQ(l.lo[10], 0.0005f);  // a first error below the floor is raised to it
  EXPECT_EQ(l.hi[10], 0.0005f);
}

// Labels of a large generated cast set (neutral_density_cases.h) against the
// table the labelling gave before it was reorganised for speed (made by
// reference/make_neutral_density_reference.cpp): every path of the
// algorithm, within 1e-5 kg m-3.
TEST_F(NeutralDensityTest, GeneratedCastsKeepTheirReferenceLabels) {
  const auto rows =
      qel::test::checkTableRows(qel::test::sourceDir() + "/tests/bromlet/geo/data/neutral_density_labels.csv");
  const std::vector<test::CaseCast> casts = test::referenceCasts(*tables_);
  size_t row = 0, missing = 0;
  for (size_t i = 0; i < casts.size(); ++i) {
    const test::CaseCast& c = casts[i];
    const Labels l = label(c.s, c.t, c.p, c.lon, c.lat, -1.0f);
    for (size_t k = 0; k < c.s.size(); ++k, ++row) {
      ASSERT_LT(row, rows.size());
      const std::vector<double>& r = rows[row];
      ASSERT_EQ(l.result, r[0]) << "cast " << i;
      const float* got[3] = {&l.gamma[k], &l.lo[k], &l.hi[k]};
      for (int v = 0; v < 3; ++v) {
        if (r[1 + v] == kMissing || r[1 + v] == -1.0) {
          EXPECT_EQ(*got[v], r[1 + v]) << "cast " << i << " sample " << k << " value " << v;
        } else {
          EXPECT_NEAR(*got[v], r[1 + v], 1e-5) << "cast " << i << " sample " << k << " value " << v;
        }
      }
      missing += r[1] == kMissing ? 1 : 0;
    }
  }
  EXPECT_EQ(row, rows.size());
  EXPECT_GT(rows.size(), 5000u);
  EXPECT_LT(missing, rows.size() / 20);  // nearly every sample gets a label
}

// The labels of one sample composed from the exported steps, as the
// labelling describes it: the neutral surface on each cast of the cell, its
// label and error terms (or the extrapolation's), averaged with the weights.
void stepByStepLabel(float s, float t, float p, float lon, float lat, NeutralDensityTables& nd, float* gamma,
                     float* dgLo, float* dgHi) {
  if (lon < 0) lon += 360;
  if (lon == 360) lon = 0;
  ASSERT_EQ(NDread(lon, lat, &nd), 0);
  if (!(s >= 0 && s <= 42 && t >= -2.5f && t <= 40 && p >= 0 && p <= 10000)) {
    *gamma = *dgLo = *dgHi = kMissing;
    return;
  }
  int ocean = 0;
  float nearest = 1e10f;
  for (int jj = 0; jj < 2; ++jj)
    for (int ii = 0; ii < 2; ++ii) {
      const float dLon = nd.cellLon[ii] - lon, dLat = nd.cellLat[jj] - lat;
      if (nd.cellLevelCount[ii][jj] > 0 && dLon * dLon + dLat * dLat < nearest)
        nearest = dLon * dLon + dLat * dLat, ocean = nd.cellOceanCode[ii][jj];
    }
  const float dx = std::fabs(std::fmod(lon, 4.0f)) * 0.25f, dy = std::fabs(std::fmod(lat + 80.0f, 4.0f)) * 0.25f;
  const float weight[2][2] = {{(1 - dx) * (1 - dy) + 1e-6f, (1 - dx) * dy + 1e-6f},
                              {dx * (1 - dy) + 1e-6f, dx * dy + 1e-6f}};
  const float* P = nd.pressureGrid;
  float gammaSum = 0, err1Sum = 0, err2Lo = 0, err2Hi = 0, weightSum = 0, labels[4], weights[4];
  int labelled = 0;
  for (int jj = 0; jj < 2; ++jj) {
    for (int ii = 0; ii < 2; ++ii) {
      const int n = nd.cellLevelCount[ii][jj];
      if (n == 0) continue;
      const float *cs = nd.cellSalinity[ii][jj], *ct = nd.cellTemperature[ii][jj];
      const float *cg = nd.cellGamma[ii][jj], *ca = nd.cellA[ii][jj];
      float wt = weight[ii][jj];
      if (NDocean_test(lon, lat, ocean, nd.cellLon[ii], nd.cellLat[jj], nd.cellOceanCode[ii][jj], p) == 0) wt = 0;
      float sns, tns, pns, gw = 0, g1 = 0, g2Lo = 0, g2Hi = 0;
      NDdepth_ns(cs, ct, P, n, s, t, p, &sns, &tns, &pns);
      if (pns > -99.0f) {
        const int kns = NDindx(P, n, pns);
        if (kns >= 0 && kns + 1 < n) {
          gw = static_cast<float>(NDgamma_qdr(P[kns], cg[kns], ca[kns], P[kns + 1], cg[kns + 1], pns));
          NDgamma_errors(cs, ct, P, cg, ca, n, nd.cellLon[ii], nd.cellLat[jj], s, t, p, sns, tns, pns, kns, gw, &g1,
                         &g2Lo, &g2Hi);
        }
      } else if (pns == -99.0f) {
        if (NDgoor(cs, ct, P, cg, n, s, t, p, &gw, &g1, &g2Lo, &g2Hi) != 0)
          gw = g1 = g2Lo = g2Hi = 0;
        else if (gw > cg[n - 1])
          wt *= 1.0f - std::min(gw - cg[n - 1], 0.3f) / 0.3f;
      }
      if (gw > 0) {
        gammaSum += wt * gw, err1Sum += wt * g1, weightSum += wt;
        err2Lo = std::max(err2Lo, g2Lo), err2Hi = std::max(err2Hi, g2Hi);
        labels[labelled] = gw, weights[labelled++] = wt;
      }
    }
  }
  if (weightSum == 0) {
    *gamma = *dgLo = *dgHi = kMissing;
    return;
  }
  const float g = gammaSum / weightSum, e1 = std::max(err1Sum / weightSum, 0.0005f);
  float spread = 0;
  for (int i = 0; i < labelled; ++i) spread += weights[i] * std::fabs(labels[i] - g);
  *gamma = g;
  *dgLo = std::max({err2Lo, spread / weightSum, e1});
  *dgHi = std::max({err2Hi, spread / weightSum, e1});
}

// A whole cast's labels equal those composed from the steps, to the bit:
// the signs taken from interpolation decide only what is computed exactly.
void expectStepByStepLabels(const std::vector<float>& s, const std::vector<float>& t, const std::vector<float>& p,
                            float lon, float lat, NeutralDensityTables& nd, const std::string& what) {
  const size_t n = s.size();
  std::vector<float> g(n), lo(n), hi(n);
  ASSERT_EQ(NDgamma_n(s.data(), t.data(), p.data(), static_cast<int>(n), lon, lat, g.data(), lo.data(), hi.data(),
                      kMissing, &nd),
            0)
      << what;
  for (size_t k = 0; k < n; ++k) {
    float one[3];
    stepByStepLabel(s[k], t[k], p[k], lon, lat, nd, &one[0], &one[1], &one[2]);
    const float all[3] = {g[k], lo[k], hi[k]};
    EXPECT_EQ(std::memcmp(all, one, sizeof all), 0) << what << " sample " << k << ": " << all[0] << " " << all[1]
                                                    << " " << all[2] << ", step by step " << one[0] << " " << one[1]
                                                    << " " << one[2];
  }
}

TEST_F(NeutralDensityTest, CastsGetTheLabelsOfTheStepsToTheBit) {
  const std::vector<test::CaseCast> casts = test::referenceCasts(*tables_);
  for (size_t i = 0; i < casts.size(); i += 3) {
    const test::CaseCast& c = casts[i];
    expectStepByStepLabels(c.s, c.t, c.p, c.lon, c.lat, *tables_, "cast " + std::to_string(i));
  }
}

TEST_F(NeutralDensityTest, PositionsThatCannotBeLabelledLeaveTheOutputs) {
  const std::vector<float> s = {35.0f}, t = {10.0f}, p = {500.0f};
  struct Case {
    float lon, lat;
  } cases[] = {{150, 64.5f}, {150, -80.5f}, {150, NAN}, {NAN, 0}, {-400, 0}, {361, 0},
               {80, 44}};  // the last: central Asia, no reference casts around
  for (const Case& c : cases) {
    const Labels l = label(s, t, p, c.lon, c.lat);
    EXPECT_EQ(l.result, 1) << c.lon << " " << c.lat;
    EXPECT_EQ(l.gamma[0], 7.0f);
    EXPECT_EQ(l.lo[0], 7.0f);
    EXPECT_EQ(l.hi[0], 7.0f);
  }
  EXPECT_EQ(label(s, t, p, 355, 64).result, 0);  // Norwegian Sea
  EXPECT_EQ(label(s, t, p, 185, -80).result, 0);  // Ross Sea
}

TEST_F(NeutralDensityTest, LongitudesWrapIntoTheGrid) {
  const std::vector<float> s = {35.6f, 35.1f, 34.95f}, t = {16.0f, 8.0f, 3.0f},
                           p = {50.0f, 800.0f, 2500.0f};
  const Labels east = label(s, t, p, 350, 40);
  const Labels west = label(s, t, p, -10, 40);
  ASSERT_EQ(east.result, 0);
  EXPECT_EQ(west.gamma, east.gamma);
  EXPECT_EQ(west.lo, east.lo);
  EXPECT_EQ(west.hi, east.hi);
  const Labels zero = label(s, t, p, 0, 64);
  const Labels full = label(s, t, p, 360, 64);
  ASSERT_EQ(zero.result, 0);
  EXPECT_EQ(full.gamma, zero.gamma);
  EXPECT_EQ(full.hi, zero.hi);
  EXPECT_GT(zero.gamma[1], 26);
}

TEST_F(NeutralDensityTest, SamplesOutsideTheEquationOfStateAreMissing) {
  QEL_SHARED_DATA_OR_SKIP(path, "checkvalues/jackett_mcdougall_1997_gamma_n_example.csv");
  const ExampleCast c = exampleCast(path);
  const Labels whole = label(c.s, c.t, c.p, 187.317f, -41.6667f);
  std::vector<float> s = c.s, t = c.t, p = c.p;
  s[3] = 43;      // salinity above 42
  t[7] = 40.5f;   // temperature above 40
  p[12] = -1;     // negative pressure
  s[15] = -0.1f;
  const Labels l = label(s, t, p, 187.317f, -41.6667f);
  ASSERT_EQ(l.result, 0);
  for (size_t k = 0; k < s.size(); ++k) {
    if (k == 3 || k == 7 || k == 12 || k == 15) {
      EXPECT_EQ(l.gamma[k], kMissing) << k;
      EXPECT_EQ(l.lo[k], kMissing) << k;
      EXPECT_EQ(l.hi[k], kMissing) << k;
    } else {
      EXPECT_EQ(l.gamma[k], whole.gamma[k]) << k;  // the others are labelled as before
      EXPECT_EQ(l.lo[k], whole.lo[k]) << k;
    }
  }
}

TEST_F(NeutralDensityTest, TheLastColumnUsesColumnZeroAsItsEasternNeighbours) {
  NeutralDensityTables& nd = *tables_;
  ASSERT_EQ(NDread(358, -40, &nd), 0);
  EXPECT_EQ(nd.cellLon[0], 356);
  EXPECT_EQ(nd.cellLon[1], 0);
  EXPECT_EQ(nd.cellLat[0], -40);
  EXPECT_EQ(nd.cellLat[1], -36);
  const int row = 12;  // -40 = -88 + 12 * 4
  const float* base = nd.casts.get();
  EXPECT_EQ(nd.cellSalinity[0][0], base + (row * 90 + 89) * 132);
  EXPECT_EQ(nd.cellSalinity[1][0], base + (row * 90 + 0) * 132);
  EXPECT_EQ(nd.cellTemperature[1][1], base + ((row + 1) * 90 + 0) * 132 + 33);
  EXPECT_EQ(nd.cellGamma[1][1], base + ((row + 1) * 90 + 0) * 132 + 66);
  EXPECT_EQ(nd.cellA[0][1], base + ((row + 1) * 90 + 89) * 132 + 99);
  EXPECT_EQ(nd.cellLevelCount[1][0], nd.levelCount[row * 90]);
  EXPECT_EQ(nd.cellOceanCode[1][0], nd.oceanCode[row * 90]);
  // In the middle of the grid the eastern casts are the next column.
  ASSERT_EQ(NDread(189, -40, &nd), 0);
  EXPECT_EQ(nd.cellLon[0], 188);
  EXPECT_EQ(nd.cellLon[1], 192);
  EXPECT_EQ(nd.cellSalinity[1][0], base + (row * 90 + 48) * 132);
  EXPECT_EQ(NDread(10, 88, &nd), 1);  // no row north of 88
}

TEST_F(NeutralDensityTest, ASampleDenserThanTheReferenceCastsIsExtrapolated) {
  // Bottom water a little colder than that of the North Atlantic reference casts.
  const std::vector<float> s = {34.88f}, t = {1.7f}, p = {5000.0f};
  const Labels l = label(s, t, p, 330, 30);
  ASSERT_EQ(l.result, 0);
  NeutralDensityTables& nd = *tables_;
  ASSERT_EQ(NDread(330, 30, &nd), 0);
  float deepest = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      if (nd.cellLevelCount[i][j] > 0)
        deepest = std::max(deepest, nd.cellGamma[i][j][nd.cellLevelCount[i][j] - 1]);
  EXPECT_GT(l.gamma[0], deepest);
  EXPECT_LT(l.gamma[0], deepest + 0.3f);
  EXPECT_GT(l.hi[0], 0.0005f);
  // Far denser: every cast's label lies 0.3 or more beyond its deepest one,
  // every weight drops to zero and the sample is missing.
  const Labels far = label({34.9f}, {-1.0f}, {5000.0f}, 330, 30);
  ASSERT_EQ(far.result, 0);
  EXPECT_EQ(far.gamma[0], kMissing);
  EXPECT_EQ(far.lo[0], kMissing);
}

// A small reference cast: three levels of warm to cold water.
struct SmallCast {
  float s[3] = {35.0f, 34.9f, 34.8f};
  float t[3] = {15.0f, 8.0f, 3.0f};
  float p[3] = {0.0f, 500.0f, 1500.0f};
  float gamma[3] = {26.0f, 27.0f, 27.8f};
};

TEST(NeutralDensityStepsTest, ExtrapolationBelowAndAboveACast) {
  SmallCast c;
  float g = 7, e1 = 7, lo = 7, hi = 7;
  // Denser than the deepest level: a label beyond its gamma.
  ASSERT_EQ(NDgoor(c.s, c.t, c.p, c.gamma, 3, 34.8f, 1.0f, 2000, &g, &e1, &lo, &hi), 0);
  EXPECT_GT(g, 27.8f);
  EXPECT_GE(e1, 0);
  EXPECT_TRUE(lo == 0 || hi == 0);
  // Lighter than the top level: a label below its gamma.
  ASSERT_EQ(NDgoor(c.s, c.t, c.p, c.gamma, 3, 35.0f, 22.0f, 0, &g, &e1, &lo, &hi), 0);
  EXPECT_LT(g, 26.0f);
  // Neither: no label, and the outputs stay as they were.
  g = e1 = lo = hi = 7;
  EXPECT_EQ(NDgoor(c.s, c.t, c.p, c.gamma, 3, 34.9f, 8.0f, 500, &g, &e1, &lo, &hi), 1);
  EXPECT_EQ(g, 7);
  EXPECT_EQ(e1, 7);
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, 7);
  // One level gives no slope to extrapolate with.
  EXPECT_EQ(NDgoor(c.s, c.t, c.p, c.gamma, 1, 34.8f, 1.0f, 2000, &g, &e1, &lo, &hi), 1);
  EXPECT_EQ(g, 7);
}

TEST(NeutralDensityStepsTest, NeutralSurfaceCrossings) {
  SmallCast c;
  float sns = 0, tns = 0, pns = 0;
  // One crossing: a sample from the middle of the cast finds its own level.
  ASSERT_EQ(NDdepth_ns(c.s, c.t, c.p, 3, 34.9f, 8.0f, 500, &sns, &tns, &pns), 0);
  EXPECT_NEAR(pns, 500, 0.01);
  EXPECT_NEAR(sns, 34.9f, 1e-4);
  EXPECT_NEAR(tns, 8.0f, 1e-3);
  // Between levels: inside the bracket.
  ASSERT_EQ(NDdepth_ns(c.s, c.t, c.p, 3, 34.85f, 5.0f, 1000, &sns, &tns, &pns), 0);
  EXPECT_GT(pns, 500);
  EXPECT_LT(pns, 1500);
  // No crossing: denser than the whole cast.
  ASSERT_EQ(NDdepth_ns(c.s, c.t, c.p, 3, 34.8f, 1.0f, 2000, &sns, &tns, &pns), 0);
  EXPECT_EQ(pns, -99.0f);
  EXPECT_EQ(sns, -99.0f);
  EXPECT_EQ(tns, -99.0f);
  // Two crossings: a cast with an inversion.
  const float s2[3] = {35.0f, 35.0f, 35.0f}, t2[3] = {10.0f, 5.0f, 10.0f}, p2[3] = {0, 100, 200};
  ASSERT_EQ(NDdepth_ns(s2, t2, p2, 3, 35.0f, 7.0f, 100, &sns, &tns, &pns), 0);
  EXPECT_EQ(pns, -99.2f);
  EXPECT_EQ(sns, -99.2f);
  // More than 100 levels are refused.
  std::vector<float> many(101, 35.0f), pm(101);
  for (int i = 0; i < 101; ++i) pm[i] = i * 10.0f;
  EXPECT_EQ(NDdepth_ns(many.data(), many.data(), pm.data(), 101, 35, 10, 100, &sns, &tns, &pns), 1);
}

TEST(NeutralDensityStepsTest, BisectionGivesUpAfter21Halvings) {
  SmallCast c;
  const float sameSign[3] = {1.0f, 1.0f, 1.0f};
  float s = 0, t = 0, p = 0;
  int iter = 0;
  NDe_solve(c.s, c.t, c.p, sameSign, 3, 1, 34.9f, 8.0f, 250, &s, &t, &p, &iter);
  EXPECT_EQ(iter, 21);
  EXPECT_EQ(p, -99.0f);
  EXPECT_EQ(s, -99.0f);
  EXPECT_EQ(NDscv_solve(c.s, c.t, c.p, sameSign, 3, 1, 34.9f, 8.0f, 250, &s, &t, &p), 21);
  EXPECT_EQ(t, -99.0f);
  // With a true bracket it converges within the tolerances.
  const float e[3] = {-0.5f, 0.5f, 1.0f};
  NDe_solve(c.s, c.t, c.p, e, 3, 1, 34.95f, 11.0f, 250, &s, &t, &p, &iter);
  EXPECT_GT(p, 0);
  EXPECT_LT(p, 500);
  EXPECT_LE(iter, 21);
}

TEST(NeutralDensityStepsTest, SpecificVolumeCrossingsStopAtFifty) {
  // A zigzag cast crosses the sample's surface at every level pair.
  const int n = 120;
  std::vector<float> s(n, 35.0f), t(n), p(n);
  for (int k = 0; k < n; ++k) {
    p[k] = 10.0f * k;
    t[k] = k % 2 == 0 ? 12.0f : 8.0f;
  }
  float sscv[kNdMaxScvCrossings], tscv[kNdMaxScvCrossings], pscv[kNdMaxScvCrossings];
  int nscv = -1;
  EXPECT_EQ(NDdepth_scv(s.data(), t.data(), p.data(), n, 35.0f, 10.0f, 300, sscv, tscv, pscv, &nscv), 1);
  EXPECT_EQ(nscv, 50);
  for (int i = 1; i < nscv; ++i) EXPECT_GT(pscv[i], pscv[i - 1]);
  // Without a crossing the first entries are the -99 marker.
  EXPECT_EQ(NDdepth_scv(s.data(), t.data(), p.data(), n, 35.0f, 30.0f, 300, sscv, tscv, pscv, &nscv), 0);
  EXPECT_EQ(nscv, 0);
  EXPECT_EQ(pscv[0], -99.0f);
  std::vector<float> big(2001, 35.0f);
  EXPECT_EQ(NDdepth_scv(big.data(), big.data(), big.data(), 2001, 35, 10, 0, sscv, tscv, pscv, &nscv), 1);
}

TEST(NeutralDensityStepsTest, IndexInAnIncreasingArray) {
  const float x[3] = {0, 10, 20};
  struct Case {
    float z;
    int k;
  } cases[] = {{0, 0}, {5, 0}, {10, 1}, {15, 1}, {20, 1}, {25, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(NDindx(x, 3, c.z), c.k) << c.z;
  const float p[6] = {0, 10, 20, 30, 50, 75};
  EXPECT_EQ(NDindx(p, 6, 49.9f), 3);
  EXPECT_EQ(NDindx(p, 6, 50), 4);
  EXPECT_EQ(NDindx(p, 6, 75), 4);
}

TEST(NeutralDensityStepsTest, ConnectedBasins) {
  struct Case {
    float lon1, lat1;
    int code1;
    float lon2, lat2;
    int code2;
    float p;
    int connected;
  } cases[] = {
      {10, -8, 3, 14, -12, 4, 500, 1},    // product 12, mid-latitude -10
      {10, -28, 3, 14, -32, 4, 500, 0},   // -30
      {10, -48, 3, 14, -52, 4, 500, 1},   // -50
      {10, -63, 3, 14, -67, 4, 500, 0},   // -65: south of -60
      {10, 0, 1, 14, 4, 2, 500, 1},       // pairs 1/2, 3/4, 5/6 meet
      {10, 0, 5, 14, 4, 6, 500, 1},
      {10, 0, 1, 14, 4, 3, 500, 0},
      {126, 0, 2, 130, 4, 4, 1200, 1},    // product 8 in 124..132 above 1200 dbar
      {126, 0, 2, 130, 4, 4, 1300, 0},
      {120, 0, 2, 130, 4, 4, 1000, 0},
      {10, -30, 2, 14, -34, 2, 500, 1},   // equal codes
      {138, 40, 1, 142, 38, 1, 500, 0},   // Japan Sea and Pacific: either side of the line
      {132, 45, 1, 135, 40, 1, 500, 1},   // both on the Japan Sea side
      {142, 38, 1, 142.5f, 36, 1, 500, 1},  // both on the Pacific side
      {138, 40, 1, 150, 38, 1, 500, 0},   // only the first in the box
      {10, 0, 2000000000, 14, 4, 2000000001, 500, 0},  // codes of no basin: their product fits no int
      {10, -30, -1032847358, 14, -34, -1032847358, 500, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NDocean_test(c.lon1, c.lat1, c.code1, c.lon2, c.lat2, c.code2, c.p), c.connected)
        << c.code1 << "/" << c.code2 << " at " << (c.lat1 + c.lat2) / 2;
}

TEST(NeutralDensityStepsTest, QuadraticInterpolation) {
  EXPECT_NEAR(NDgamma_qdr(100, 26, 0, 200, 27, 150), 26.5, 1e-9);
  EXPECT_NEAR(NDgamma_qdr(100, 26, 0.2f, 200, 27, 150), 26 + 0.5 * (1 + 0.2 * -0.5), 1e-7);
  EXPECT_NEAR(NDgamma_qdr(100, 26, 0.2f, 200, 27, 200), 27, 1e-6);
}

TEST(NeutralDensityStepsTest, InterpolationOnACast) {
  SmallCast c;
  float s = 0, t = 0;
  NDstp_interp(c.s, c.t, c.p, 3, &s, &t, 500);
  EXPECT_FLOAT_EQ(s, 34.9f);
  EXPECT_NEAR(t, 8.0f, 1e-4);
  NDstp_interp(c.s, c.t, c.p, 3, &s, &t, 1000);
  EXPECT_FLOAT_EQ(s, 34.85f);
  EXPECT_LT(t, 8.0f);
  EXPECT_GT(t, 3.0f);
  float sig1 = 0, sig2 = 1;
  NDsig_vals(34.9f, 8.0f, 500, 34.9f, 8.0f, 500, &sig1, &sig2);
  EXPECT_EQ(sig1, sig2);
}

TEST(NeutralDensityEosTest, PotentialTemperatureMatchesUnesco1983) {
  QEL_SHARED_DATA_OR_SKIP(path, "checkvalues/unesco1983_potential_temperature.csv");
  const auto rows = qel::test::checkTableRows(path);
  ASSERT_GE(rows.size(), 25u);
  for (const auto& r : rows)
    EXPECT_NEAR(NDtheta(static_cast<float>(r[0]), static_cast<float>(r[1]),
                        static_cast<float>(r[2]), 0),
                r[3], 1e-4)
        << r[0] << " " << r[1] << " " << r[2];
}

TEST(NeutralDensityEosTest, SpecificVolumeAnomalyMatchesUnesco1983) {
  QEL_SHARED_DATA_OR_SKIP(path, "checkvalues/unesco1983_specific_volume_anomaly.csv");
  const auto rows = qel::test::checkTableRows(path);
  ASSERT_GE(rows.size(), 8u);
  for (const auto& r : rows) {
    float sigma = 0;
    EXPECT_NEAR(NDsvan(static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
                       &sigma),
                r[3], 0.01)
        << r[0] << " " << r[1] << " " << r[2];
  }
}

// Check values published with the EOS-80 derivative routines (S 40, t 40 C,
// p 10000 dbar): sigma 59.82037 (UNESCO 1983), drho/dp 3.4696929e-3, drho/dS
// 0.7051107; and with the equation-of-state summary: theta 36.8907, alpha
// 4395.6e-7, beta 6646.9e-7, gamma 31.4e-7, sound speed 1734.8 m/s, and the
// in-situ coefficients 4181.1e-7, 6653.1e-7 and 32.7e-7. (The drho/dt printed
// beside them, -0.4331173, is a misprint: the in-situ expansion coefficient
// 4181.1e-7 and the density give -0.44312.)
TEST(NeutralDensityEosTest, DerivativesMatchTheirCheckValues) {
  float drv[24];
  const double svan = NDeos8d(40, 40, 10000, drv);
  float sigma = 0;
  EXPECT_NEAR(svan, NDsvan(40, 40, 10000, &sigma), 1e-6);
  EXPECT_NEAR(drv[2], 59.82037, 1e-4);
  EXPECT_NEAR(drv[2], sigma, 1e-5);
  EXPECT_NEAR(drv[6], 3.4696929e-3, 2e-9);
  EXPECT_NEAR(drv[7], 0.7051107, 2e-7);
  const double rho = 1000.0 + drv[2];
  EXPECT_NEAR(-drv[10] / rho, 4181.1e-7, 0.1e-7);
  EXPECT_NEAR(drv[7] / rho, 6653.1e-7, 0.1e-7);
  EXPECT_NEAR(drv[6] / rho, 32.7e-7, 0.1e-7);
  EXPECT_NEAR(drv[0], 1.0 / (1000 + drv[2]), 1e-10);

  float theta, sigmaTheta, alpha, beta, gdum, sdum;
  NDeosall(40, 40, 10000, &theta, &sigmaTheta, &alpha, &beta, &gdum, &sdum);
  EXPECT_NEAR(theta, 36.8907, 1e-4);
  EXPECT_NEAR(alpha, 4395.6e-7, 0.1e-7);
  EXPECT_NEAR(beta, 6646.9e-7, 0.1e-7);
  EXPECT_NEAR(gdum, 31.4e-7, 0.1e-7);
  EXPECT_NEAR(sdum, 1734.8, 0.1);
  float sigmaTheta0 = 0;
  NDsvan(40, theta, 0, &sigmaTheta0);
  EXPECT_EQ(sigmaTheta, sigmaTheta0);
}

TEST(NeutralDensityEosTest, ThetaDerivativesAgreeWithTheIntegration) {
  // The Bryden polynomial and the Runge-Kutta integration describe the same
  // potential temperature: their slopes agree.
  struct Case {
    float s, t, p;
  } cases[] = {{35, 10, 5000}, {34.7f, 2, 4000}, {36, 25, 1000}};
  for (const Case& c : cases) {
    float dT, dS, dP;
    NDderthe(c.s, c.t, c.p, &dT, &dS, &dP);
    const double h = 0.01;
    const double numT = (NDtheta(c.s, c.t + 0.01f, c.p, 0) - NDtheta(c.s, c.t - 0.01f, c.p, 0)) / (2 * h);
    const double numS = (NDtheta(c.s + 0.01f, c.t, c.p, 0) - NDtheta(c.s - 0.01f, c.t, c.p, 0)) / (2 * h);
    const double numP = (NDtheta(c.s, c.t, c.p + 10, 0) - NDtheta(c.s, c.t, c.p - 10, 0)) / 20;
    EXPECT_NEAR(dT, numT, 1e-3) << c.s << " " << c.t << " " << c.p;
    EXPECT_NEAR(dS, numS, 2e-3) << c.s << " " << c.t << " " << c.p;
    EXPECT_NEAR(dP, numP, 1e-5) << c.s << " " << c.t << " " << c.p;
  }
}

// Batches of every size (whole vectors of 16, 8 and 4 lanes and the rest)
// give the values of the scalar routines to the bit, on whichever vector
// registers the processor has.
TEST(NeutralDensityBatchTest, BatchesGiveTheScalarValuesToTheBit) {
  using namespace nd_detail;
  EosBatch batch;
  for (int n : {1, 3, 4, 5, 8, 13, 16, 17, 29, 40}) {
    batch.clear();
    auto water = [](int i, float* s, float* t, float* p) {
      *s = 0.5f + 41.0f * static_cast<float>((i * 37) % 101) / 100.0f;
      *t = -2.5f + 42.0f * static_cast<float>((i * 53) % 97) / 96.0f;
      *p = 10000.0f * static_cast<float>((i * 29) % 89) / 88.0f;
    };
    const Sample x = makeSample(34.7f, 3.1f, 2345.6f);
    for (int i = 0; i < n; ++i) {
      float s, t, p;
      water(i, &s, &t, &p);
      const float pRef = 0.37f * p + 1000.0f;
      batch.potentialSigma(s, t, p, pRef, NDatg(s, t, p));
      batch.potentialSigma(s, t, p, pRef);
      batch.theta(s, t, p, pRef, NDatg(s, t, p));
      batch.theta(s, t, p, pRef);
      batch.sigma(s, t, p);
      batch.neutralStep(s, t, p, x);
    }
    batch.run();
    for (int i = 0; i < n; ++i) {
      float s, t, p;
      water(i, &s, &t, &p);
      const float pRef = 0.37f * p + 1000.0f;
      const float potential = potentialSigma(s, t, p, pRef, NDatg(s, t, p));
      EXPECT_EQ(batch.potentialSigmaResult(i), potential) << n << " " << i;
      EXPECT_EQ(batch.potentialSigmaResult(-1 - i), potential) << n << " " << i;
      EXPECT_EQ(batch.thetaResult(i), NDtheta(s, t, p, pRef)) << n << " " << i;
      EXPECT_EQ(batch.thetaResult(-1 - i), NDtheta(s, t, p, pRef)) << n << " " << i;
      float sigma = 0;
      NDsvan(s, t, p, &sigma);
      EXPECT_EQ(batch.sigmaResult(i), sigma) << n << " " << i;
      const float tc = interpolatedTemperature(s, t, p);
      EXPECT_EQ(batch.stepTemperature(i), tc) << n << " " << i;
      EXPECT_EQ(batch.stepDifference(i), NeutralDifference{x}(s, tc, p)) << n << " " << i;
    }
  }
}

// The interpolation of potential density over reference pressure keeps
// within half its error bound (the bound's margin) for water all over the
// admitted ranges: the signs taken from it are certain.
TEST(NeutralDensityBatchTest, InterpolationStaysWithinItsErrorBound) {
  using namespace nd_detail;
  double worst[3] = {};
  const double widths[3] = {1000.0, 2750.0, kMaxNodeInterval};
  for (float s : {0.0f, 10.0f, 20.0f, 30.0f, 35.0f, 42.0f}) {
    for (float t : {-2.5f, 0.0f, 4.0f, 10.0f, 20.0f, 30.0f, 40.0f}) {
      for (float p : {0.0f, 2500.0f, 5000.0f, 7500.0f, 10000.0f}) {
        const double atg = NDatg(s, t, p);
        for (int w = 0; w < 3; ++w) {
          const double width = widths[w];
          for (double lo = 0.0; lo + width <= 7750.0; lo += 750.0) {
            double node[kNodeCount];
            for (int m = 0; m < kNodeCount; ++m) node[m] = potentialSigma(s, t, p, nodePressure(lo, width, m), atg);
            for (int j = 0; j <= 20; ++j) {
              const float pr = static_cast<float>(lo + width * j / 20.0);
              double weight[kNodeCount];
              nodeWeights((pr - lo) / width, weight);
              double interpolated = 0;
              for (int m = 0; m < kNodeCount; ++m) interpolated += weight[m] * node[m];
              worst[w] = std::max(worst[w], std::fabs(interpolated - potentialSigma(s, t, p, pr, atg)));
            }
          }
        }
      }
    }
  }
  for (int w = 0; w < 3; ++w) EXPECT_LE(worst[w], interpolationError(widths[w]) / 2) << "width " << widths[w];
}

class NeutralDensityOpenTest : public ::testing::Test {
 protected:
  void SetUp() override { nd_ = std::make_unique<NeutralDensityTables>(); }
  // A copy of the installation's tables in a scratch directory, changed by edit.
  std::string copyTables(const std::function<void(std::string&, std::string&)>& edit) {
    std::string llp = qel::test::readFile(tablesDir() + "llp.fdt");
    std::string stga = qel::test::readFile(tablesDir() + "stga.fdt");
    edit(llp, stga);
    qel::test::writeFile(dir_.file("llp.fdt"), llp);
    qel::test::writeFile(dir_.file("stga.fdt"), stga);
    return dir_.path() + "/";
  }
  void expectClosed() {
    EXPECT_EQ(nd_->loaded, 0);
    EXPECT_EQ(nd_->casts, nullptr);
    EXPECT_EQ(nd_->levelCount[1000], 0);  // nothing of a refused file enters the record
    EXPECT_EQ(nd_->pressureGrid[32], 0);
  }
  TempDir dir_;
  std::unique_ptr<NeutralDensityTables> nd_;
};

TEST_F(NeutralDensityOpenTest, RefusedFilesLeaveTheRecordClosed) {
  EXPECT_EQ(NDopen(nd_.get(), (dir_.path() + "/nothing/").c_str()), 1);
  expectClosed();
  struct Case {
    const char* what;
    std::function<void(std::string&, std::string&)> edit;
  } cases[] = {
      {"half an llp table", [](std::string& llp, std::string&) { llp.resize(llp.size() / 2); }},
      {"llp too long", [](std::string& llp, std::string&) { llp += "x"; }},
      {"short stga", [](std::string&, std::string& stga) { stga.resize(stga.size() - 4); }},
      {"34 levels", [](std::string& llp, std::string&) {
         const int32_t levels = 34;
         std::memcpy(llp.data() + (90 + 45 + 33 + 1000) * 4, &levels, 4);
       }},
      {"-1 levels", [](std::string& llp, std::string&) {
         const int32_t levels = -1;
         std::memcpy(llp.data() + (90 + 45 + 33 + 4049) * 4, &levels, 4);
       }},
      {"another grid", [](std::string& llp, std::string&) {
         const float lon = 1.0f;
         std::memcpy(llp.data() + 4, &lon, 4);
       }},
      {"basin code 7", [](std::string& llp, std::string&) {
         const int32_t code = 7;
         std::memcpy(llp.data() + (90 + 45 + 33 + 4050 + 1000) * 4, &code, 4);
       }},
      {"basin code beyond any product", [](std::string& llp, std::string&) {
         const int32_t code = -1032847358;
         std::memcpy(llp.data() + (90 + 45 + 33 + 4050 + 4049) * 4, &code, 4);
       }},
  };
  for (const Case& c : cases) {
    const std::string d = copyTables(c.edit);
    EXPECT_EQ(NDopen(nd_.get(), d.c_str()), 1) << c.what;
    expectClosed();
  }
  std::filesystem::remove(dir_.file("stga.fdt"));
  copyTables([](std::string&, std::string&) {});
  std::filesystem::remove(dir_.file("stga.fdt"));
  EXPECT_EQ(NDopen(nd_.get(), (dir_.path() + "/").c_str()), 1);
  expectClosed();
}

// Cast values that are not numbers, infinite or absurd (tables the opening
// does not check values of) count in a whole cast's labelling as in the
// steps: a level whose difference is not a number takes part in no crossing.
TEST_F(NeutralDensityOpenTest, BrokenCastValuesCountAsInTheSteps) {
  const float lon = 187.3f, lat = -30.0f;  // cell of column 46, row 14
  const std::string d = copyTables([](std::string&, std::string& stga) {
    auto put = [&stga](int row, int column, int array, int level, float value) {
      const size_t at = ((static_cast<size_t>(row) * 90 + column) * 132 + array * 33 + level) * 4;
      std::memcpy(stga.data() + at, &value, 4);
    };
    put(14, 46, 0, 0, NAN);        // salinity at the top: beside it no sign change
    put(14, 47, 0, 5, NAN);
    put(15, 46, 1, 10, INFINITY);  // temperature
    put(15, 47, 0, 3, 1e30f);
    put(15, 47, 1, 20, -1e30f);
  });
  ASSERT_EQ(NDopen(nd_.get(), d.c_str()), 0);
  std::vector<float> s, t, p;
  for (int k = 0; k <= 24; ++k) {
    p.push_back(200.0f * k);
    t.push_back(std::max(1.2f, 19.0f - 0.006f * p.back()));
    s.push_back(35.4f - 0.0003f * std::min(p.back(), 2500.0f));
  }
  // Water a little denser than the deepest level (4500 dbar) of the cast
  // with the broken top level: no crossing on it, extrapolation.
  for (float bottom : {4900.0f, 5000.0f, 5100.0f}) p.push_back(bottom), t.push_back(0.95f), s.push_back(34.72f);
  expectStepByStepLabels(s, t, p, lon, lat, *nd_, "broken casts");
}

TEST_F(NeutralDensityOpenTest, OpenCloseLifeCycle) {
  ASSERT_EQ(NDopen(nd_.get(), tablesDir().c_str()), 0);
  EXPECT_EQ(nd_->loaded, 1);
  EXPECT_EQ(nd_->pressureGrid[32], 5500);
  EXPECT_EQ(nd_->lonGrid[89], 356);
  EXPECT_EQ(nd_->latGrid[0], -88);
  // Loaded already: nothing is read, whatever the directory.
  EXPECT_EQ(NDopen(nd_.get(), "/nonexistent/"), 0);
  const float s = 35, t = 10, p = 500;
  float g = 7, lo = 7, hi = 7;
  EXPECT_EQ(NDgamma_n(&s, &t, &p, 1, 150, -30, &g, &lo, &hi, kMissing, nd_.get()), 0);
  EXPECT_GT(g, 26);
  NDclose(nd_.get());
  EXPECT_EQ(nd_->loaded, 0);
  EXPECT_EQ(nd_->casts, nullptr);
  g = 7;
  EXPECT_EQ(NDgamma_n(&s, &t, &p, 1, 150, -30, &g, &lo, &hi, kMissing, nd_.get()), 1);
  EXPECT_EQ(g, 7);
  EXPECT_EQ(NDread(150, -30, nd_.get()), 1);
  NDinitialize(nd_.get());
  EXPECT_EQ(nd_->loaded, 0);
}

}  // namespace
}  // namespace bromlet
