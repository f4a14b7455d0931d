// Carbonate constants against published check values and the speciation
// against its own mass and charge balances.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "bromlet/carbonate.h"
#include "bromlet/constants.h"

using namespace bromlet;

namespace {

// The eight outputs of CO2EquConst, in its order.
enum { K1, K2, KW, KS, KF, KB, K0, EXTRA };
using Constants = std::array<double, 8>;

Constants constantsOf(int set, float T, float S) {
  Constants k{};
  CO2EquConst(set, T, S, &k[K1], &k[K2], &k[KW], &k[KS], &k[KF], &k[KB], &k[K0], &k[EXTRA]);
  return k;
}

}  // namespace

// Check values at 25 degC, S 35 (Dickson, Sabine and Christian 2007, the
// guide to best practices for ocean CO2 measurements): ln K0 = -3.5617
// (Weiss 1974), ln KB = -19.7964 (Dickson 1990), ln KW = -30.434 (Millero
// 1995), ln KS = -2.30 (Dickson 1990).
TEST(CO2EquConst, SetOneMatchesThePublishedCheckValues) {
  const Constants c = constantsOf(1, 25.0f, 35.0f);
  EXPECT_NEAR(std::log(c[K0]), -3.5617, 0.0001);
  EXPECT_NEAR(std::log(c[KB]), -19.7964, 0.0001);
  EXPECT_NEAR(std::log(c[KW]), -30.434, 0.001);
  EXPECT_NEAR(std::log(c[KS]), -2.30, 0.01);
  EXPECT_NEAR(c[EXTRA], 5.457956677468874e-12 * 298.15, 1e-24);
}

// The older formulas of the other set describe the same seawater: their
// pK1, pK2, pKW and pKB lie within a few hundredths of set 1's.
TEST(CO2EquConst, TheOtherSetAgreesClosely) {
  const Constants one = constantsOf(1, 25.0f, 35.0f);
  const Constants zero = constantsOf(0, 25.0f, 35.0f);
  auto pk = [](double k) { return -std::log10(k); };
  EXPECT_NEAR(pk(zero[K1]), pk(one[K1]), 0.03);
  EXPECT_NEAR(pk(zero[K2]), pk(one[K2]), 0.03);
  EXPECT_NEAR(pk(zero[KW]), pk(one[KW]), 0.03);
  EXPECT_NEAR(pk(zero[KB]), pk(one[KB]), 0.03);
  EXPECT_EQ(zero[K0], one[K0]);
}

TEST(CComp1, SpeciationBalancesCarbonAndAlkalinity) {
  for (int set : {0, 1}) {
    const float T = 25.0f, S = 35.0f, tco2 = 2000.0f, talk = 2300.0f;
    float pH, pCO2, co2, hco3, co3;
    CComp1(set, T, S, tco2, talk, xmiss, &pH, &pCO2, &co2, &hco3, &co3);
    ASSERT_NE(pH, xmiss) << "set " << set;
    EXPECT_GT(pH, 7.5f);
    EXPECT_LT(pH, 8.5f);
    EXPECT_NEAR(co2 + hco3 + co3, tco2, 0.01) << "set " << set;
    const Constants c = constantsOf(set, T, S);
    const double h = std::pow(10.0, -double(pH));
    const double borate = 0.000011731428571428571 * S / (1.0 + h / c[KB]);
    const double alkalinity = (hco3 + 2.0 * co3) * 1e-6 + borate + c[KW] / h - h;
    EXPECT_NEAR(alkalinity * 1e6, talk, 0.05) << "set " << set;
    EXPECT_NEAR(pCO2, co2 / c[K0], 1e-3 * pCO2) << "set " << set;
  }
}

TEST(CComp1, InputsOutsideTheirRangesLeaveEverythingMissing) {
  struct Case {
    float T, S, tco2, talk;
  };
  const Case cases[] = {
      {50, 35, 2000, 2300}, {-3, 35, 2000, 2300}, {10, 43, 2000, 2300},
      {10, -1, 2000, 2300}, {10, 35, 4001, 2300}, {10, 35, 2000, -1},
  };
  for (const Case& c : cases) {
    float out[5] = {1, 2, 3, 4, 5};
    CComp1(1, c.T, c.S, c.tco2, c.talk, xmiss, &out[0], &out[1], &out[2], &out[3], &out[4]);
    for (float v : out) EXPECT_EQ(v, xmiss) << c.T << " " << c.S << " " << c.tco2 << " " << c.talk;
  }
}
