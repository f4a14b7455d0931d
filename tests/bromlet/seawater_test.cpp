// Seawater routines against published check values: UNESCO 1983 (Fofonoff
// and Millard, UNESCO Tech. Pap. Mar. Sci. 44), Weiss 1970 and Warner and
// Weiss 1985, with the tolerance each publication's precision allows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bromlet/constants.h"
#include "bromlet/seawater.h"
#include "tests/support/checkvalue_table.h"
#include "tests/support/test_paths.h"

using namespace bromlet;

namespace {

// Reads a table of ../shared/data/checkvalues, skipping the test when absent.
#define READ_CHECK_TABLE(table, name, expectedRows)                              \
  QEL_SHARED_DATA_OR_SKIP(table##Path, std::string("checkvalues/") + (name));     \
  qel::test::CheckTable table;                                                    \
  ASSERT_TRUE(table.read(table##Path)) << table.error();                          \
  ASSERT_EQ(table.rowCount(), size_t(expectedRows)) << "incomplete table " << (name)

// Tolerance for a published value: one unit in its last decimal. The values
// were computed with the original single-precision programs and rounded, so
// a correct double-precision result may lie up to a unit away where the
// published digit sits on a rounding boundary (e.g. theta 17.94265 for 17.9426).
double lastDigit(int decimals) { return std::pow(10.0, -decimals); }
// Values that the formulas give directly, to the precision stated.
double halfUnit(int decimals) { return 0.5 * std::pow(10.0, -decimals); }

}  // namespace

// UNESCO 1983 check values at S 40, T 40 degC, P 10000 dbar.
TEST(SeawaterCheckValues, Unesco1983AtS40T40P10000) {
  const float P = 10000.0f, T = 40.0f, S = 40.0f;
  // The published density comes from the anomaly form of the algorithm, whose
  // rounded reference density moves the sixth decimal by 2e-6 (1059.8203749
  // there, 1059.8203768 by the secant bulk modulus directly).
  EXPECT_NEAR(1000.0 / EOS80(P, T, S), 1059.82037, lastDigit(5));
  EXPECT_NEAR(sigma(P, T, S), 59.82037, lastDigit(5));
  EXPECT_NEAR(adtg(P, T, S), 0.3255976, lastDigit(7));  // 3.255976e-4 degC/dbar
  EXPECT_NEAR(theta(P, T, S, 0.0f), 36.89073, lastDigit(5));
  EXPECT_NEAR(SoundVel(P, T, S), 1731.995, lastDigit(3));
  EXPECT_NEAR(cpsw(P, T, S), 3849.500, lastDigit(3));
  // Specific volume anomaly 981.30210e-8 m3/kg = 0.0098130210 cm3/g.
  EXPECT_NEAR(EOS80(P, T, S) - v350p(P), 0.009813, lastDigit(6));
  EXPECT_NEAR(calDepth(10000.0f, 30.0f), 9712.653, lastDigit(3));
  EXPECT_NEAR(tfreeze(500.0f, 40.0f), -2.588567, lastDigit(6));
}

TEST(SeawaterCheckValues, PotentialTemperatureTable) {
  READ_CHECK_TABLE(table, "unesco1983_potential_temperature.csv", 30);
  qel::test::expectEveryRowNear(table, "theta_degC", lastDigit(4), [](const qel::test::CheckRow& r) {
    return theta(float(r["P_dbar"]), float(r["T_degC"]), float(r["S_psu"]), 0.0f);
  });
}

TEST(SeawaterCheckValues, SpecificVolumeAnomalyTable) {
  READ_CHECK_TABLE(table, "unesco1983_specific_volume_anomaly.csv", 8);
  // cm3/g = 1e-3 m3/kg, so the anomaly in units of 1e-8 m3/kg is 1e5 times it.
  // v350p's reference volume 0.000972662 is 1/1028.1063 to six digits, which
  // puts every anomaly 0.0068 of these units above the published one.
  qel::test::expectEveryRowNear(table, "svan_1e-8_m3_per_kg", lastDigit(2), [](const qel::test::CheckRow& r) {
    const float P = float(r["P_dbar"]);
    return (EOS80(P, float(r["T_degC"]), float(r["S_psu"])) - v350p(P)) * 1.0e5;
  });
}

TEST(SeawaterCheckValues, DepthTable) {
  READ_CHECK_TABLE(table, "unesco1983_depth.csv", 12);
  qel::test::expectEveryRowNear(table, "depth_m", lastDigit(2), [](const qel::test::CheckRow& r) {
    return calDepth(float(r["P_dbar"]), float(r["lat_deg"]));
  });
}

TEST(SeawaterCheckValues, FreezingPointTable) {
  READ_CHECK_TABLE(table, "unesco1983_freezing_point.csv", 16);
  qel::test::expectEveryRowNear(table, "tf_degC", lastDigit(3), [](const qel::test::CheckRow& r) {
    return tfreeze(float(r["P_dbar"]), float(r["S_psu"]));
  });
}

TEST(SeawaterCheckValues, OxygenSolubilityTable) {
  READ_CHECK_TABLE(table, "weiss1970_oxygen_solubility.csv", 8);
  // o2sat gives umol/kg = ml/l times 43.53.
  qel::test::expectEveryRowNear(table, "O2_ml_per_l", lastDigit(2), [](const qel::test::CheckRow& r) {
    return o2sat(float(r["T_degC"]), float(r["S_psu"])) / 43.53;
  });
}

TEST(SeawaterCheckValues, Cfc11SolubilityTable) {
  READ_CHECK_TABLE(table, "warner_weiss_1985_cfc11_F.csv", 223);
  // The transcribed cells agree with the paper's own constants within 0.0006
  // (units of 1e-2 mol kg-1 atm-1); a mixing ratio of 1 gives F itself.
  qel::test::expectEveryRowNear(table, "F_1e-2_mol_per_kg_atm", 0.0006, [](const qel::test::CheckRow& r) {
    return CFCSaturation(float(r["T_degC"]), float(r["S_psu"]), 1.0f, kCFC11) * 100.0;
  });
}

// Potential temperature referred to a pressure and back gives the in-situ
// temperature again (the integration is the same both ways to 1e-4 degC).
TEST(Seawater, ThetaRoundTripsThroughTheReferencePressure) {
  for (float P : {1000.0f, 4000.0f, 8000.0f})
    for (float T : {-1.0f, 2.0f, 15.0f, 30.0f}) {
      const double pot = theta(P, T, 35.0f, 0.0f);
      EXPECT_NEAR(theta(0.0f, float(pot), 35.0f, P), T, 1.0e-4) << P << " dbar, " << T << " degC";
    }
  EXPECT_DOUBLE_EQ(theta(2000.0f, 3.5f, 34.7f, 2000.0f), double(3.5f));
}

TEST(Seawater, ValuesOfTheLibrarysOwnFormulas) {
  EXPECT_NEAR(sigma(0.0f, 25.0f, 35.0f), 23.343, halfUnit(3));
  EXPECT_NEAR(calPress(1000.0f, 30.0f), 1009.55, halfUnit(2));
  EXPECT_NEAR(o2sat(10.0f, 35.0f), 275.05, halfUnit(2));
  EXPECT_NEAR(gravity(45.0f), 9.806190, halfUnit(6));
  EXPECT_EQ(gravity(-45.0f), gravity(45.0f));
  EXPECT_NEAR(coriolis(45.0f), 1.03126e-4, halfUnit(9));
  EXPECT_NEAR(coriolis(-45.0f), -1.03126e-4, halfUnit(9));
  // No pressure at the surface; water freezes at 0 degC without salt.
  EXPECT_DOUBLE_EQ(calPress(0.0f, 50.0f), 0.0);
  EXPECT_DOUBLE_EQ(calDepth(0.0f, 50.0f), 0.0);
  EXPECT_DOUBLE_EQ(tfreeze(0.0f, 0.0f), 0.0);
  // One atmosphere: EOS80 at zero pressure is the one-atmosphere state.
  EXPECT_DOUBLE_EQ(EOS80(0.0f, 10.0f, 35.0f), EOS80(0.00001f, 10.0f, 35.0f));
  EXPECT_NEAR(v350p(0.0f), 0.972662, 1.0e-12);
}

// calPress and calDepth are different relations: close, but not inverses.
TEST(Seawater, PressureAndDepthAgreeToAFewTenthsOfAPercent) {
  for (float lat : {0.0f, 30.0f, 60.0f, 90.0f})
    for (float z : {100.0f, 1000.0f, 5000.0f}) {
      const double back = calDepth(float(calPress(z, lat)), lat);
      EXPECT_NEAR(back, z, 0.003 * z) << z << " m at " << lat;
    }
}

TEST(Seawater, SalinityUnderSquareRootsTakesItsMagnitude) {
  // A negative salinity (bad data) must not produce NaN.
  EXPECT_FALSE(std::isnan(EOS80(100.0f, 10.0f, -1.0f)));
  EXPECT_FALSE(std::isnan(cpsw(100.0f, 10.0f, -1.0f)));
  EXPECT_FALSE(std::isnan(SoundVel(100.0f, 10.0f, -1.0f)));
  EXPECT_FALSE(std::isnan(tfreeze(100.0f, -1.0f)));
}

TEST(CFCSaturation, ConstantsOfEveryTracer) {
  struct Row {
    int k;
    double a1, a2, a3, a4, b1, b2, b3;
  };
  const Row rows[] = {
      {kCFC11, -232.0411, 322.5546, 120.4956, -1.39165, -0.146531, 0.093621, -0.0160693},
      {kCFC12, -220.2120, 301.8695, 114.8533, -1.39165, -0.147718, 0.093175, -0.0157340},
      {kCFC10, -149.1630, 228.9980, 63.0162, 0, -0.405112, 0.267558, -0.0450331},
      {kCFC113, -231.9020, 322.9150, 119.1110, -1.39170, -0.025470, 0.004540, 0.0002708},
      {kCH4, -68.8862, 101.4956, 28.7314, 0, -0.076146, 0.043970, -0.0068672},
  };
  for (const Row& r : rows) {
    const CFCSolubilityConstants& c = kCFCSolubility[r.k];
    EXPECT_EQ(c.a1, r.a1) << r.k;
    EXPECT_EQ(c.a2, r.a2) << r.k;
    EXPECT_EQ(c.a3, r.a3) << r.k;
    EXPECT_EQ(c.a4, r.a4) << r.k;
    EXPECT_EQ(c.b1, r.b1) << r.k;
    EXPECT_EQ(c.b2, r.b2) << r.k;
    EXPECT_EQ(c.b3, r.b3) << r.k;
  }
}

TEST(CFCSaturation, ScalesWithTheMixingRatioAndUsesEachTracersConstants) {
  // Warner and Weiss (1985), Table 6: F(CFC-11) at S 35, T 10 degC.
  const double f11 = CFCSaturation(10.0f, 35.0f, 1.0f, kCFC11);
  EXPECT_NEAR(f11 * 100.0, 1.457, 0.0006);
  EXPECT_NEAR(CFCSaturation(10.0f, 35.0f, 250.0f, kCFC11), 250.0 * f11, 1.0e-12 * 250.0);
  for (int k = 0; k < kCFCTracerCount; ++k) EXPECT_GT(CFCSaturation(10.0f, 35.0f, 1.0f, k), 0.0) << k;
  EXPECT_NE(CFCSaturation(10.0f, 35.0f, 1.0f, kCFC12), f11);
}

TEST(CFCSaturation, UnknownTracerIndexIsMissingNotARead) {
  EXPECT_EQ(CFCSaturation(10.0f, 35.0f, 1.0f, -1), XMISS);
  EXPECT_EQ(CFCSaturation(10.0f, 35.0f, 1.0f, kCFCTracerCount), XMISS);
}
