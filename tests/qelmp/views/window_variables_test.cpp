// Window variables brought back into range after the variable list changed,
// and the axes that follow their variables to their new numbers, or take
// automatic ranges where their variables are gone.
#include "qelmp/collection/variable_def.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/window_management.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <utility>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/windows/window_variables_shown.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel {
namespace {

class WindowVariablesTest : public ::testing::Test {
 protected:
  WindowVariablesTest() : host(dir.path()), collection(host, host.currentStation()) {
    resetViewModel();
    writableVariables(collection).varCount = 5;
    writableVariables(collection).isoVarCount = 6;
    setVariableLabel(writableVariables(collection).vars[4], "Tpot-0 [~$d~#C]", 7, 3);
    setVariableLabel(writableVariables(collection).vars[5], "Oxygen [umol/kg]", 7, 1);
    writableVariables(collection).isoVars[5].variable = 4;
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
    const RedrawRequest fitted = validateWindowVariables(viewModel(), collection.variables());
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
// deleted (5 moves down to 4): an axis that showed a variable that moved
// names it under its new number and keeps its range; an axis whose variable
// is gone takes an automatic range; the others stay as they were.
TEST_F(WindowVariablesTest, AxesFollowTheirVariablesAcrossADeletion) {
  std::snprintf(writableVariables(collection).isoVars[4].label, sizeof writableVariables(collection).isoVars[4].label,
                "Temperature on top");
  std::snprintf(writableVariables(collection).isoVars[5].label, sizeof writableVariables(collection).isoVars[5].label,
                "Salinity on top");
  WindowSettings& surface = window(kViewSurface, 0, 1, 4);
  WindowSettings& station = window(kViewStation, 4, -1, 0);
  WindowSettings& scatter = window(kViewScatter, 5, 3, -4);
  const WindowVariablesShown before(viewModel(), collection.variables());

  writableVariables(collection).isoVars[4] = writableVariables(collection).isoVars[5];
  writableVariables(collection).isoVarCount = 5;
  writableVariables(collection).vars[4] = writableVariables(collection).vars[5];
  writableVariables(collection).varCount = 4;
  const RedrawRequest followed = before.follow(viewModel(), collection.variables());

  EXPECT_EQ(surface.zVar, 4);
  EXPECT_EQ(surface.zMin, kUnsetRange) << "the temperature on top is gone";
  EXPECT_EQ(surface.xMin, 1.0f);
  EXPECT_EQ(station.xVar, 4);
  EXPECT_EQ(station.xMin, kUnsetRange) << "the potential temperature is gone";
  EXPECT_EQ(station.yVar, -1);
  EXPECT_EQ(station.yMin, 1.0f);
  EXPECT_EQ(scatter.xVar, 4) << "the oxygen under its new number";
  EXPECT_EQ(scatter.xMin, 1.0f) << "on its own range";
  EXPECT_EQ(scatter.zVar, -4);
  EXPECT_EQ(scatter.zMin, kUnsetRange) << "the potential temperature is gone";
  for (const int mode : {kViewSurface, kViewStation, kViewScatter})
    EXPECT_TRUE(followed.windows.marked(mode, 1)) << mode;
}

// Two variables of one label, the first deleted: the window of the second
// follows it to its new number on its range; the window of the first is not
// taken for one showing the second, and finds its range anew. A reorder of
// the list moves every window with its variable.
TEST_F(WindowVariablesTest, VariablesOfOneLabelAreToldApartAndAReorderIsFollowed) {
  setVariableLabel(writableVariables(collection).vars[4], "New Var [units]", 8, 3);
  setVariableLabel(writableVariables(collection).vars[5], "New Var [units]", 8, 3);
  WindowSettings& first = window(kViewStation, 4, 1, 0);
  WindowSettings& second = window(kViewScatter, 5, 2, 0);
  WindowSettings& reordered = window(kViewSection, 0, 2, -3);
  const WindowVariablesShown before(viewModel(), collection.variables());

  writableVariables(collection).vars[4] = writableVariables(collection).vars[5];
  std::swap(writableVariables(collection).vars[2], writableVariables(collection).vars[3]);
  writableVariables(collection).varCount = 4;
  const RedrawRequest followed = before.follow(viewModel(), collection.variables());

  EXPECT_EQ(first.xMin, kUnsetRange) << "its variable is gone, whatever the label of the one now at its number";
  EXPECT_EQ(first.yVar, 1);
  EXPECT_EQ(second.xVar, 4);
  EXPECT_EQ(second.xMin, 1.0f);
  EXPECT_EQ(second.yVar, 3) << "the variable 2 moved to 3";
  EXPECT_EQ(second.yMin, 1.0f);
  EXPECT_EQ(reordered.xVar, 0) << "the section distance stays";
  EXPECT_EQ(reordered.yVar, 3);
  EXPECT_EQ(reordered.zVar, -2) << "reversed, as it was";
  EXPECT_EQ(reordered.zMin, 1.0f);
  EXPECT_TRUE(followed.windows.marked(kViewSection, 1));
}

// Arrow components follow their variables as the axes do: in the SURFACE
// mode the iso-surface variables, in the others the variables. A component
// whose variable is gone names none, and the window draws no arrows.
TEST_F(WindowVariablesTest, ArrowComponentsFollowTheirVariablesOrNameNone) {
  std::snprintf(writableVariables(collection).isoVars[4].label, sizeof writableVariables(collection).isoVars[4].label,
                "Temperature on top");
  std::snprintf(writableVariables(collection).isoVars[5].label, sizeof writableVariables(collection).isoVars[5].label,
                "Salinity on top");
  const struct Case {
    int mode, u, v;
    int wantU, wantV;
  } cases[] = {
      {kViewScatter, 5, 3, 4, 2},  // oxygen moved down, 3 swapped with 2
      {kViewScatter, 4, 5, 0, 4},  // the potential temperature is gone
      {kViewSurface, 5, 2, 4, 2},  // a built-in iso-surface variable stays
      {kViewSurface, 1, 4, 1, 0},  // the temperature on top is gone
  };
  const auto vars = collection.variables().vars;
  const auto isoVars = collection.variables().isoVars;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.mode << " " << k.u << " " << k.v);
    resetViewModel();
    RCollection& c = collection;
    writableVariables(c).vars = vars;
    writableVariables(c).isoVars = isoVars;
    writableVariables(c).varCount = 5;
    writableVariables(c).isoVarCount = 6;
    WindowSettings& w = window(k.mode, 1, 2, 0);
    w.plotMode = 6;
    w.arrowXComponent = static_cast<uint8_t>(k.u);
    w.arrowYComponent = static_cast<uint8_t>(k.v);
    const WindowVariablesShown before(viewModel(), c.variables());

    writableVariables(c).isoVars[4] = writableVariables(c).isoVars[5];
    writableVariables(c).isoVarCount = 5;
    writableVariables(c).vars[4] = writableVariables(c).vars[5];
    std::swap(writableVariables(c).vars[2], writableVariables(c).vars[3]);
    writableVariables(c).varCount = 4;
    const RedrawRequest followed = before.follow(viewModel(), c.variables());

    EXPECT_EQ(w.arrowXComponent, k.wantU);
    EXPECT_EQ(w.arrowYComponent, k.wantV);
    EXPECT_EQ(drawsArrows(w), k.wantU > 0 && k.wantV > 0);
    EXPECT_TRUE(followed.windows.marked(k.mode, 1));
  }
}

}  // namespace
}  // namespace qel
