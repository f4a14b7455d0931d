// Data retrieval: the weighted estimate with its one-sided rejection, the
// search box and its weights, and whole runs over a retrieval file.
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/export/data_retrieval.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/textfile.h"
#include "tests/qelmp/collection/collection_fixture.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Gives each value weight 1, so the weighted estimate of these samples is their plain mean.
// Position fields are left as the type sets them, and a test that needs them fills them in
// afterwards.
std::vector<RetrievalSample> equalWeights(const std::vector<float>& values) {
  std::vector<RetrievalSample> samples;
  for (float v : values) {
    RetrievalSample s;
    s.value = v;
    s.weight = 1.0f;
    samples.push_back(s);
  }
  return samples;
}

// In each row used and rejected add up to the number of values.
struct EstimateCase {
  const char* name;
  std::vector<float> values;
  float estimate;
  float stdDev;
  int used;
  int rejected;
};

// With 19 zeros and 100 the mean is 5 and the deviation sqrt(9500 / 19) = 22.36, so 100 lies above
// 5 + 3 x 22.36 = 72.1 and is rejected. The remaining zeros have no spread, for which 100000 is
// expected, as for a single value. With -100 the distance from the mean is just as large, but on
// the low side, so all 20 values stay and the mean is -5.
TEST(RetrievalEstimate, RejectsOnlyHighOutliersUntilNoneIsLeft) {
  std::vector<float> nineteenZeros(19, 0.0f);
  std::vector<float> high = nineteenZeros, low = nineteenZeros;
  high.push_back(100.0f);
  low.push_back(-100.0f);
  const EstimateCase cases[] = {
      {"single value", {7.0f}, 7.0f, 100000.0f, 1, 0},
      {"close values", {10, 10, 10, 10, 11}, 10.2f, std::sqrt(0.2f), 5, 0},
      {"one high value", high, 0.0f, 100000.0f, 19, 1},
      {"one low value", low, -5.0f, std::sqrt(500.0f), 20, 0},
      {"nothing", {}, 0.0f, 0.0f, 0, 0},
  };
  for (const EstimateCase& c : cases) {
    SCOPED_TRACE(c.name);
    RetrievalPoint t;
    std::vector<RetrievalSample> samples = equalWeights(c.values);
    EXPECT_EQ(estimateRetrievalPoint(t, samples, 3.0f), c.used);
    EXPECT_NEAR(t.estimate, c.estimate, 1e-4);
    // The tolerance grows with the expected deviation, since a fixed 0.001 would be too strict for
    // 100000 in float. Below 1 it stays at 0.001.
    EXPECT_NEAR(t.stdDev, c.stdDev, 1e-3 * std::max(1.0f, c.stdDev));
    EXPECT_EQ(t.used, c.used);
    EXPECT_EQ(t.rejected, c.rejected);
  }
}

// Weights 1 and 3 give (1 + 3 x 3) / 4 = 2.5 for the value, and the position means follow the same
// rule: (10 + 60) / 4 = 17.5. The deviation ignores the weights: around the plain mean 2 it is
// sqrt((1 + 1) / 1).
TEST(RetrievalEstimate, MeansAreWeighted) {
  std::vector<RetrievalSample> samples = equalWeights({1.0f, 3.0f});
  samples[0].lon = 10.0f;
  samples[1].lon = 20.0f;
  samples[0].primary = 100.0f;
  samples[1].primary = 200.0f;
  samples[1].weight = 3.0f;
  RetrievalPoint t;
  estimateRetrievalPoint(t, samples, 3.0f);
  EXPECT_FLOAT_EQ(t.estimate, 2.5f);
  EXPECT_FLOAT_EQ(t.meanLon, 17.5f);
  EXPECT_FLOAT_EQ(t.meanPrimary, 175.0f);
  EXPECT_NEAR(t.stdDev, std::sqrt(2.0f), 1e-5) << "the deviation is of the plain values";
}

// The folder name holds a dot too. Cutting at the last dot of the whole path would turn the second
// case into /data/run.out.
TEST(RetrievalFiles, OutputLiesBesideTheInput) {
  EXPECT_EQ(retrievalOutputPath("/data/run.1/targets.rtv"), "/data/run.1/targets.out");
  EXPECT_EQ(retrievalOutputPath("/data/run.1/targets"), "/data/run.1/targets.out");
}

// Stations around the target 7.5 E 34.2 N, primary values (depth) 50..150:
// station 1 at the target, 2 on the eastern edge, 3 just beyond it, 4 at the
// south-western corner, 5 inside without the variable, 6 far away.
class DataRetrievalTest : public CollectionTest {
 protected:
  DataRetrievalTest() {
    // The temperature label is split after \xB0 because a hex escape takes in every hex digit that
    // follows, and C is one.
    create(c, "r",
           {"Depth [m]",
            "Temperature [\xB0"
            "C]",
            "Oxygen [ml/l]"});
    RStation st;
    const auto add = [&](const char* label, float lon, float lat, std::vector<std::vector<float>> columns) {
      fillStation(st, "RT", label, "B", lon, lat, columns);
      // February 3 gives the 33 in the expected listing lines: 31 + 3 - 1, with January 1 counted
      // as 0.
      st.header.month = 2;
      st.header.day = 3;
      EXPECT_EQ(c.writeStation(0, &st, 0), 0);
    };
    // For a target at 100 with half-width 50, the samples at 50 and 150 lie exactly on the edge
    // and the one at 151 just outside.
    add("1", 7.5f, 34.2f, {{50, 100, 150, 151}, {9, 9, 9, 9}, {1, 2, 3, 4}});
    add("2", 9.5f, 34.2f, {{100}, {9}, {5}});
    // The oxygen value 50 is far from the others, so letting this station in would shift the
    // estimate clearly.
    add("3", 9.6f, 34.2f, {{100}, {9}, {50}});
    add("4", 5.5f, 32.2f, {{150}, {9}, {6}});
    // Oxygen is missing here but temperature is not, so the station counts for variable 2 and not
    // for variable 3.
    add("5", 7.5f, 34.2f, {{100}, {9}, {kMiss}});
    add("6", 355.0f, 0.0f, {{100}, {9}, {7}});
    EXPECT_TRUE(c.openStationLists());
    for (int n = 1; n <= 6; ++n) {
      StationListEntry e;
      e.station = n;
      EXPECT_TRUE(c.appendValidStation(e));
    }
    c.resetSelectionCriteria(c.selection.criteria);
    c.selection.criteria.qualityLimit = 8;
  }
  // The h arguments are half-widths: the box runs from lon - hx to lon + hx, and likewise for the
  // other two axes. Variables are numbered from 1, so 3 is oxygen.
  RetrievalPoint target(float lon, float lat, float z, float hx, float hy, float hz, int v) {
    RetrievalPoint t;
    t.lon = lon, t.lat = lat, t.primary = z, t.halfLon = hx, t.halfLat = hy, t.halfPrimary = hz, t.variable = v;
    return t;
  }
  // The listing of the candidates for target k. A direct call passes k as its last argument, while
  // a whole run numbers its complete lines from 1.
  std::string listing(int k) const { return host->temporaryDirectory() + "QELrtv" + std::to_string(k) + ".dat"; }

  RCollection c{*host, host->currentStation()};
  RStation work;
};

// The candidates and their weights: exp(-(a^2 + b^2)) x exp(-c^2), with the
// box edges inside (weight factor exp(-1) per axis, exp(-3) in a corner).
TEST_F(DataRetrievalTest, CandidatesAreWeightedByTheirPlaceInTheBox) {
  RetrievalPoint t = target(7.5f, 34.2f, 100.0f, 2.0f, 2.0f, 50.0f, 3);
  const int used = retrievePointValue(c, work, readRetrievalStations(c), t, 3.0f, 1);
  EXPECT_EQ(used, 5);
  const double e1 = std::exp(-1.0), e3 = std::exp(-3.0);
  const double weights[5] = {e1, 1.0, e1, e1, e3};  // station 1 at 50, 100, 150; station 2; station 4
  const double values[5] = {1, 2, 3, 5, 6};
  double w = 0, wv = 0, s1 = 0, s2 = 0;
  for (int k = 0; k < 5; ++k) {
    w += weights[k];
    wv += weights[k] * values[k];
    s1 += values[k];
    s2 += values[k] * values[k];
  }
  EXPECT_NEAR(t.estimate, wv / w, 1e-5);
  // The plain sums are 17 and 75, so the deviation is sqrt((75 - 289 / 5) / 4), about 2.07. The
  // weights enter the estimate only.
  EXPECT_NEAR(t.stdDev, std::sqrt((s2 - s1 * s1 / 5) / 4), 1e-5);
  EXPECT_EQ(t.rejected, 0);
  const std::vector<std::string> lines = platform::readTextLines(listing(1));
  ASSERT_EQ(lines.size(), 5u);
  // Lines follow the valid-station list and then the samples: the first three belong to station 1,
  // the fourth to station 2 and the fifth to station 4.
  EXPECT_EQ(lines[0], "1\t7.5\t34.2\t50\t33\t1\t" + platform::cformat("%g", static_cast<float>(e1)) + "\t1");
  EXPECT_EQ(lines[4], "5\t5.5\t32.2\t150\t33\t6\t" + platform::cformat("%g", static_cast<float>(e3)) + "\t1");
}

TEST_F(DataRetrievalTest, NegativeTargetLongitudesCompareStationsWestOfGreenwich) {
  RetrievalPoint west = target(-5.0f, 0.0f, 100.0f, 10.0f, 1.0f, 10.0f, 3);
  retrievePointValue(c, work, readRetrievalStations(c), west, 3.0f, 1);
  EXPECT_EQ(west.used, 1);
  EXPECT_FLOAT_EQ(west.estimate, 7.0f);
  EXPECT_FLOAT_EQ(west.meanLon, -5.0f) << "355 compared as -5";
  // This box covers 0 to 20 E, 20 to 40 N and primary 90 to 110. Station 4 drops out with its
  // sample at 150, and station 5 has no oxygen.
  RetrievalPoint east = target(10.0f, 30.0f, 100.0f, 10.0f, 10.0f, 10.0f, 3);
  retrievePointValue(c, work, readRetrievalStations(c), east, 3.0f, 2);
  EXPECT_EQ(east.used, 3) << "stations 1 (at 100), 2 and 3; none at 355";
}

// A whole run: complete lines give a result each, in order, the last one
// without a line end too; incomplete lines are skipped without a number; a
// target without candidates writes zeros.
TEST_F(DataRetrievalTest, RunWritesOneLinePerCompleteTarget) {
  const std::string rtv = dir.path() + "/targets.rtv";
  // Three of the five lines hold all seven numbers, so listing 3 belongs to the fifth line of the
  // file.
  writeFile(rtv, "7.5 34.2 100 2 2 50 3\n1 2 3\n\n100 -60 10 1 1 1 2\n7.5 34.2 100 2 2 50 2");
  EXPECT_EQ(retrieveData(c, rtv, &work), 3);
  const std::vector<std::string> out = platform::readTextLines(dir.path() + "/targets.out");
  ASSERT_EQ(out.size(), 3u);
  std::istringstream first(out[0]);
  float lon, lat, meanLon, meanLat, estimate, sd;
  // Reading the primary values as int also checks that they are written whole. A fraction would be
  // left for the next field, and plusMinus would no longer read "+-".
  int z, v, meanZ, used, rejected;
  std::string plusMinus;
  first >> lon >> lat >> z >> v >> meanLon >> meanLat >> meanZ >> estimate >> plusMinus >> sd >> used >> rejected;
  EXPECT_FLOAT_EQ(lon, 7.5f);
  EXPECT_FLOAT_EQ(lat, 34.2f);
  EXPECT_EQ(z, 100);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(plusMinus, "+-");
  EXPECT_EQ(used, 5);
  EXPECT_EQ(rejected, 0);
  EXPECT_EQ(out[1], "100\t-60\t10\t2\t0\t0\t0\t0\t+-\t0\t0\t0");
  // The first 15 characters are the target's own four fields with their tabs. The computed part is
  // left out of the comparison.
  EXPECT_EQ(out[2].substr(0, 15), "7.5\t34.2\t100\t2\t");
  EXPECT_EQ(platform::readTextLines(listing(1)).size(), 5u);
  EXPECT_TRUE(fs::exists(listing(2)));
  EXPECT_EQ(platform::readTextLines(listing(2)).size(), 0u);
  // Three samples of station 1 lie in the box, plus one each from stations 2, 4 and 5.
  EXPECT_EQ(platform::readTextLines(listing(3)).size(), 6u) << "station 5 holds temperature";
  EXPECT_FALSE(host->progressRunning);
}

TEST_F(DataRetrievalTest, EscapeStopsBeforeTheNextLine) {
  const std::string rtv = dir.path() + "/targets.rtv";
  writeFile(rtv, "7.5 34.2 100 2 2 50 3\n7.5 34.2 100 2 2 50 2\n7.5 34.2 100 2 2 50 1\n");
  // The flag is raised at the second event call. One result shows that the first target was
  // finished and its line kept, while the other two were not started.
  host->onEvents = [this](int calls) {
    if (calls == 2) host->runStatus().setAbortFlag(true);
  };
  EXPECT_EQ(retrieveData(c, rtv, &work), 1);
  EXPECT_EQ(platform::readTextLines(dir.path() + "/targets.out").size(), 1u);
}

TEST_F(DataRetrievalTest, AMissingFileDoesNothing) {
  EXPECT_EQ(retrieveData(c, dir.path() + "/none.rtv", &work), 0);
  // No output may appear for an input that cannot be read, so the output must not be created
  // first.
  EXPECT_FALSE(fs::exists(dir.path() + "/none.out"));
  EXPECT_TRUE(host->progressMessages.empty());
}

}  // namespace
}  // namespace qel::test
