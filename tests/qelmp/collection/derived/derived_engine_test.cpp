// The derived-variable engine: the choices table, the dispatcher's rules
// and the point-wise kinds, checked against published values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "bromlet/neutral_density.h"
#include "bromlet/seawater.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/rcollection.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/checkvalue_table.h"
#include "tests/qelmp/collection/derived/derived_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

using K = DerivedKind;

// A derived variable is appended after the stored ones of a collection, and computing a station
// appends a block of values for it to the station's data. The tests first check the table of
// choices, then the dispatcher's decision to compute a variable or leave it absent, then the kinds
// themselves against published numbers. The usual path is addDerived() for kind, inputs and
// parameter, fill() for the station's columns, compute(), and a look at start, count, values and
// flags. An absent variable has start -1, whereas a missing sample stays in its block as kMiss.
TEST(DerivedVarChoicesTable, HoldsTheFortyThreeChoicesInListOrder) {
  resetDerivedVarChoices();
  ASSERT_EQ(DerivedVarChoices.size(), 43u);
  std::set<int> kinds;
  for (const DerivedVarChoice& choice : DerivedVarChoices) {
    // insert() reports false for a kind already in the set, which is how a duplicate shows.
    EXPECT_TRUE(kinds.insert(choice.kind).second) << "kind " << choice.kind << " twice";
    // Strictly less, so that the terminating zero fits in the label field too.
    EXPECT_LT(std::strlen(choice.label), sizeof choice.label);
  }
  std::set<int> expected;
  // Kinds 0 to 31 and 40 to 50 make 32 + 11 = 43, the size of the table. The numbers 32 to 39
  // belong to no kind.
  for (int k = 0; k <= 31; ++k) expected.insert(k);
  for (int k = 40; k <= 50; ++k) expected.insert(k);
  EXPECT_EQ(kinds, expected);

  struct Row {
    int index;
    const char* label;
    const char* unit;
    int width, decimals, depth, temperature, salinity, flag;
    float step;
    int kind;
  } rows[] = {
      {0, "Brunt-Vaisala Freq.", "[cycl/h]", 6, 2, 1, 1, 1, 1, 0.01f, 4},
      {8, "Cruise Number", "[]", 6, 0, 0, 0, 0, 0, 1.0f, 46},
      {15, "Freezing Temperature", "[\xB0" "C]", 6, 2, 1, 0, 1, 1, 0.01f, 42},
      {21, "Neutral Density", "[kg/m~^3]", 7, 3, 1, 1, 1, 0, 0.001f, 44},
      {33, "Pressure(Depth)", "[db]", 5, 0, 1, 0, 0, 1, 5.0f, 0},
      {34, "Ratio", "", 6, 2, 0, 0, 0, 1, 1.0f, 9},
      {35, "Specific Heat Cp", "[J/(kg \xB0" "C)]", 7, 1, 1, 1, 1, 0, 1.0f, 43},
      {42, "Vertical Integral", "", 7, 2, 1, 0, 0, 1, 1.0f, 11},
  };
  for (const Row& r : rows) {
    const DerivedVarChoice& c = DerivedVarChoices[r.index];
    EXPECT_STREQ(c.label, r.label) << r.index;
    EXPECT_STREQ(c.unit, r.unit) << r.index;
    EXPECT_EQ(c.width, r.width) << r.index;
    EXPECT_EQ(c.decimals, r.decimals) << r.index;
    EXPECT_EQ(c.needsDepth, r.depth) << r.index;
    EXPECT_EQ(c.needsTemperature, r.temperature) << r.index;
    EXPECT_EQ(c.needsSalinity, r.salinity) << r.index;
    EXPECT_EQ(c.flag, r.flag) << r.index;
    EXPECT_EQ(c.step, r.step) << r.index;
    EXPECT_EQ(c.fraction, 0.01f) << r.index;
    EXPECT_EQ(c.kind, r.kind) << r.index;
  }
}

// The table is global and can be written to, so a format changed here would reach later tests; the
// reset under test also puts it back.
TEST(DerivedVarChoicesTable, ResetUndoesAWrittenFormat) {
  DerivedVarChoices[14].width = 12;
  DerivedVarChoices[14].decimals = 5;
  resetDerivedVarChoices();
  EXPECT_EQ(DerivedVarChoices[14].width, 8);
  EXPECT_EQ(DerivedVarChoices[14].decimals, 3);
}

// --- dispatcher --------------------------------------------------------------

class DispatcherTest : public DerivedTest {};

TEST_F(DispatcherTest, ALargeStationGetsOnlyTheBlocksThatFit) {
  // 30000 samples: with 2 stored variables (60000 values) the first derived
  // block fits (30000 + 60000 < 100000), a second would not (30000 + 90000).
  struct Case {
    // With 3 stored variables the station starts at 90000 values and not even one block of 30000
    // fits. With 1 it grows from 30000 to 60000 and then 90000, so both fit.
    int stored;
    std::vector<bool> present;
  } cases[] = {{2, {true, false}}, {3, {false, false}}, {1, {true, true}}};
  for (const Case& k : cases) {
    RCollection big(*host, host->currentStation());
    // Both counts start at the stored variables; the loop further down raises varCount alone,
    // which makes the added variables derived ones.
    writableVariables(big).storedVarCount = writableVariables(big).varCount = k.stored;
    // A variable whose load flag is 0 is not computed, so all flags are set and space alone
    // decides.
    writableVariables(big).loadFlags.fill(1);
    std::vector<std::vector<float>> columns(static_cast<size_t>(k.stored), std::vector<float>(30000, 1.0f));
    fillStation(st, "C", "1", "C", 10, 20, columns);
    // The derived variables are defined in big, so the station has to point to it before
    // computing.
    st.collection = &big;
    for (int d = 0; d < 2; ++d) {
      // The count is raised first and then used as the index, as variables are numbered from 1.
      // Latitude needs no input variable, so no missing input can make it absent.
      writableVariables(big).vars[++writableVariables(big).varCount].kind = static_cast<int32_t>(K::Latitude);
    }
    st.computeDerivedVariables(kMiss);
    for (int d = 0; d < 2; ++d) {
      const int v = k.stored + 1 + d;
      EXPECT_EQ(st.start[v] >= 0, k.present[static_cast<size_t>(d)]) << k.stored << " stored, derived " << d + 1;
    }
    EXPECT_LE(st.header.valueCount, 100000);
  }
}

TEST_F(DispatcherTest, OnlyFlaggedVariablesOfKnownKindsAreComputed) {
  fill({{0, 10}, {5, 6}, {35, 35}, {200, 210}, {1, 2}});
  const int flagged = addDerived(K::Latitude, {});
  const int unflagged = addDerived(K::Longitude, {});
  writableVariables(c).loadFlags[unflagged] = 0;
  // 35 lies in the gap between the two ranges of kinds, 51 is just past the last kind and -1 is
  // below the first. All three must be passed over without harm to the flagged variable.
  const int unassigned = addDerived(static_cast<K>(35), {});
  const int beyond = addDerived(static_cast<K>(51), {});
  const int negative = addDerived(static_cast<K>(-1), {});
  compute();
  EXPECT_EQ(values(flagged), (std::vector<float>{45, 45}));
  for (int v : {unflagged, unassigned, beyond, negative}) {
    EXPECT_EQ(st.start[v], -1) << v;
    EXPECT_EQ(st.count[v], 0) << v;
  }
  // Five stored variables of two samples give 10 values and the one computed variable adds 2. The
  // variables passed over take no space.
  EXPECT_EQ(st.header.valueCount, 5 * 2 + 2);
}

TEST_F(DispatcherTest, ADerivedVariableUsesEarlierDerivedOnesAndIsAbsentWithoutItsInputs) {
  fill({{0, 100}, {10, 11}, {35, 35}, {kMiss, kMiss}, {1, 2}});
  const int theta = addDerived(K::PotentialTemperature, {1, 2, 3});
  // The index of theta serves as an input like that of a stored variable; this works because theta
  // comes earlier and is computed by then. At the surface it equals the temperature, so the first
  // ratio is 10 / 1 = 10.
  const int ratio = addDerived(K::Ratio, {theta, 5});
  const int noValues = addDerived(K::Ratio, {4, 5});  // oxygen holds no value here
  compute();
  ASSERT_EQ(values(theta).size(), 2u);
  EXPECT_FLOAT_EQ(values(ratio)[0], 10.0f);
  EXPECT_EQ(st.start[noValues], -1);
  // An absent variable has no values to read, so getValue() hands back the caller's own default
  // and getFlag() reports 8.
  EXPECT_EQ(st.getValue(noValues, 0, -3.0f), -3.0f);
  EXPECT_EQ(st.getFlag(noValues, 0), 8);
}

// --- seawater kinds ---------------------------------------------------------

class SeawaterKindsTest : public DerivedTest {};

TEST_F(SeawaterKindsTest, PotentialTemperatureAtTheSurfaceIsTheInSituTemperature) {
  fill({{0, 0, 0, 0}, {-1.5f, 4.25f, 18, 29.9f}, {34.2f, 35, 36.5f, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
       {{0, 0, 0, 0}, {0, 4, 1, 0}, {1, 0, 8, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  // The last argument is the reference pressure. At depth 0 the sample is already at 0 dbar, so
  // nothing changes and the values can be compared exactly.
  const int v = addDerived(K::PotentialTemperature, {1, 2, 3}, 0.0f);
  compute();
  EXPECT_EQ(values(v), (std::vector<float>{-1.5f, 4.25f, 18, 29.9f}));
  // In the second sample the flags 0, 4 and 0 give 4; in the third 0, 1 and 8 give 8.
  EXPECT_EQ(flags(v), (std::vector<uint8_t>{1, 4, 8, 0})) << "the worst flag of the inputs";
  EXPECT_EQ(st.count[v], 4);
}

TEST_F(SeawaterKindsTest, PotentialTemperatureMatchesThePublishedTable) {
  QEL_SHARED_DATA_OR_SKIP(path, "checkvalues/unesco1983_potential_temperature.csv");
  CheckTable table;
  ASSERT_TRUE(table.read(path)) << table.error();
  const int v = addDerived(K::PotentialTemperature, {1, 2, 3}, 0.0f);
  // One sample per row, its depth chosen so that its pressure is the row's.
  expectEveryRowNear(table, "theta_degC", 1.0e-4, [&](const CheckRow& r) {
    // The latitude given here must be the station's own, 45, because the engine turns depth back
    // into pressure with it; another one would miss the row's pressure.
    const float z = depthOfPressure(float(r["P_dbar"]), 45.0f);
    fill({{z}, {float(r["T_degC"])}, {float(r["S_psu"])}, {0}, {0}});
    compute();
    return st.getValue(v, 0, kMiss);
  });
}

TEST_F(SeawaterKindsTest, PotentialDensityAtTheSurfaceMatchesThePublishedDensity) {
  QEL_SHARED_DATA_OR_SKIP(path, "checkvalues/unesco1983_specific_volume_anomaly.csv");
  CheckTable table;
  ASSERT_TRUE(table.read(path)) << table.error();
  const int v = addDerived(K::PotentialDensity, {1, 2, 3}, 0.0f);
  // Density from the published anomaly and the standard density of
  // seawater of S 35 at 0 degC and 0 dbar, 1028.1063 kg/m3.
  for (size_t row = 0; row < table.rowCount(); ++row) {
    const CheckRow r(table, row);
    // Only surface rows serve, since the variable is referred to 0 dbar and would differ from the
    // in situ density deeper down.
    if (r["P_dbar"] != 0.0) continue;
    fill({{0}, {float(r["T_degC"])}, {float(r["S_psu"])}, {0}, {0}});
    compute();
    // The inverse of the standard density is a specific volume; the anomaly, given in units of
    // 1e-8, is added to it and the sum is inverted again. An anomaly of 0 gives back 1028.1063,
    // and the variable holds the excess over 1000, here 28.1063.
    const double density = 1.0 / (1.0 / 1028.1063 + r["svan_1e-8_m3_per_kg"] * 1.0e-8);
    EXPECT_NEAR(st.getValue(v, 0, kMiss), density - 1000.0, 3.0e-4) << table.rowText(row);
  }
}

TEST_F(SeawaterKindsTest, DensityReferredToTheSamplesOwnPressureIsTheInSituDensity) {
  // UNESCO 1983: S 40, T 40 degC, 10000 dbar: 1059.82037 kg/m3.
  const float z = depthOfPressure(10000.0f, 45.0f);
  // The pressure is recomputed from the depth and used as the reference, so that it agrees with
  // the sample's own pressure despite rounding in depthOfPressure(). The assertion checks that it
  // is still close to the published 10000 dbar.
  const float p = static_cast<float>(bromlet::calPress(z, 45.0f));
  ASSERT_NEAR(p, 10000.0f, 0.01f);
  fill({{z}, {40}, {40}, {0}, {0}});
  const int v = addDerived(K::PotentialDensity, {1, 2, 3}, p);
  compute();
  EXPECT_NEAR(st.getValue(v, 0, kMiss), 59.82037, 1.0e-4);
}

TEST_F(SeawaterKindsTest, SamplesOutsideTheUsualRangesAreMissing) {
  fill({{-1, 10, 15001, 10, 10, 10, kMiss}, {10, 10, 10, -5.5f, 10, 10, 10}, {35, 35, 35, 35, 100.5f, kMiss, 35},
        {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}});
  const int v = addDerived(K::SoundSpeed, {1, 2, 3});
  compute();
  const std::vector<float> got = values(v);
  // In order: negative depth, depth above 15000, temperature too low, salinity too high, salinity
  // missing, depth missing. Sample 1 alone has all three inputs in range, hence the count of 1.
  for (int i : {0, 2, 3, 4, 5, 6}) {
    EXPECT_EQ(got[i], kMiss) << i;
    EXPECT_EQ(st.getFlag(v, i), 8) << i;
  }
  EXPECT_GT(got[1], 1400.0f);
  EXPECT_EQ(st.count[v], 1);
}

TEST_F(SeawaterKindsTest, FreezingAndInSituTemperatureAndPressureKinds) {
  QEL_SHARED_DATA_OR_SKIP(path, "checkvalues/unesco1983_freezing_point.csv");
  CheckTable table;
  ASSERT_TRUE(table.read(path)) << table.error();
  const int v = addDerived(K::FreezingTemperature, {1, 2, 3});
  expectEveryRowNear(table, "tf_degC", 1.0e-3, [&](const CheckRow& r) {
    // The temperature input is not needed: a missing temperature changes nothing.
    fill({{depthOfPressure(float(r["P_dbar"]), 45.0f)}, {kMiss}, {float(r["S_psu"])}, {0}, {0}});
    compute();
    return st.getValue(v, 0, kMiss);
  });

  // In situ temperature: potential temperature 36.89073 (referred to 0 dbar)
  // of S 40 water is 40 degC at 10000 dbar (UNESCO 1983).
  writableVariables(c).varCount = writableVariables(c).storedVarCount;
  // The reference pressure of the potential temperature is taken from the input variable, not from
  // the derived one: its refValue says that 36.89073 is referred to 0 dbar.
  writableVariables(c).vars[2].refValue = 0.0f;
  const int inSitu = addDerived(K::InSituTemperature, {1, 2, 3});
  fill({{depthOfPressure(10000.0f, 45.0f)}, {36.89073f}, {40}, {0}, {0}});
  compute();
  EXPECT_NEAR(st.getValue(inSitu, 0, kMiss), 40.0, 2.0e-4);

  // Depth of a pressure: UNESCO 1983, 10000 dbar at 30 N is 9712.65 m; the
  // flag is the first variable's.
  writableVariables(c).varCount = writableVariables(c).storedVarCount;
  const int depth = addDerived(K::DepthFromPressure, {2});
  fill({{0, 1}, {10000, 15001}, {0, 0}, {0, 0}, {0, 0}}, {{4, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
  // Set after fill() and before compute(), since the depth of a pressure depends on the latitude:
  // the published depth holds for 30 N, not for 45.
  st.header.lat = 30.0f;
  compute();
  EXPECT_NEAR(st.getValue(depth, 0, kMiss), 9712.65, 0.01);
  EXPECT_EQ(st.getFlag(depth, 0), 4);
  EXPECT_EQ(st.getValue(depth, 1, 0.0f), kMiss);
  EXPECT_EQ(st.count[depth], 1);
}

TEST_F(SeawaterKindsTest, OxygenSaturationInPercent) {
  // S 35, T 10 at the surface saturates at 275.05 umol/kg (Weiss 1970).
  fill({{0, 0, 0}, {10, 10, 10}, {35, 35, 35}, {275.05f, 1001, kMiss}, {0, 0, 0}});
  const int v = addDerived(K::OxygenSaturation, {1, 2, 3, 4});
  compute();
  EXPECT_NEAR(st.getValue(v, 0, kMiss), 100.0, 0.01);
  EXPECT_EQ(st.getValue(v, 1, 0), kMiss) << "oxygen above 1000";
  EXPECT_EQ(st.getValue(v, 2, 0), kMiss);
  EXPECT_EQ(st.count[v], 1);
}

TEST_F(SeawaterKindsTest, RatioNeedsADenominatorAboveTheLimit) {
  fill({{0, 1, 2, 3}, {6, 6, 6, kMiss}, {0, 0, 0, 0}, {0, 0, 0, 0}, {3, 0, -0.5f, 2}});
  struct Case {
    // A limit of 0 or below rules out a zero denominator and nothing else, so 6 / -0.5 = -12
    // stays. A limit of 0.5 also drops -0.5, while 6 / 3 = 2 passes in every case. The fourth
    // sample is missing for want of a numerator.
    float limit;
    std::vector<float> expected;
  } cases[] = {{0.0f, {2, kMiss, -12, kMiss}}, {-4.0f, {2, kMiss, -12, kMiss}}, {0.5f, {2, kMiss, kMiss, kMiss}}};
  for (const Case& k : cases) {
    // Cuts the list back to the stored variables, so that the ratio of the previous round is
    // dropped and the new one takes its index.
    writableVariables(c).varCount = writableVariables(c).storedVarCount;
    const int v = addDerived(K::Ratio, {2, 5}, k.limit);
    compute();
    EXPECT_EQ(values(v), k.expected) << "limit " << k.limit;
  }
}

// --- neutral density --------------------------------------------------------

TEST_F(SeawaterKindsTest, NeutralDensityOfTheExampleCast) {
  QEL_SHARED_DATA_OR_SKIP(path, "checkvalues/jackett_mcdougall_1997_gamma_n_example.csv");
  CheckTable table;
  ASSERT_TRUE(table.read(path)) << table.error();
  auto tables = std::make_unique<bromlet::NeutralDensityTables>();
  ASSERT_EQ(bromlet::NDopen(tables.get(), (sourceDir() + "/data/include/gamma_n/").c_str()), 0);
  const float lat = -41.6667f;
  std::vector<std::vector<float>> columns(5);
  for (size_t row = 0; row < table.rowCount(); ++row) {
    const CheckRow r(table, row);
    columns[0].push_back(depthOfPressure(float(r["p_dbar"]), lat));
    columns[1].push_back(float(r["t_degC"]));
    columns[2].push_back(float(r["SP"]));
    columns[3].push_back(0);
    columns[4].push_back(0);
  }
  const int v = addDerived(K::NeutralDensity, {1, 2, 3});

  fill(columns);
  st.header.lon = 187.317f;
  st.header.lat = lat;
  compute();
  EXPECT_EQ(st.start[v], -1) << "absent while the tables are not loaded";

  // The collection is handed the address only; the tables still belong to this test and must be
  // alive whenever compute() runs.
  writableVariables(c).derived.neutralDensity = tables.get();
  columns[1][5] = 45.0f;  // outside the equation of state: missing
  fill(columns);
  // start[2] is where the temperature block begins in the station's common arrays, so this is the
  // flag of sample 6. It is set after fill(), which lays out the columns.
  st.flags[st.start[2] + 6] = 4;
  st.header.lon = 187.317f;
  st.header.lat = lat;
  compute();
  ASSERT_GE(st.start[v], 0);
  // One less than the number of rows: the spoiled sample 5 keeps its place in the block but is not
  // counted.
  EXPECT_EQ(st.count[v], 24);
  for (size_t row = 0; row < table.rowCount(); ++row) {
    const int i = static_cast<int>(row);
    if (i == 5) {
      EXPECT_EQ(st.getValue(v, i, 0), kMiss);
      continue;
    }
    EXPECT_NEAR(st.getValue(v, i, kMiss), table.value(row, "gamma_n_v1"), 5.0e-5) << table.rowText(row);
  }
  EXPECT_EQ(st.getFlag(v, 6), 4) << "the worst flag of depth, temperature and salinity";

  st.header.lat = 70.0f;  // beyond the reference data: the variable is absent
  fill(columns);
  st.header.lat = 70.0f;
  compute();
  // Here the whole variable is dropped, unlike the bad temperature above, which cost a single
  // sample.
  EXPECT_EQ(st.start[v], -1);
}

}  // namespace
}  // namespace qel::test
