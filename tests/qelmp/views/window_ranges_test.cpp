// Variable ranges over the stations in view and the axis ranges of windows.
#include "bromlet/constants.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/window_ranges.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "tests/qelmp/views/window_data_fixture.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Checks how variable ranges are found from station data and how window axes take those ranges
// over. The range tests open stations built in memory, call find() and read rangeMin and rangeMax
// back from the collection's variables. The axis tests, in a fixture derived from this one, mostly
// write such ranges by hand instead, then run the ranging functions on a window and compare its
// stored limits. Windows that changed are looked up in a RedrawRequest passed along with each of
// those calls.
class WindowRangesTest : public WindowDataTest {
 protected:
  // Runs the search over the fixture's collection. The limit is a distance from the mean in
  // standard deviations, beyond which a value is left out. The view mode is no argument but
  // travels in host.runStatus(), so a test has to set it before calling this.
  void find(float limit) {
    findVariableRanges(collection, host.currentStation(), host.runStatus(), viewModel().isoSurfaces, work, limit);
  }
  RStation work;
};

// Stations 1..n with depths 10, 20, ... and the temperatures given.
std::vector<StationData> temperatureStation(const std::vector<float>& temperatures) {
  // The samples all go into one station. Sample i lies at depth 10 * (i + 1), so {3, 3, 3} gives
  // the depths 10, 20 and 30, and a test can tell the depth range from the number of temperatures.
  StationData s;
  for (size_t i = 0; i < temperatures.size(); ++i) {
    s.depth.push_back(10.0f * static_cast<float>(i + 1));
    s.temperature.push_back(temperatures[i]);
  }
  return {s};
}

// Three equal temperatures have no spread, which would leave an axis of zero length, so 3 becomes
// 2.5 to 3.5. The depths 10 to 30 differ and keep their plain extremes, which shows that the
// widening is decided for each variable on its own.
TEST_F(WindowRangesTest, EqualValuesGiveTheirValueWithHalfAUnitEachSide) {
  openStations(temperatureStation({3.0f, 3.0f, 3.0f}));
  host.runStatus().setViewMode(kViewScatter);
  find(12.5f);
  EXPECT_FLOAT_EQ(collection.variables().vars[2].rangeMin, 2.5f);
  EXPECT_FLOAT_EQ(collection.variables().vars[2].rangeMax, 3.5f);
  EXPECT_FLOAT_EQ(collection.variables().vars[1].rangeMin, 10.0f);
  EXPECT_FLOAT_EQ(collection.variables().vars[1].rangeMax, 30.0f);
  EXPECT_EQ(host.progressMessages.back(), "Determining min/max Ranges ...     ESC aborts");
}

// Stations holding different sets of the four variables, one value missing:
// every variable's range comes from its own values alone, whichever others
// the station holds beside it.
TEST_F(WindowRangesTest, EachVariableTakesTheRangeOfItsOwnValues) {
  StationData all;
  all.depth = {10.0f, 20.0f, 30.0f};
  all.temperature = {5.0f, 6.0f, 7.0f};
  all.salinity = {34.0f, 35.0f, 36.0f};
  all.oxygen = {200.0f, 250.0f, 300.0f};
  StationData noOxygen;
  noOxygen.depth = {15.0f, 900.0f};
  // The missing value stands at the deeper sample. The temperature maximum must stay 7, from the
  // first station, while the depth 900 of the same sample still counts.
  noOxygen.temperature = {2.0f, bromlet::xmiss};
  noOxygen.salinity = {33.5f, 34.8f};
  StationData salinityOnly;
  salinityOnly.depth = {40.0f};
  salinityOnly.salinity = {36.5f};
  openStations({all, noOxygen, salinityOnly});
  host.runStatus().setViewMode(kViewScatter);
  // Nothing here can be an outlier: among six depths no value lies further than 5 / sqrt(6), about
  // 2.04, sample standard deviations from the mean. So 900 stays the depth maximum.
  find(100.0f);
  // Each row names a variable by its index in vars: 1 is the depth, 2 the temperature, 3 the
  // salinity and 4 the oxygen. The salinity range joins two stations, with its minimum 33.5 from
  // the second and its maximum 36.5 from the third.
  const struct {
    int var;
    float min, max;
  } expected[] = {{1, 10.0f, 900.0f}, {2, 2.0f, 7.0f}, {3, 33.5f, 36.5f}, {4, 200.0f, 300.0f}};
  for (const auto& e : expected) {
    EXPECT_FLOAT_EQ(collection.variables().vars[static_cast<size_t>(e.var)].rangeMin, e.min) << "variable " << e.var;
    EXPECT_FLOAT_EQ(collection.variables().vars[static_cast<size_t>(e.var)].rangeMax, e.max) << "variable " << e.var;
  }
}

// An outlier between 12.5 and 100 standard deviations (mean and deviation
// over all values) is left out with 12.5 and kept with 100.
TEST_F(WindowRangesTest, OutlierLimitInStandardDeviations) {
  std::vector<float> t;
  for (int i = 0; i < 200; ++i) {
    t.push_back(-1.0f);
    t.push_back(1.0f);
  }
  // The 400 values of -1 and 1 keep the deviation small although the outlier itself is part of it.
  // With far fewer values, 25 would raise the deviation so much that it could not lie 12.5
  // deviations out.
  t.push_back(25.0f);
  double sum = 0, squares = 0;
  for (float v : t) {
    sum += v;
    squares += v * v;
  }
  const double n = static_cast<double>(t.size());
  // The sample deviation comes from the running sums: sum is 25 and squares is 1025 for 401
  // values, so the variance is (1025 - 625 / 401) / 400, about 2.56, and z is about 15.6.
  const double z = (25.0 - sum / n) / std::sqrt((squares - sum * sum / n) / (n - 1));
  // These two checks guard the premise. If the data were changed so that z left the interval from
  // 12.5 to 100, the two searches below would no longer tell the limits apart.
  ASSERT_GT(z, 12.5);
  ASSERT_LT(z, 100.0);
  openStations(temperatureStation(t));
  host.runStatus().setViewMode(kViewScatter);
  find(12.5f);
  EXPECT_FLOAT_EQ(collection.variables().vars[2].rangeMax, 1.0f);
  EXPECT_FLOAT_EQ(collection.variables().vars[2].rangeMin, -1.0f);
  // The depths beside it have no outlier: their extremes stand.
  EXPECT_FLOAT_EQ(collection.variables().vars[1].rangeMin, 10.0f);
  // The station has 401 samples, so the deepest one lies at 4010.
  EXPECT_FLOAT_EQ(collection.variables().vars[1].rangeMax, 4010.0f);
  // The second search starts from the data again and not from the narrowed range, so the 25
  // dropped before comes back as the maximum.
  find(100.0f);
  EXPECT_FLOAT_EQ(collection.variables().vars[2].rangeMax, 25.0f);
  EXPECT_FLOAT_EQ(collection.variables().vars[2].rangeMin, -1.0f);
}

// The two ends widen one after the other: a tenth of 10 below gives -1, then a tenth of the new
// width 11 above gives 11.1. The width grows from 10 to 12.1, which is the 21 percent.
TEST_F(WindowRangesTest, PatchesRangesWidenByTwentyOnePercent) {
  openStations(temperatureStation({0.0f, 10.0f}));
  host.runStatus().setViewMode(kViewScatter);
  writableVariables(collection).vars[2].kind = static_cast<int>(DerivedKind::Patches);
  find(12.5f);
  EXPECT_FLOAT_EQ(collection.variables().vars[2].rangeMin, -1.0f);
  EXPECT_FLOAT_EQ(collection.variables().vars[2].rangeMax, 11.1f);
}

TEST_F(WindowRangesTest, EscapeChangesNoRangeAndRestoresTheLoadFlags) {
  openStations(temperatureStation({1.0f, 2.0f}));
  host.runStatus().setViewMode(kViewScatter);
  // The range 7 to 8 lies outside the data 1 to 2, so a range written in spite of the abort would
  // show.
  writableVariables(collection).vars[2].rangeMin = 7.0f;
  writableVariables(collection).vars[2].rangeMax = 8.0f;
  // A flag cleared beforehand must still be cleared afterwards, whatever the search did to the
  // load flags while it ran.
  writableVariables(collection).loadFlags[3] = 0;
  // The abort is raised from the host's event callback, that is, while the search is running, as a
  // key press would be.
  host.onEvents = [&](int) { host.runStatus().setAbortFlag(true); };
  find(12.5f);
  EXPECT_FLOAT_EQ(collection.variables().vars[2].rangeMin, 7.0f);
  EXPECT_FLOAT_EQ(collection.variables().vars[2].rangeMax, 8.0f);
  EXPECT_EQ(collection.variables().loadFlags[3], 0);
  EXPECT_FALSE(host.progressRunning);
}

TEST_F(WindowRangesTest, StationModeTakesThePickedStations) {
  std::vector<StationData> stations = temperatureStation({1.0f, 2.0f});
  // The helper returns a vector with one station, so [0] takes it out. It becomes station 2, and
  // its values 50 and 60 do not overlap those of station 1.
  stations.push_back(temperatureStation({50.0f, 60.0f})[0]);
  openStations(stations);
  host.runStatus().setViewMode(kViewStation);
  // Station numbers count from 1 here: picking 2 must give 50 to 60, with no share of the 1 and 2
  // in the first station.
  pickStations({2});
  find(12.5f);
  EXPECT_FLOAT_EQ(collection.variables().vars[2].rangeMin, 50.0f);
  EXPECT_FLOAT_EQ(collection.variables().vars[2].rangeMax, 60.0f);
}

class AxisRangesTest : public WindowRangesTest {
 protected:
  // Gives scatter window 1 its three variables and returns a reference into the view model, so
  // later changes by the ranging functions show through it. A negative variable number means a
  // reversed axis. The axis limits are left as they are.
  WindowSettings& scatterWindow(int x, int y, int z) {
    ViewModel& m = viewModel();
    m.windowCounts[kViewScatter] = 2;
    WindowSettings& w = m.window(kViewScatter, 1);
    w.xVar = x;
    w.yVar = y;
    w.zVar = z;
    return w;
  }
};

TEST_F(AxisRangesTest, AutomaticRangingFillsOnlyUnsetAxesWithTheDataRange) {
  openStations(temperatureStation({1.3f, 2.6f}));
  writableVariables(collection).vars[1].rangeMin = 10.0f;
  writableVariables(collection).vars[1].rangeMax = 20.0f;
  writableVariables(collection).vars[2].rangeMin = 1.3f;
  writableVariables(collection).vars[2].rangeMax = 2.6f;
  WindowSettings& w = scatterWindow(2, -1, 0);
  // The y range is set and runs from large to small, as fits the reversed variable -1. The x
  // limits are not assigned, so the test relies on a fresh window's x range counting as unset.
  w.yMin = 500.0f;
  w.yMax = 0.0f;
  RedrawRequest ranged;
  autoRangeWindow(viewModel(), collection, kViewScatter, 0, w, ranged);
  EXPECT_FLOAT_EQ(w.xMin, 1.3f) << "the data range unchanged";
  EXPECT_FLOAT_EQ(w.xMax, 2.6f);
  EXPECT_FLOAT_EQ(w.yMin, 500.0f) << "a set axis keeps its range";
  EXPECT_FLOAT_EQ(w.yMax, 0.0f);
  EXPECT_TRUE(ranged.windows.marked(kViewScatter, 1));
}

TEST_F(AxisRangesTest, FullRangeWidensToTicksAndGivesZeroToOneWithoutData) {
  openStations(temperatureStation({1.3f, 2.6f}));
  writableVariables(collection).vars[2].rangeMin = 1.3f;
  writableVariables(collection).vars[2].rangeMax = 2.6f;
  // A minimum above the maximum is the state of a variable for which no value was found. The y
  // axis shows this variable and gets 0 to 1 in its place.
  writableVariables(collection).vars[3].rangeMin = 1.0e10f;  // unset
  writableVariables(collection).vars[3].rangeMax = -1.0e10f;
  WindowSettings& w = scatterWindow(2, 3, 0);
  // The x axis already has a range of its own, narrower than the data. Unlike automatic ranging,
  // the full range replaces it.
  w.xMin = 1.5f;
  w.xMax = 1.6f;
  RedrawRequest ranged;
  EXPECT_EQ(autoRangeWindows(viewModel(), collection, kViewScatter, -1, ranged), 1);
  EXPECT_LE(w.xMin, 1.3f);
  EXPECT_GE(w.xMax, 2.6f);
  EXPECT_GT(w.xMin, 0.9f) << "ticks, not a wide margin";
  EXPECT_FLOAT_EQ(w.yMin, 0.0f);
  EXPECT_FLOAT_EQ(w.yMax, 1.0f);
  EXPECT_EQ(autoRangeWindows(viewModel(), collection, kViewScatter, 1, ranged), 0) << "nothing left to change";
}

TEST_F(AxisRangesTest, AReversedAxisGetsTheSameRangeStoredSwapped) {
  openStations(temperatureStation({1.0f, 2.0f}));
  writableVariables(collection).vars[2].rangeMin = 1.0f;
  writableVariables(collection).vars[2].rangeMax = 2.0f;
  WindowSettings& w = scatterWindow(-2, 1, 0);
  RedrawRequest ranged;
  fullRangeWindow(viewModel(), collection, kViewScatter, 1, ranged);
  // The data range runs from 1 to 2, but the larger end is stored in xMin. The variable keeps its
  // minus sign, so sign and order of the limits go on agreeing.
  EXPECT_GT(w.xMin, w.xMax);
  EXPECT_EQ(w.xVar, -2);
}

TEST_F(AxisRangesTest, StationWindowsHaveNoColourAxisToRange) {
  openStations(temperatureStation({1.0f, 2.0f}));
  ViewModel& m = viewModel();
  m.windowCounts[kViewStation] = 1;
  WindowSettings& w = m.window(kViewStation, 1);
  w.xVar = 2;
  w.yVar = -1;
  w.zVar = 3;
  // The z limits are recognisable values that full ranging must leave alone, even though zVar
  // names variable 3.
  w.zMin = 5.0f;
  w.zMax = 6.0f;
  RedrawRequest ranged;
  fullRangeWindow(m, collection, kViewStation, 1, ranged);
  EXPECT_FLOAT_EQ(w.zMin, 5.0f);
  EXPECT_FLOAT_EQ(w.zMax, 6.0f);
}

TEST_F(AxisRangesTest, SurfaceVariableWithoutValuesKeepsAnUnsetRange) {
  openStations(temperatureStation({1.0f, 2.0f}));
  host.runStatus().setViewMode(kViewSurface);
  writableVariables(collection).isoVarCount = 5;
  writableVariables(collection).isoVars[4].valid = 1;
  // With nothing but missing values, the search must end with the minimum at 1e10 and the maximum
  // at -1e10, not with xmiss as an extreme.
  viewModel().isoSurfaces.values.assign(5, bromlet::xmiss);
  viewModel().isoSurfaces.valid = true;
  find(2.5f);
  EXPECT_FLOAT_EQ(collection.variables().isoVars[4].rangeMin, 1.0e10f);
  EXPECT_FLOAT_EQ(collection.variables().isoVars[4].rangeMax, -1.0e10f);
}

// A proposed range on one value widens above it: by 1 for small values, by a
// ten-thousandth of the value for large ones.
TEST_F(AxisRangesTest, ARangeOnOneValueGrowsAboveIt) {
  openStations(temperatureStation({1.0f}));
  scatterWindow(2, 1, 0);
  // For 20000 a ten-thousandth is 2, which gives 20002. For 5 it would be just 0.0005, so the step
  // is 1 and the top 6.
  for (const auto& [value, top] : {std::pair{5.0f, 6.0f}, std::pair{20000.0f, 20002.0f}}) {
    float min = value, max = value;
    RedrawRequest changed;
    // The arguments after the mode are the window, the axis (1 for x, 2 for y) and the variable.
    // The limits min and max are changed in place.
    computeWindowRange(viewModel(), collection, kViewScatter, 1, 1, 2, min, max, 0, changed);
    EXPECT_FLOAT_EQ(min, value);
    EXPECT_FLOAT_EQ(max, top);
  }
}

// A new range of variable 1 reaches every window of the mode that shows it,
// on any axis and in each window's own direction, while the collection links
// ranges; without linking only the window itself changes.
TEST_F(AxisRangesTest, LinkedRangesReachEveryWindowShowingTheVariable) {
  openStations(temperatureStation({1.0f}));
  ViewModel& m = viewModel();
  m.windowCounts[kViewScatter] = 3;
  // Variable 1 is reversed on the y axis of window 1, upright on the x axis of window 2 and absent
  // from window 3. That covers another axis, another direction and no match.
  const int axes[3][2] = {{2, -1}, {1, 3}, {3, 2}};
  for (int n = 1; n <= 3; ++n) {
    WindowSettings& w = m.window(kViewScatter, n);
    w.xVar = axes[n - 1][0];
    w.yVar = axes[n - 1][1];
    w.xMin = w.yMin = 0.0f;
    w.xMax = w.yMax = 1.0f;
  }
  // The limits are proposed in reversed order, as window 1 shows them. Window 2 must turn them
  // round to 0 and 100.
  float min = 100.0f, max = 0.0f;
  RedrawRequest linked;
  computeWindowRange(m, collection, kViewScatter, 1, 2, -1, min, max, 0, linked);
  EXPECT_FLOAT_EQ(m.window(kViewScatter, 1).yMin, 100.0f) << "a reversed axis stores its range swapped";
  EXPECT_FLOAT_EQ(m.window(kViewScatter, 1).yMax, 0.0f);
  EXPECT_FLOAT_EQ(m.window(kViewScatter, 2).xMin, 0.0f) << "the same variable on another window's x axis";
  EXPECT_FLOAT_EQ(m.window(kViewScatter, 2).xMax, 100.0f);
  EXPECT_FLOAT_EQ(m.window(kViewScatter, 3).xMax, 1.0f) << "a window without the variable keeps its ranges";
  // Both changed windows are drawn again, the third is not.
  EXPECT_TRUE(linked.windows.marked(kViewScatter, 1));
  EXPECT_TRUE(linked.windows.marked(kViewScatter, 2));
  EXPECT_FALSE(linked.windows.marked(kViewScatter, 3));

  m.rangeLinking = 0;
  // This time the limits come in ascending order, yet yMin must become 20: the sign of the
  // variable decides how they are stored, not the order in which they arrive.
  min = 10.0f, max = 20.0f;
  // A fresh request is needed, since the first one already has window 2 marked.
  RedrawRequest alone;
  computeWindowRange(m, collection, kViewScatter, 1, 2, -1, min, max, 0, alone);
  EXPECT_FLOAT_EQ(m.window(kViewScatter, 1).yMin, 20.0f);
  EXPECT_FLOAT_EQ(m.window(kViewScatter, 2).xMax, 100.0f);
  EXPECT_TRUE(alone.windows.marked(kViewScatter, 1));
  EXPECT_FALSE(alone.windows.marked(kViewScatter, 2));
}

}  // namespace
}  // namespace qel::test
