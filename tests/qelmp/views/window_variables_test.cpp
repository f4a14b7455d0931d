// Window variables brought back into range after the variable list changed.
#include "qelmp/views/windows/window_management.h"

#include <gtest/gtest.h>

#include <memory>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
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
    w.redraw = 0;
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
    validateWindowVariables(viewModel(), collection);
    EXPECT_EQ(w.xVar, c.wantX);
    EXPECT_EQ(w.yVar, c.wantY);
    EXPECT_EQ(w.zVar, c.wantZ);
    EXPECT_EQ(w.xMin == kUnsetRange, c.xUnset);
    EXPECT_EQ(w.zMin == kUnsetRange, c.zUnset);
    EXPECT_EQ(w.redraw != 0, c.redraw);
    EXPECT_EQ(w.valid != 0, c.valid);
    EXPECT_EQ(w.isopycnalsOn != 0, c.isopycnals);
    viewModel().windowCounts[c.mode] = 0;
  }
  EXPECT_EQ(viewModel().map.valid, 1);
}

}  // namespace
}  // namespace qel
