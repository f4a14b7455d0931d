// Window accessors, predicates and pixel transforms.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel {
namespace {

// viewModel() is one object shared by all tests, so it is reset both before and after each one;
// otherwise settings would leak into the next test.
class WindowGeometryTest : public ::testing::Test {
 protected:
  WindowGeometryTest() {
    resetViewModel();
    host = std::make_unique<HeadlessCollectionHost>(dir.path());
    collection = std::make_unique<RCollection>(*host, host->currentStation());
  }
  ~WindowGeometryTest() override { resetViewModel(); }

  qel::test::TempDir dir;
  // The collection is built on the host and refers to its current station, so it is declared after
  // it: members are destroyed in reverse order and the collection goes first.
  std::unique_ptr<HeadlessCollectionHost> host;
  std::unique_ptr<RCollection> collection;
};

// A SURFACE window is a map when X is variable 0 and Y is variable 1, both unreversed. Window 0 is
// the map itself, and negative numbers are no window.
TEST_F(WindowGeometryTest, MapWindowsAndBaseLayers) {
  ViewModel& v = viewModel();
  WindowSettings& w = v.window(kViewSurface, 2);
  w.xVar = 0;
  w.yVar = 1;
  EXPECT_EQ(1, isMapWindow(v, kViewSurface, 2));
  EXPECT_EQ(1, isMapWindow(v, kViewStation, 0));
  EXPECT_EQ(0, isMapWindow(v, kViewSurface, -1));
  w.yVar = -1;  // reversed latitude is no map
  EXPECT_EQ(0, isMapWindow(v, kViewSurface, 2));
  // The settings are copied and Y is put back to 1, so only the view mode differs from the first
  // case.
  v.window(kViewScatter, 2) = w;
  v.window(kViewScatter, 2).yVar = 1;
  EXPECT_EQ(0, isMapWindow(v, kViewScatter, 2));

  // The window still has its reversed latitude here and is therefore no map; the plot mode alone
  // decides whether base layers show.
  for (int mode : {0, 1, 2, 3, 4, 5, 6}) {
    w.plotMode = mode;
    const bool base = mode == 0 || mode == 3 || mode == 4 || mode == 6;
    EXPECT_EQ(base ? 1 : 0, windowShowsBaseLayers(v, kViewSurface, 2)) << mode;
  }
  EXPECT_EQ(0, windowShowsBaseLayers(v, kViewSection, 2));
  EXPECT_EQ(1, windowShowsBaseLayers(v, kViewSection, 0));
}

TEST_F(WindowGeometryTest, AxisRanges) {
  ViewModel& v = viewModel();
  WindowSettings& w = v.window(kViewStation, 1);
  w.xVar = -3;
  w.xMin = 1;
  w.xMax = 2;
  w.zVar = 4;
  int var = 9, absVar = 0;
  float min = 0, max = 0;
  // Axes are numbered 1, 2 and 3 for X, Y and Z. The variable comes back both signed, which keeps
  // the direction, and as its absolute value.
  EXPECT_EQ(1, getWindowAxisRange(v, *collection, kViewStation, 1, 1, var, absVar, min, max));
  EXPECT_EQ(-3, var);
  EXPECT_EQ(3, absVar);
  EXPECT_FLOAT_EQ(2.0f, max);
  // STATION windows have no Z axis, so the call fails and sets the variable to 0 although zVar is
  // 4. The same settings copied to SCATTER below do give variable 4.
  EXPECT_EQ(0, getWindowAxisRange(v, *collection, kViewStation, 1, 3, var, absVar, min, max));
  EXPECT_EQ(0, var);
  v.window(kViewScatter, 1) = w;
  EXPECT_EQ(1, getWindowAxisRange(v, *collection, kViewScatter, 1, 3, var, absVar, min, max));
  EXPECT_EQ(4, var);
  // Window 0 takes its ranges from the map settings rather than from a window entry, and it too
  // has no Z axis.
  v.map.projYMin = -70;
  EXPECT_EQ(1, getWindowAxisRange(v, *collection, kViewScatter, 0, 2, var, absVar, min, max));
  EXPECT_EQ(kLatitudeVar, var);
  EXPECT_FLOAT_EQ(-70.0f, min);
  EXPECT_EQ(0, getWindowAxisRange(v, *collection, kViewScatter, 0, 3, var, absVar, min, max));
}

TEST_F(WindowGeometryTest, PixelToWindowCoordinatesRoundsTheCorners) {
  ViewModel& v = viewModel();
  WindowSettings& w = v.window(kViewScatter, 1);
  w.xOffsetCm = 2.0f;
  w.xLengthCm = 10.0f;
  w.yOffsetCm = 1.0f;
  w.yLengthCm = 5.0f;
  w.xMin = 0.0f;
  w.xMax = 101.0f;  // 101 pixel columns from 20 to 120
  w.yMin = 0.0f;
  w.yMax = 49.0f;  // 49 pixel rows upward from row 210
  // At 10 pixels per cm the left edge is at 2 * 10 = 20. Rows count downwards, so the lower edge
  // is at 220 - 1 * 10 = 210.
  const DrawingArea area{10.0f, 10.0f, 300, 220};
  float x = 0, y = 0;
  pixelToWindowCoords(v, kViewScatter, 1, area, 20, 210, x, y);
  EXPECT_FLOAT_EQ(0.0f, x);
  EXPECT_FLOAT_EQ(0.0f, y);
  // Column 70 is 50 columns from the left edge, and 50 * 101 / 101 = 50. Row 160 is 50 rows above
  // the lower edge, and 50 * 49 / 49 = 50, which is beyond yMax: the result is not held within the
  // axis range.
  pixelToWindowCoords(v, kViewScatter, 1, area, 70, 160, x, y);
  EXPECT_FLOAT_EQ(50.0f, x);
  EXPECT_FLOAT_EQ(50.0f, y);
}

TEST_F(WindowGeometryTest, TemplateOrCurrentPlacement) {
  ViewModel& v = viewModel();
  v.map.xLengthCm = 5;
  // The map keeps one template length for each view mode, indexed by the mode, beside a single
  // current length.
  v.map.xLengthCmByMode[3] = 10;  // SECTION
  EXPECT_FLOAT_EQ(5.0f, getWindowParams(v, kViewSection, 0, false).xLength);
  EXPECT_FLOAT_EQ(10.0f, getWindowParams(v, kViewSection, 0, true).xLength);
  WindowSettings& w = v.window(kViewStation, 2);
  w.templateYOffsetCm = 10.2f;
  w.yOffsetCm = 3.0f;
  EXPECT_FLOAT_EQ(10.2f, getWindowParams(v, kViewStation, 2, true).yOffset);
  EXPECT_FLOAT_EQ(3.0f, getWindowParams(v, kViewStation, 2, false).yOffset);
  // A window that is no map takes its template placement as it is.
  setupWindowProjection(v, *collection, kViewStation, 2, true);
  // The current offset was 3.0 before the call; the last argument selects the template value.
  EXPECT_FLOAT_EQ(10.2f, w.yOffsetCm);
}

TEST_F(WindowGeometryTest, Captions) {
  writableVariables(*collection).varCount = 10;
  std::strcpy(writableVariables(*collection).vars[3].label, "Temperature [~$o~#C]");
  std::strcpy(writableVariables(*collection).vars[kLongitudeVar].label, "Longitude");
  EXPECT_EQ("Temperature [~$o~#C] -->", axisVariableCaption(*collection, kViewScatter, 3));
  EXPECT_EQ("<-- Temperature [~$o~#C]", axisVariableCaption(*collection, kViewScatter, -3));
  // Longitude's number lies above varCount yet is accepted, so the count alone does not decide
  // what is valid. The numbers 11 and -60 name no variable.
  EXPECT_EQ("<-- Longitude", axisVariableCaption(*collection, kViewScatter, -51));
  EXPECT_EQ("none", axisVariableCaption(*collection, kViewScatter, 11));
  EXPECT_EQ("none", axisVariableCaption(*collection, kViewScatter, -60));
  writableVariables(*collection).isoVarCount = 5;
  std::strcpy(writableVariables(*collection).isoVars[4].label, "Oxygen at 100 m");
  EXPECT_EQ("Oxygen at 100 m -->", axisVariableCaption(*collection, kViewSurface, 4));
  // In SURFACE mode the number indexes the iso-surface variables instead, and with a count of 5
  // the last index is 4.
  EXPECT_EQ("none", axisVariableCaption(*collection, kViewSurface, 5));
}

TEST_F(WindowGeometryTest, DisplayRangeComesFromTheFirstWindowShowingTheVariable) {
  ViewModel& v = viewModel();
  writableVariables(*collection).vars[4].rangeMin = 1;
  writableVariables(*collection).vars[4].rangeMax = 2;
  v.windowCounts[kViewScatter] = 2;
  v.window(kViewScatter, 1).zVar = 4;
  v.window(kViewScatter, 1).zMin = 7;
  // Window 1 shows variable 4 on Z only, so the search passes on to window 2 and returns its Y
  // range of 30 to 10 turned round.
  v.window(kViewScatter, 2).yVar = -4;
  v.window(kViewScatter, 2).yMin = 30;
  v.window(kViewScatter, 2).yMax = 10;
  float min = 0, max = 0;
  // SCATTER ignores Z axes; the reversed Y range comes back ascending.
  getVariableDisplayRange(v, collection->variables(), kViewScatter, 4, min, max);
  EXPECT_FLOAT_EQ(10.0f, min);
  EXPECT_FLOAT_EQ(30.0f, max);
  // Window 2 keeps its settings but no longer counts, so the variable's own range of 1 to 2 is the
  // fallback.
  v.windowCounts[kViewScatter] = 1;
  getVariableDisplayRange(v, collection->variables(), kViewScatter, 4, min, max);
  EXPECT_FLOAT_EQ(1.0f, min);
  EXPECT_FLOAT_EQ(2.0f, max);
}

TEST_F(WindowGeometryTest, ResetAxisRange) {
  ViewModel& v = viewModel();
  WindowSettings& w = v.window(kViewSection, 3);
  w.zMin = 1;
  w.zMax = 2;
  const RedrawRequest zReset = resetWindowAxisRange(v, kViewSection, 3, 3);
  // A reset Z axis gets the same value at both ends, unlike X, whose upper end becomes 1.0e10.
  EXPECT_FLOAT_EQ(-1.0e10f, w.zMin);
  EXPECT_FLOAT_EQ(-1.0e10f, w.zMax);
  EXPECT_TRUE(zReset.windows.marked(kViewSection, 3));
  EXPECT_FALSE(zReset.map);
  EXPECT_TRUE(resetWindowAxisRange(v, kViewSection, 3, 1).windows.marked(kViewSection, 3));
  EXPECT_FLOAT_EQ(1.0e10f, w.xMax);
  // Resetting the map marks the map for redrawing instead of a window.
  const RedrawRequest mapReset = resetWindowAxisRange(v, kViewSection, 0, 2);
  EXPECT_FLOAT_EQ(-90.0f, v.map.projYMin);
  EXPECT_TRUE(mapReset.map);
}

TEST(RampColorIndex, RampAndGreyLevels) {
  // Colours run from the top of the ramp down: 159 - 1 * 14 / 2 = 152 for the middle of three
  // items.
  EXPECT_EQ(159, rampColorIndex(0, 3, 1, 145, 159));
  EXPECT_EQ(152, rampColorIndex(1, 3, 1, 145, 159));
  EXPECT_EQ(145, rampColorIndex(2, 3, 1, 145, 159));
  // With the ramp switched off the two bounds are ignored, and grey levels run from 29 for the
  // first item to 20 for the last.
  EXPECT_EQ(29, rampColorIndex(0, 5, 0, 0, 0));
  EXPECT_EQ(20, rampColorIndex(4, 5, 0, 0, 0));
  // One item alone takes the ramp's top rather than dividing by zero.
  EXPECT_EQ(159, rampColorIndex(0, 1, 1, 145, 159));
}

}  // namespace
}  // namespace qel
