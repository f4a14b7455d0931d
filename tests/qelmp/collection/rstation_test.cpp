// The station in memory: access, filters, coverage, trimming, sub-sampling
// and import conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/collection/import_conversions.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/subsampling.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/checkvalue_table.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Gives each test a collection of four variables and a station tied to it. Variables count from 1
// and samples from 0, so columnsOf(st, 4)[0] is variable 1.
class StationTest : public CollectionTest {
 protected:
  StationTest() {
    writableVariables(c).storedVarCount = writableVariables(c).varCount = 4;
    st.collection = &c;
  }
  // The collection is declared before the station, so it is built first and destroyed last, and
  // the station's pointer to it stays valid throughout.
  RCollection c{*host, host->currentStation()};
  RStation st;
};

TEST_F(StationTest, AccessOutsideTheStationGivesTheDefault) {
  fillStation(st, "X", "1", "B", 0, 0, {{10, 20}, {1, 2}, {kMiss, kMiss}, {3, 4}}, {{0, 0}, {1, 4}, {0, 0}, {8, 0}});
  st.collection = &c;
  // A start of -1 marks a variable as absent. It is set by hand because a column of missing values
  // alone still has a block in the buffers.
  st.start[3] = -1;
  EXPECT_EQ(st.getValue(2, 1, -7.0f), 2.0f);
  EXPECT_EQ(st.getFlag(2, 1), 4);
  // The pairs are a variable below the first, one past the fourth, a sample past the last, a
  // negative sample and the absent variable. Values fall back to the caller's default, flags to 8.
  for (auto [v, i] : {std::pair{0, 0}, {5, 0}, {2, 2}, {2, -1}, {3, 0}}) {
    EXPECT_EQ(st.getValue(v, i, -7.0f), -7.0f) << v << "," << i;
    EXPECT_EQ(st.getFlag(v, i), 8) << v << "," << i;
  }
  // A variable's block holds what getValue gives at every sample, or is null.
  ASSERT_NE(st.valueBlock(2), nullptr);
  EXPECT_EQ(st.valueBlock(2)[0], 1.0f);
  EXPECT_EQ(st.valueBlock(2)[1], 2.0f);
  for (int v : {0, 3, 5}) EXPECT_EQ(st.valueBlock(v), nullptr) << v;
  // The buffers now end just after the first sample of variable 4, so its sample 1 lies at the
  // first index outside them. The single value reads as the default, and the block is refused as a
  // whole.
  st.capacity = st.start[4] + 1;
  EXPECT_EQ(st.getValue(4, 1, -7.0f), -7.0f);
  EXPECT_EQ(st.valueBlock(4), nullptr) << "a block that runs past the buffers";
  EXPECT_EQ(RStation().capacity, 100000);
  EXPECT_EQ(RStation().values.size(), 100000u);
}

TEST_F(StationTest, QualityFilterNeverTouchesVariableOne) {
  fillStation(st, "X", "1", "B", 0, 0, {{10, 20}, {1, 2}, {5, 6}, {3, 4}}, {{8, 8}, {0, 1}, {4, 8}, {1, 0}});
  st.collection = &c;
  // An entry is blanked only when its flag is greater than the limit, so a limit of 8 lets flag 8
  // pass.
  EXPECT_EQ(st.applyQualityFilter(8, kMiss), 0);
  // The two hits are flags 4 and 8 of variable 3. The two 8s of variable 1 are neither blanked nor
  // counted.
  EXPECT_EQ(st.applyQualityFilter(1, kMiss), 2);
  EXPECT_EQ(columnsOf(st, 4)[0], (std::vector<float>{10, 20}));
  EXPECT_EQ(columnsOf(st, 4)[2], (std::vector<float>{kMiss, kMiss}));
  // The result counts flags, not newly blanked values: the two entries of variable 3 that are
  // already missing count again, next to one each in variables 2 and 4.
  EXPECT_EQ(st.applyQualityFilter(0, kMiss), 4) << "every entry flagged above the threshold";
  EXPECT_EQ(columnsOf(st, 4)[1], (std::vector<float>{1, kMiss}));
  EXPECT_EQ(columnsOf(st, 4)[3], (std::vector<float>{kMiss, 4}));
  EXPECT_EQ(st.count[2], 2) << "counts stay";
}

TEST_F(StationTest, SampleValidation) {
  SelectionCriteria s;
  s.validateVar = 2;
  s.validateMin = 1.5f;
  s.validateMax = 3.0f;
  fillStation(st, "X", "1", "B", 0, 0, {{10, 20, 30}, {1, 2, 3}, {5, 6, 7}, {8, 9, kMiss}});
  st.collection = &c;
  st.applySampleValidation(s, kMiss);
  EXPECT_EQ(columnsOf(st, 4)[0], (std::vector<float>{10, 20, 30}));
  // Sample 0 fails because 1 lies below 1.5, and it is blanked in variable 2 and those after it,
  // while variable 1 keeps its 10. The upper limit belongs to the range, so the sample at 3.0
  // stays.
  EXPECT_EQ(columnsOf(st, 4)[1], (std::vector<float>{kMiss, 2, 3}));
  EXPECT_EQ(columnsOf(st, 4)[2], (std::vector<float>{kMiss, 6, 7}));

  fillStation(st, "X", "1", "B", 0, 0, {{10, 20, 30}, {1, 2, 3}, {5, 6, 7}, {8, 9, 1}});
  st.start[3] = -1;
  s.validateVar = 3;  // absent: every sample fails
  st.applySampleValidation(s, kMiss);
  EXPECT_EQ(columnsOf(st, 4)[0], (std::vector<float>{10, 20, 30}));
  EXPECT_EQ(columnsOf(st, 4)[3], (std::vector<float>{kMiss, kMiss, kMiss}));
}

TEST_F(StationTest, GoodCoverage) {
  struct Case {
    const char* what;
    std::vector<float> z, x;
    float bottom;
    int ends;
    int expected;
  } cases[] = {
      {"6 samples, 3 values", {10, 20, 30, 40, 50, 60}, {1, kMiss, 1, kMiss, 1, kMiss}, 100, 0, 0},
      {"exactly 60 percent", {10, 20, 30, 40, 50}, {1, 1, 1, kMiss, kMiss}, 100, 0, 0},
      {"80 percent", {10, 20, 30, 40, 50}, {1, 1, 1, 1, kMiss}, 100, 0, 1},
      {"ends: 150 m to the bottom at 2000 m", {10, 50, 100, 150}, {1, 1, 1, 1}, 2000, 1, 0},
      {"no ends", {10, 50, 100, 150}, {1, 1, 1, 1}, 2000, 0, 1},
      {"ends, shallow bottom", {10, 50, 100, 150}, {1, 1, 1, 1}, 300, 1, 1},
      {"too few levels", {10, 20, 30}, {1, 1, 1}, 30, 0, 0},
      {"gap of 700 m", {0, 200, 500, 1000, 1700}, {1, 1, 1, 1, 1}, 0, 0, 0},
      {"gaps just below", {0, 200, 500, 1000, 1690}, {1, 1, 1, 1, 1}, 0, 0, 1},
      {"first gap too wide", {0, 250, 500, 700}, {1, 1, 1, 1}, 0, 0, 0},
      {"no samples", {}, {}, 100, 1, 0},
  };
  for (const Case& k : cases) {
    fillStation(st, "X", "1", "B", 0, 0, {k.z, k.x});
    st.collection = &c;
    st.header.bottomDepth = k.bottom;
    // With the start at 0, variable 2 counts as present, so the expected 0 comes from having no
    // samples and not from an absent variable.
    if (k.z.empty()) st.start[2] = 0;
    // The widest gap allowed grows with depth: 250 m is too much at the surface, while 500 m
    // between 500 and 1000 m passes. Below 1000 m, 690 m passes and 700 m fails. The distance from
    // the last level to the bottom matters only when ends is set.
    EXPECT_EQ(st.hasGoodCoverage(1, 2, kMiss, k.ends), k.expected) << k.what;
    // A station without a collection must reach the same verdicts, so the built-in rule has to
    // agree with a collection's default one.
    st.collection = nullptr;
    EXPECT_EQ(st.hasGoodCoverage(1, 2, kMiss, k.ends), k.expected) << k.what << ", a station of no collection";
  }
  fillStation(st, "X", "1", "B", 0, 0, {{10, 20, 30, 40}, {1, 1, 1, 1}});
  st.collection = &c;
  EXPECT_EQ(st.hasGoodCoverage(1, 3, kMiss, 0), 0) << "absent variable";
}

TEST_F(StationTest, GoodCoverageFollowsTheCollectionsRule) {
  fillStation(st, "X", "1", "B", 0, 0, {{10, 20, 30}, {1, 1, 1}});
  st.collection = &c;
  EXPECT_EQ(st.hasGoodCoverage(1, 2, kMiss, 0), 0) << "three levels, four wanted";
  c.coverage.minCoverageLevels = 3;
  EXPECT_EQ(st.hasGoodCoverage(1, 2, kMiss, 0), 1);
  fillStation(st, "X", "1", "B", 0, 0, {{0, 100, 200, 300}, {1, 1, 1, 1}});
  st.collection = &c;
  EXPECT_EQ(st.hasGoodCoverage(1, 2, kMiss, 0), 1);
  // The levels lie exactly 100 m apart, and a gap must be smaller than the limit to pass, so the
  // verdict flips from 1 to 0.
  c.coverage.gapMax = 100.0f;
  EXPECT_EQ(st.hasGoodCoverage(1, 2, kMiss, 0), 0) << "gaps as wide as the widest gap allowed";
}

TEST_F(StationTest, KeepSamplesInRange) {
  SelectionCriteria s;
  s.validateVar = 1;
  s.validateMin = 15;
  s.validateMax = 35;
  fillStation(st, "X", "1", "B", 0, 0, {{10, 20, 30, 40}, {1, 2, 3, 4}, {kMiss, kMiss, 7, 8}, {kMiss, 6, kMiss, 9}},
              {{0, 1, 4, 8}, {0, 1, 4, 8}, {0, 0, 1, 0}, {0, 4, 0, 0}});
  st.collection = &c;
  // Only 20 and 30 lie within 15 to 35, so samples 1 and 2 move up to places 0 and 1 in each
  // variable.
  EXPECT_EQ(st.keepSamplesInRange(s), 2);
  EXPECT_EQ(columnsOf(st, 4)[0], (std::vector<float>{20, 30}));
  EXPECT_EQ(columnsOf(st, 4)[2], (std::vector<float>{kMiss, 7}));
  EXPECT_EQ(columnsOf(st, 4)[3], (std::vector<float>{6, kMiss}));
  // The count covers values that are not missing, here only the 7 out of two kept samples.
  EXPECT_EQ(st.count[3], 1);
  // Flags have to move together with their values: the flag 1 of old sample 1 now belongs to
  // sample 0.
  EXPECT_EQ(st.getFlag(1, 0), 1);
  EXPECT_EQ(st.getFlag(3, 1), 1);
  EXPECT_EQ(st.getFlag(4, 0), 4);
  // Missing entries are included: four variables times two samples.
  EXPECT_EQ(st.header.valueCount, 8);

  // Every sample passes: the starts stay, the counts are recounted.
  fillStation(st, "X", "1", "B", 0, 0, {{10, 20}, {1, 2}, {kMiss, kMiss}, {3, 4}});
  st.collection = &c;
  // A wrong count is planted to show that it is recounted even when no sample is removed. Variable
  // 3 then has a count of 0 but keeps its block.
  st.count[3] = 5;
  s.validateMin = 0;
  EXPECT_EQ(st.keepSamplesInRange(s), 2);
  EXPECT_EQ(st.start[3], 4);
  EXPECT_EQ(st.count[3], 0);
  EXPECT_EQ(st.header.valueCount, 8);

  // A variable with only missing values at the kept samples drops out.
  s.validateMin = 15;
  fillStation(st, "X", "1", "B", 0, 0, {{10, 20}, {1, 2}, {7, kMiss}, {3, 4}});
  st.collection = &c;
  EXPECT_EQ(st.keepSamplesInRange(s), 1);
  EXPECT_EQ(st.start[3], -1);
  // With one sample left and variable 3 gone, the blocks close up: variable 1 at 0, variable 2 at
  // 1 and variable 4 at 2.
  EXPECT_EQ(st.start[4], 2);

  // An absent range variable empties the station.
  s.validateVar = 3;
  st.start[3] = -1;
  EXPECT_EQ(st.keepSamplesInRange(s), 0);
  EXPECT_EQ(st.count[1], 0);
  EXPECT_EQ(st.header.valueCount, 0);
  // The collection has four variables, so 9 names none of them. The result is the present sample
  // count, which is 0 because the call before emptied the station.
  s.validateVar = 9;
  EXPECT_EQ(st.keepSamplesInRange(s), 0) << "out of range: unchanged";
}

TEST_F(StationTest, SubsamplingKeepsTheChosenLevels) {
  // The temporary vector lives until the end of the full expression, so its pointer is valid
  // during the call.
  EXPECT_EQ(subsampleLevels({1, 1, 0.0f, 10.0f}, std::vector<float>{5}.data(), 1), (std::vector<int>{0}));
  EXPECT_TRUE(subsampleLevels({1, 1, 0.0f, 10.0f}, nullptr, 0).empty());
  std::vector<float> z, t;
  for (int i = 0; i <= 40; ++i) {
    z.push_back(static_cast<float>(i));
    // Each value is its depth plus 100, so the kept values tell which samples were chosen.
    t.push_back(100.0f + i);
  }
  fillStation(st, "X", "1", "B", 0, 0, {z, t, std::vector<float>(41, kMiss), t});
  st.start[3] = -1;
  SubsamplingSettings off{0, 1, 0.0f, 10.0f};
  st.subsample(&c.variables(), off);
  EXPECT_EQ(st.count[1], 41);
  SubsamplingSettings on{1, 1, 0.0f, 10.0f};
  st.subsample(&c.variables(), on);
  // From a kept level, the next one is the first more than 10 away: 0, 11, 22, 33. The last level,
  // 40, is kept although it lies only 7 below 33.
  EXPECT_EQ(columnsOf(st, 4)[0], (std::vector<float>{0, 11, 22, 33, 40}));
  EXPECT_EQ(columnsOf(st, 4)[3], (std::vector<float>{100, 111, 122, 133, 140}));
  EXPECT_EQ(st.start[3], -1);
  // Five levels times the three variables present; the absent one adds nothing.
  EXPECT_EQ(st.header.valueCount, 15);
}

TEST_F(StationTest, LinearConversionsKeepMissingValues) {
  ImportConversions conv;
  // An association gives the index into factor and offset to use for a variable. Entry 0 is only a
  // filler, and variable 3, which has no association, keeps its values.
  conv.association[2] = 1;
  conv.association[4] = 2;
  conv.factor = {0, 2.0f, 0.5f};
  conv.offset = {0, 1.0f, -1.0f};
  fillStation(st, "X", "1", "B", 0, 0, {{10, 20}, {1, kMiss}, {5, 6}, {kMiss, 8}});
  st.applyImportConversions(&c.variables(), conv);
  // The factor applies before the offset: 1 * 2 + 1 = 3 here, and 8 * 0.5 - 1 = 3 for variable 4.
  EXPECT_EQ(columnsOf(st, 4)[1], (std::vector<float>{3, kMiss}));
  EXPECT_EQ(columnsOf(st, 4)[2], (std::vector<float>{5, 6}));
  EXPECT_EQ(columnsOf(st, 4)[3], (std::vector<float>{kMiss, 3}));
}

TEST_F(StationTest, PressureBecomesDepthAsPublished) {
  QEL_SHARED_DATA_OR_SKIP(table, "checkvalues/unesco1983_depth.csv");
  ImportConversions conv;
  conv.association[1] = 1;
  // Here the factor carries a conversion code instead of a multiplier, with the missing value as
  // its offset.
  conv.factor = {0, static_cast<float>(kConvertPressureToDepth)};
  conv.offset = {0, kMiss};
  for (const auto& row : qel::test::checkTableRows(table)) {  // lat, P, depth
    // The relation depends on latitude, so each row sets the station's own. The second sample is
    // missing and must come through untouched.
    fillStation(st, "X", "1", "B", 0, static_cast<float>(row[0]), {{static_cast<float>(row[1]), kMiss}});
    st.applyImportConversions(&c.variables(), conv);
    EXPECT_NEAR(st.values[0], row[2], 0.01) << "lat " << row[0] << " P " << row[1];
    EXPECT_EQ(st.values[1], kMiss);
  }
  // Depth to pressure: the program's own quadratic relation, 1009.55 dbar at 1000 m and 30 degrees.
  conv.factor[1] = static_cast<float>(kConvertDepthToPressure);
  fillStation(st, "X", "1", "B", 0, 30.0f, {{1000.0f}});
  st.applyImportConversions(&c.variables(), conv);
  EXPECT_NEAR(st.values[0], 1009.55, 0.01);
}

TEST_F(StationTest, PotentialTemperatureBecomesInSituTemperature) {
  QEL_SHARED_DATA_OR_SKIP(table, "checkvalues/unesco1983_potential_temperature.csv");
  ImportConversions conv;
  conv.association[3] = 1;
  conv.factor = {0, static_cast<float>(kConvertPotentialToInSitu)};
  conv.offset = {0, kMiss};
  std::vector<std::string> asked;
  // Stands in for the question to the user: it records what was asked, then answers with variable
  // 1 for the depth and 2 for the other variable needed, the salinity in this station.
  conv.identify = [&](const std::string& caption, const std::string& label, int& variable) {
    asked.push_back(caption + "|" + label);
    variable = label == "Depth [m]" ? 1 : 2;
    return true;
  };
  const float lat = 30.0f;
  const double s = std::sin(lat * 0.017453292), cc = 1.0 - (0.00525 * s * s + 0.00592);
  for (const auto& row : qel::test::checkTableRows(table)) {  // S, T, P, theta at 0 dbar
    // At 0 dbar potential and in situ temperature are the same, so such a row would test nothing.
    if (row[2] == 0) continue;
    // The depth whose pressure is P under the program's pressure-depth relation.
    const double q = cc - row[2] / 226244.3;
    // Solves p = 226244.3 * (cc - sqrt(cc * cc - 0.00000884 * z)) for the depth z. At 30 degrees,
    // cc is 0.9927675, and a depth of 1000 m gives the 1009.55 dbar checked in the test before.
    const float depth = static_cast<float>((cc * cc - q * q) / 0.00000884);
    fillStation(st, "X", "1", "B", 0, lat, {{depth}, {static_cast<float>(row[0])}, {static_cast<float>(row[3])}});
    st.applyImportConversions(&c.variables(), conv);
    EXPECT_NEAR(st.values[2], row[1], 0.002) << "S " << row[0] << " T " << row[1] << " P " << row[2];
  }
  // The answers are remembered in conv, which is why it is created outside the loop. A new one for
  // each row would ask both questions again.
  EXPECT_EQ(asked.size(), 2u) << "the variables are looked up once per import run";
  EXPECT_EQ(asked[0], "Pot. Temp [\xB0" "C] -> Temp [\xB0" "C]|Depth [m]");
}

TEST_F(StationTest, CancelledIdentificationBlanksWithoutAskingAgain) {
  ImportConversions conv;
  conv.association[2] = 1;
  conv.factor = {0, static_cast<float>(kConvertPotentialToInSitu)};
  conv.offset = {0, kMiss};
  int questions = 0;
  conv.identify = [&](const std::string&, const std::string&, int&) {
    ++questions;
    return false;
  };
  for (int station = 0; station < 3; ++station) {
    fillStation(st, "X", "1", "B", 0, 0, {{10, 20}, {4, 5}});
    st.applyImportConversions(&c.variables(), conv);
    EXPECT_EQ(columnsOf(st, 2)[1], (std::vector<float>{kMiss, kMiss}));
  }
  // The first refusal ends the matter: the second variable is not asked for, and the later
  // stations are blanked from the remembered answer.
  EXPECT_EQ(questions, 1);
}

}  // namespace
}  // namespace qel::test
