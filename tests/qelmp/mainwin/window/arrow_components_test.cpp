// Arrows of a SCATTER window of current components in the real main window
// through changes of the variable set: the east (U) and north (V)
// components follow their variables when Add/Delete Variables moves V
// above U or deletes a variable listed before them, and when V is deleted
// the arrows and their unit arrow go together. Judged on the screen: each
// station's arrow starts where its U and V place it in the window's ranges
// and points the way its current runs.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/arrow_oracle.h"
#include "tests/qelmp/mainwin/window/current_records.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/user_input.h"
#include "tests/qelmp/mainwin/window/variable_list_answers.h"

namespace qel::test {
namespace {

class ArrowComponentsTest : public P16CWindowTest {
 protected:
  static constexpr int kAddDeleteVariables = cmd::AddDeleteVariables;
  static constexpr int kScatterMode = cmd::ScatterMode;

  RCollection& collection() { return window->session().collection; }
  WindowSettings& arrowWindow() { return viewModel().window(kViewScatter, 1); }
  int variableNumber(const std::string& label) {
    for (int v = 1; v <= collection().variables().varCount; ++v)
      if (collection().variables().vars[static_cast<size_t>(v)].label == label) return v;
    return 0;
  }

  // SCATTER window 1 with the arrows of U and V.
  void showArrows() {
    makeCurrentCollection(temp, root.file("cm"));
    ASSERT_EQ(collection().openFile(root.file("cm.var")), 0);
    dispatch(kScatterMode);
    showArrowsIn(arrowWindow(), variableNumber("U [cm s-1]"), variableNumber("V [cm s-1]"));
    window->views().replot(0);
  }

  // Add/Delete Variables: the row of `label` moved up to row `to`, or
  // deleted when `to` is negative, then OK.
  void changeVariables(const std::string& label, int to) {
    answerVariableListEdit(prompter, label, to);
    chooseCommand(*window, MenuKey::Coll, kAddDeleteVariables);
    ASSERT_EQ(prompter.unusedAnswers(), 0u);
  }

  void expectArrowsPointTheirWay(const std::string& when) {
    EXPECT_EQ(arrowFaults(grabCanvas(), arrowWindow()), "") << when;
  }
};

TEST_F(ArrowComponentsTest, ArrowsFollowTheirComponentsAndGoWithTheirUnitArrow) {
  ASSERT_NO_FATAL_FAILURE(showArrows());
  expectArrowsPointTheirWay("as drawn first");
  EXPECT_EQ(unitArrows(1), std::vector<std::string>{kUnitArrowText});

  ASSERT_NO_FATAL_FAILURE(changeVariables("V [", 2));
  ASSERT_EQ(variableNumber("V [cm s-1]"), 3);
  expectArrowsPointTheirWay("V moved above U");
  EXPECT_EQ(unitArrows(1), std::vector<std::string>{kUnitArrowText});

  ASSERT_NO_FATAL_FAILURE(changeVariables("Temperature", -1));
  ASSERT_EQ(variableNumber("U [cm s-1]"), 3);
  expectArrowsPointTheirWay("a variable before U and V deleted");
  EXPECT_EQ(unitArrows(1), std::vector<std::string>{kUnitArrowText});

  ASSERT_NO_FATAL_FAILURE(changeVariables("V [", -1));
  ASSERT_EQ(variableNumber("V [cm s-1]"), 0);
  EXPECT_EQ(arrowHuePixels(grabCanvas(), arrowWindow()), 0) << "V deleted: neither arrows nor unit arrow";
  EXPECT_EQ(unitArrows(1), std::vector<std::string>{}) << "V deleted: no unit arrow";
}

}  // namespace
}  // namespace qel::test
