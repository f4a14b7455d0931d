// The display ranges of variables as the variable settings see and change
// them: through the windows' axes, and in the SURFACE mode through the
// iso-surface variables built on the variable.
#include <gtest/gtest.h>

#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/window_display_ranges.h"

#include "qelmp/common/viewmode.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "tests/qelmp/views/window_data_fixture.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// One station and three SURFACE windows that show temperature on different axes, through different
// iso-surface variables. The variables' own ranges differ from those of the windows, so a test can
// tell where a range came from.
class DisplayRangeTest : public WindowDataTest {
 protected:
  DisplayRangeTest() {
    openStations({{10.0f, 20.0f, "B", 1000.0f, {10.0f, 500.0f}, {15.0f, 4.0f}, {35.1f, 34.6f}, {220.0f, 180.0f}}});
    writableVariables(collection).vars[2].rangeMin = 1.0f;
    writableVariables(collection).vars[2].rangeMax = 25.0f;
    writableVariables(collection).vars[4].rangeMin = 170.0f;
    writableVariables(collection).vars[4].rangeMax = 230.0f;
    // Iso-surface variables 4 and 5 show temperature, 6 salinity.
    writableVariables(collection).isoVarCount = 7;
    writableVariables(collection).isoVars[4].variable = 2;
    writableVariables(collection).isoVars[5].variable = 2;
    writableVariables(collection).isoVars[6].variable = 3;
    ViewModel& model = viewModel();
    model.windowCounts[kViewSurface] = 3;
    // Window 1 shows salinity on Z, window 2 temperature on Z with its range stored downwards, and
    // window 3 temperature on X with no Z variable.
    surface(1, 0, 1, 6, 30.0f, 40.0f);
    surface(2, 0, 1, 5, 8.0f, 2.0f);
    surface(3, 4, 1, 0, 3.0f, 9.0f);
  }
  // The X range is 11 to 12 when X shows iso-surface variable 4 and -10 to 10 otherwise, so a
  // range read from window 3 is recognisable. Clearing redraw starts each window with nothing
  // owed.
  WindowSettings& surface(int n, int x, int y, int z, float zMin, float zMax) {
    WindowSettings& w = viewModel().window(kViewSurface, n);
    w.xVar = x;
    w.yVar = y;
    w.zVar = z;
    w.xMin = x == 4 ? 11.0f : -10.0f;
    w.xMax = x == 4 ? 12.0f : 10.0f;
    w.zMin = zMin;
    w.zMax = zMax;
    w.redraw = 0;
    return w;
  }
  RedrawRequest owed;  // what the ranges left to be drawn
  // Each change reported by the ranges is merged into owed, so marks from several calls add up.
  WindowDisplayRanges ranges{viewModel(), [this](const RedrawRequest& changed) { owed |= changed; }};
};

TEST_F(DisplayRangeTest, SurfaceRangeComesFromTheLastIsoVariableOfTheVariableThatAWindowShows) {
  float min = 0, max = 0;
  // Taking the first match would give 11 to 12 from window 3. The later iso-surface variable wins
  // instead, and its stored 8 to 2 comes back ascending as 2 to 8.
  ranges.range(collection.variables(), 2, kViewSurface, min, max);
  // Iso-surface variable 4 is on the X axis of window 3; 5, found later,
  // on the Z axis of window 2, stored downwards.
  EXPECT_FLOAT_EQ(min, 2.0f);
  EXPECT_FLOAT_EQ(max, 8.0f);
  ranges.range(collection.variables(), 4, kViewSurface, min, max);
  EXPECT_FLOAT_EQ(min, 170.0f) << "no window: the variable's own range";
  // In a mode other than SURFACE this function looks at no window and reports the widest range,
  // not the variable's own 1 to 25.
  getSurfaceVariableDisplayRange(viewModel(), collection.variables(), kViewScatter, 2, min, max);
  EXPECT_FLOAT_EQ(min, -1.0e10f);
  EXPECT_FLOAT_EQ(max, 1.0e10f);
}

TEST_F(DisplayRangeTest, SurfaceRangeGoesToEveryAxisShowingTheVariable) {
  RedrawRequest changed;
  // The result is 1 when some window took a new range. Variable 2 is reached through iso-surface
  // variables 4 and 5, so the X axis of window 3 and the Z axis of window 2 both change.
  EXPECT_EQ(setVariableRangeInSurfaceWindows(viewModel(), collection.variables(), kViewSurface, 2, 0.0f, 20.0f, changed),
            1);
  const WindowSettings& second = viewModel().window(kViewSurface, 2);
  const WindowSettings& third = viewModel().window(kViewSurface, 3);
  EXPECT_FLOAT_EQ(second.zMin, 0.0f);
  EXPECT_FLOAT_EQ(second.zMax, 20.0f) << "stored unswapped";
  EXPECT_FLOAT_EQ(third.xMax, 20.0f);
  EXPECT_TRUE(changed.windows.marked(kViewSurface, 2));
  EXPECT_FALSE(changed.windows.marked(kViewSurface, 1)) << "salinity";
  EXPECT_FLOAT_EQ(third.zMin, 3.0f) << "no Z variable";
  // The same range again changes nothing, so the result is 0.
  EXPECT_EQ(setVariableRangeInSurfaceWindows(viewModel(), collection.variables(), kViewSurface, 2, 0.0f, 20.0f, changed),
            0);
  EXPECT_EQ(setVariableRangeInSurfaceWindows(viewModel(), collection.variables(), kViewSection, 2, 5.0f, 6.0f, changed),
            0);
}

// A negative variable number means a reversed axis, whose range is stored from high to low.
// Readers get it ascending, and a new range is turned round again when stored.
TEST_F(DisplayRangeTest, OtherModesUseTheWindowsAxesAndKeepReversedAxesReversed) {
  ViewModel& model = viewModel();
  model.windowCounts[kViewStation] = 2;
  WindowSettings& profile = model.window(kViewStation, 1);
  profile.xVar = 2;
  profile.yVar = -1;
  profile.xMin = 0.0f, profile.xMax = 20.0f, profile.yMin = 1000.0f, profile.yMax = 0.0f;
  float min = 0, max = 0;
  ranges.range(collection.variables(), 1, kViewStation, min, max);
  EXPECT_FLOAT_EQ(min, 0.0f);
  EXPECT_FLOAT_EQ(max, 1000.0f) << "ascending";
  // The ascending 0 to 600 is stored as yMin 600 and yMax 0, because yVar is -1.
  ranges.setRange(collection.variables(), 1, kViewStation, 0.0f, 600.0f);
  EXPECT_FLOAT_EQ(profile.yMin, 600.0f);
  EXPECT_FLOAT_EQ(profile.yMax, 0.0f);
  EXPECT_TRUE(owed.windows.marked(kViewStation, 1));
  // The map mode has no window to take the range, so the profile's X axis keeps its 20 although it
  // shows variable 2.
  ranges.setRange(collection.variables(), 2, kViewMap, 5.0f, 6.0f);  // no windows: nothing happens
  EXPECT_FLOAT_EQ(profile.xMax, 20.0f);
}

}  // namespace
}  // namespace qel::test
