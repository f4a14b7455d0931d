// Window variables brought back into range after the variable list changed,
// and the axes that show another variable under their number after a
// variable before it was deleted given automatic ranges again.
#include "qelmp/collection/variable_def.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/window_management.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/windows/window_variable_labels.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

class WindowVariablesTest : public ::testing::Test {
 protected:
  WindowVariablesTest() : host(dir.path()), collection(host) {
    resetViewModel();
    collection.varCount = 5;
    collection.isoVarCount = 6;
    setVariableLabel(collection.vars[4], "Tpot-0 [~$d~#C]", 7, 3);
    setVariableLabel(collection.vars[5], "Oxygen [umol/kg]", 7, 1);
    collection.isoVars[5].variable = 4;
  }
  ~WindowVariablesTest() override { resetViewModel(); }

  WindowSettings& window(int mode, int x, int y, int z) {
    ViewModel& m = viewModel();
    m.windowCounts[mode] = 1;
    WindowSettings& w = m.window(mode, 1);
    w.xVar = x;
    w.yVar = y;
    w.zVar = z;
    w.xMin = w.yMin = w.zMin = 1.0f;
    w.isopycnalsOn = 1;
    return w;
  }

  test::TempDir dir;
  HeadlessCollectionHost host;
  RCollection collection;
};

TEST_F(WindowVariablesTest, AxesBeyondTheVariablesAreClampedAndMadeAutomatic) {
  struct Case {
    int mode, x, y, z;
    int wantX, wantY, wantZ;
    bool xUnset, zUnset, redraw, valid, isopycnals;
  } cases[] = {
      {kViewStation, 3, 4, 0, 3, 4, 0, false, false, false, true, true},       // all in range
      {kViewStation, 7, -4, 0, 5, -4, 0, true, false, true, true, true},       // x vanished
      {kViewScatter, 1, 5, 9, 1, 5, 0, false, true, true, true, false},        // z dropped, no Tpot-
      {kViewSection, 0, 1, 0, 0, 1, 2, false, true, true, true, false},        // distance with a colour
      {kViewSection, 0, 1, -8, 0, 1, -5, false, true, true, true, false},
      {kViewSurface, 0, 1, 0, 0, 1, 4, false, true, true, true, false},        // map-type window
      {kViewSurface, 2, 5, 6, 2, 5, 0, false, false, false, true, true},       // z the last+1: none, range kept
      {kViewSurface, 2, 7, 1, 2, 6, 1, false, false, true, false, false},      // y beyond them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.x << " " << c.y << " " << c.z);
    WindowSettings& w = window(c.mode, c.x, c.y, c.z);
    const RedrawRequest fitted = validateWindowVariables(viewModel(), collection);
    EXPECT_EQ(w.xVar, c.wantX);
    EXPECT_EQ(w.yVar, c.wantY);
    EXPECT_EQ(w.zVar, c.wantZ);
    EXPECT_EQ(w.xMin == kUnsetRange, c.xUnset);
    EXPECT_EQ(w.zMin == kUnsetRange, c.zUnset);
    EXPECT_EQ(fitted.windows.marked(c.mode, 1), c.redraw);
    EXPECT_EQ(w.valid != 0, c.valid);
    EXPECT_EQ(w.isopycnalsOn != 0, c.isopycnals);
    viewModel().windowCounts[c.mode] = 0;
  }
  EXPECT_EQ(viewModel().map.valid, 1);
}

// Iso-surface variable 4 deleted (5 moves down to 4) and derived variable 4
// deleted (5 moves down to 4): every axis whose number now names another
// variable takes an automatic range and its window is drawn again; an axis
// whose variable kept its number keeps its range, in every mode.
TEST_F(WindowVariablesTest, AnAxisShowingAnotherVariableAfterADeletionTakesAnAutomaticRange) {
  std::snprintf(collection.isoVars[4].label, sizeof collection.isoVars[4].label, "Temperature on top");
  std::snprintf(collection.isoVars[5].label, sizeof collection.isoVars[5].label, "Salinity on top");
  WindowSettings& surface = window(kViewSurface, 0, 1, 4);
  WindowSettings& station = window(kViewStation, 4, -1, 0);
  WindowSettings& scatter = window(kViewScatter, 5, 3, -4);
  const WindowVariableLabels before(viewModel(), collection);

  collection.isoVars[4] = collection.isoVars[5];
  collection.isoVarCount = 5;
  collection.vars[4] = collection.vars[5];
  collection.varCount = 4;
  std::ignore = validateWindowVariables(viewModel(), collection);
  RedrawRequest reset;
  EXPECT_EQ(before.resetChangedRanges(viewModel(), collection, reset), 3);

  EXPECT_EQ(surface.zMin, kUnsetRange) << "the salinity in the temperature's place";
  EXPECT_EQ(surface.xMin, 1.0f);
  EXPECT_EQ(surface.yMin, 1.0f);
  EXPECT_EQ(station.xMin, kUnsetRange) << "the oxygen in the potential temperature's place";
  EXPECT_EQ(station.yMin, 1.0f);
  EXPECT_EQ(scatter.xMin, kUnsetRange) << "variable 5 is gone: the oxygen, clamped to 4";
  EXPECT_EQ(scatter.zMin, kUnsetRange) << "the oxygen in the potential temperature's place";
  EXPECT_EQ(scatter.yMin, 1.0f);
  for (const int mode : {kViewSurface, kViewStation, kViewScatter}) EXPECT_TRUE(reset.windows.marked(mode, 1)) << mode;
  EXPECT_EQ(before.resetChangedRanges(viewModel(), collection, reset), 3) << "compared with what was shown before";
  EXPECT_EQ(WindowVariableLabels(viewModel(), collection).resetChangedRanges(viewModel(), collection, reset), 0);
}

}  // namespace
}  // namespace qel
