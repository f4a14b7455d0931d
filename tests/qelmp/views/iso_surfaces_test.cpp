// Values of variables on iso-surfaces: the bottom, the first sample, the
// first crossing of a surface from the top, and the table of all stations.
#include <gtest/gtest.h>

#include <vector>

#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/windows/iso_surfaces.h"
#include "tests/support/missing_value.h"

#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/views/window_data_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {


// Checks the value of one variable where another reaches a given value, first for single stations
// and then for the table of all stations. Tests describe stations as StationData, openStations
// turns them into an open collection, and valueAt reads one back, builds its level tables and asks
// for the value. The table tests instead run calcIsoSurfaceVars, which puts its result in the
// shared view model, so they look there and not at a return value. Variables 1, 2 and 3 are depth,
// temperature and salinity throughout.
class IsoSurfaceTest : public WindowDataTest {
 protected:
  // The value of variable var on the surface of surf at s, of station n.
  float valueAt(int n, int var, int surf, float s) {
    RStation st;
    EXPECT_EQ(collection.readStation(n, &st, 1), 0);
    int needLevels[51] = {};
    // Flags are indexed by variable number. Both the wanted variable and the surface variable are
    // marked, since the value is found from the two together.
    needLevels[var] = needLevels[surf] = 1;
    IsoLevelTables tables(collection.variables().varCount);
    buildLevelTables(collection, st, needLevels, 1, tables);
    return isoSurfaceValue(st, var, surf, s, 1.0e10f, 1, tables);
  }
  // A profile every 20 m from 0 to depth: temperature falling 1 per 100 m.
  static StationData profile(float deepest, float bottom) {
    StationData s;
    s.bottom = bottom;
    // Both ends are sampled: a deepest value of 200 gives 11 samples, from 20 degrees at 0 m to 18
    // at 200 m.
    for (float z = 0.0f; z <= deepest + 0.1f; z += 20.0f) {
      s.depth.push_back(z);
      s.temperature.push_back(20.0f - z / 100.0f);
      s.salinity.push_back(35.0f);
    }
    return s;
  }
};

TEST_F(IsoSurfaceTest, BottomValueOnlyCloseEnoughToTheBottom) {
  openStations({profile(620.0f, 700.0f), profile(920.0f, 1000.0f), profile(400.0f, 0.0f)});
  // The surface value 9999 asks for the bottom and -9999 for the first sample. The gap is 80 m at
  // stations 1 and 2 alike, so only the bottom depth decides between a miss and a value.
  EXPECT_EQ(valueAt(1, 2, 1, 9999.0f), kMiss) << "80 m above 700 m: limit 75 m";
  EXPECT_FLOAT_EQ(valueAt(2, 2, 1, 9999.0f), 20.0f - 9.2f) << "80 m above 1000 m: limit 100 m";
  EXPECT_FLOAT_EQ(valueAt(3, 2, 1, 9999.0f), 16.0f) << "bottom depth 0: the deepest sample";
  EXPECT_FLOAT_EQ(valueAt(1, 2, 1, -9999.0f), 20.0f) << "the first sample";
}

TEST_F(IsoSurfaceTest, ValueWhereTheSurfaceVariableIsCrossed) {
  // 350 m falls between the samples at 340 m (16.6) and 360 m (16.4), hence 16.5. The reverse
  // question, depth at 15 degrees, gives 500 m.
  openStations({profile(1000.0f, 1000.0f)});
  // Temperature at 350 m: between the levels, interpolated.
  EXPECT_NEAR(valueAt(1, 2, 1, 350.0f), 16.5f, 0.02f);
  // Depth where the temperature is 15.
  EXPECT_NEAR(valueAt(1, 1, 2, 15.0f), 500.0f, 3.0f);
  EXPECT_EQ(valueAt(1, 2, 1, 5000.0f), kMiss) << "beyond the profile";
}

// A surface variable that turns back: the first crossing from the top.
TEST_F(IsoSurfaceTest, FirstCrossingFromTheTop) {
  StationData s;
  for (int i = 0; i <= 50; ++i) {
    const float z = 20.0f * static_cast<float>(i);
    s.depth.push_back(z);
    // Temperature passes 12 at 200 m and again at 800 m. Salinity rises all the way down, 34.2 at
    // the first and 34.8 at the second, so it tells which crossing was used.
    s.temperature.push_back(z < 500.0f ? 10.0f + z / 100.0f : 20.0f - z / 100.0f);  // 10 .. 15 .. 10
    s.salinity.push_back(34.0f + z / 1000.0f);
  }
  openStations({s});
  EXPECT_NEAR(valueAt(1, 3, 2, 12.0f), 34.2f, 0.005f) << "at 200 m, not at 800 m";
}

TEST_F(IsoSurfaceTest, TableOfAllStationsWithItsFixedColumns) {
  StationData s = profile(200.0f, 300.0f);
  s.lon = 350.0f;
  s.lat = -12.0f;
  openStations({s});
  host.runStatus().setViewMode(kViewSurface);
  ViewModel& model = viewModel();
  model.map.lonMin = -180.0f;
  model.map.lonMax = 180.0f;
  // Columns 0 to 3 are longitude, latitude, decimal year and day of year; the one defined here is
  // column 4. With one station the table therefore holds five values.
  writableVariables(collection).isoVarCount = 5;
  ISOSURVAR& iso = writableVariables(collection).isoVars[4];
  iso.variable = 2;
  iso.surfaceVariable = 1;
  // Temperature where depth is 100 m: 20 - 100/100 = 19.
  iso.isoValue = 100.0f;
  RStation work;
  EXPECT_FALSE(calcIsoSurfaceVars(collection, model, host.currentStation(), host.runStatus(), work).windows.any())
      << "no SURFACE window to reset";
  ASSERT_TRUE(viewModel().isoSurfaces.valid);
  ASSERT_EQ(viewModel().isoSurfaces.values.size(), 5u);
  EXPECT_FLOAT_EQ(viewModel().isoSurfaces.values[0], -10.0f) << "350 E on a -180..180 map";
  EXPECT_FLOAT_EQ(viewModel().isoSurfaces.values[1], -12.0f);
  // Months count as 30 days, so 12 March is day 72, and the decimal year is 2001 + 72/365, about
  // 2001.197.
  const float dayOfYear = (3 - 1) * 30 + 12;
  EXPECT_FLOAT_EQ(viewModel().isoSurfaces.values[3], dayOfYear);
  EXPECT_FLOAT_EQ(viewModel().isoSurfaces.values[2], 2001.0f + dayOfYear * 0.002739726f);
  EXPECT_NEAR(viewModel().isoSurfaces.values[4], 19.0f, 0.02f);
  // The calculation also updates the definition itself: it is marked valid and no longer dirty.
  EXPECT_EQ(iso.valid, 1);
  EXPECT_EQ(iso.dirty, 0);
  EXPECT_STRNE(iso.label, "") << "labels rebuilt";
}

TEST_F(IsoSurfaceTest, CancellingTheSampleSelectionQuestionKeepsTheTable) {
  openStations({profile(200.0f, 300.0f)});
  host.runStatus().setViewMode(kViewSurface);
  collection.selection.criteria.validateVar = 2;  // a sample selection is in effect
  writableVariables(collection).isoVarCount = 4;
  // Recognisable numbers for four columns of one station; a recalculation would replace them.
  viewModel().isoSurfaces.values = {1, 2, 3, 4};
  viewModel().isoSurfaces.valid = true;
  ScriptedPrompter prompter;
  // The answer has to be queued before the calculation, which asks its question while it runs.
  prompter.answer("&Cancel");
  RStation work;
  EXPECT_FALSE(
      calcIsoSurfaceVars(collection, viewModel(), host.currentStation(), host.runStatus(), work).windows.any());
  // Exactly one question shows that the calculation got as far as asking, and did not leave the
  // table alone for some other reason.
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(viewModel().isoSurfaces.values, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_TRUE(viewModel().isoSurfaces.valid);
}

}  // namespace
}  // namespace qel::test
