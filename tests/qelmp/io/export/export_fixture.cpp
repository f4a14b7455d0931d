/*
 * Builds the source collection that the export tests read, and queues the answers their dialogs
 * receive. The constructor writes the stations, lists three of them as valid and then copies the
 * load flags and criteria, so that a test can check that an export restored them. The other
 * methods only register handlers and answers, which take effect later, when the export opens a
 * dialog or handles events. Tests therefore call them before the export, in the order in which the
 * questions come.
 */
#include "tests/qelmp/io/export/export_fixture.h"

#include <QDialog>
#include <QListWidget>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/export/dialogs/outvarseldlg.h"
#include "tests/support/missing_value.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {

ExportTest::ExportTest() {
  resetDlgParamBlock();
  create(c, "src", {"Depth [m]", "Temperature [\xB0" "C]", "Salinity [psu]"});
  // Variables count from 1, so slot 4 follows the three stored ones. The ratio divides variable 2
  // by variable 3, for example 5.5 / 35 = 0.15714286.
  VariableDef& ratio = writableVariables(c).vars[4];
  setVariableLabel(ratio, "T/S Ratio", 8, 4);
  ratio.kind = static_cast<int32_t>(DerivedKind::Ratio);
  ratio.depCount = 2;
  ratio.deps[0] = 2;
  ratio.deps[1] = 3;
  writableVariables(c).varCount = 4;

  RStation st;
  fillStation(st, "CR1", "1", "B", 350.5f, -10.25f, {{10, 20, 30}, {5.5f, kMiss, 3.25f}, {35, 34.5f, 34.25f}},
              {{0, 0, 0}, {0, 0, 4}, {0, 0, 0}});
  // The listings are expected to show 30, and 200 for 200.7 below: the fraction is dropped, not
  // rounded.
  st.header.deepestDepth = 30.9f;
  EXPECT_EQ(c.writeStation(0, &st, 0), 0);
  fillStation(st, "CR1", "2", "C", 10.0f, 20.0f, {{5}, {kMiss}, {36}}, {{0}, {0}, {4}});
  st.header.deepestDepth = 5.0f;
  EXPECT_EQ(c.writeStation(0, &st, 0), 0);
  fillStation(st, "ABCDEFGHIJKLMNO", "3", "B", 0.125f, 45.5f, {{100, 200}, {1, 2}, {40, 40}}, {{0, 0}, {8, 1}, {0, 0}});
  st.header.deepestDepth = 200.7f;
  EXPECT_EQ(c.writeStation(0, &st, 0), 0);
  fillStation(st, "OTHER", "4", "B", 1.0f, 1.0f, {{1}, {1}, {1}});
  EXPECT_EQ(c.writeStation(0, &st, 0), 0);

  EXPECT_TRUE(c.openStationLists());
  for (int n : {3, 1, 2}) {
    StationListEntry entry;
    entry.station = n;
    EXPECT_TRUE(c.appendValidStation(entry));
  }
  c.resetSelectionCriteria(c.selection.criteria);
  c.selection.criteria.qualityLimit = 1;
  writableVariables(c).loadFlags.fill(0);
  // A mixed pattern, so that an export which leaves all flags set or all cleared is noticed.
  writableVariables(c).loadFlags[1] = writableVariables(c).loadFlags[3] = 1;
  // These copies must come after the changes above, or the comparisons would use the wrong state.
  flagsBefore = c.variables().loadFlags;
  criteriaBefore = c.selection.criteria;
}

void ExportTest::chooseVariables(std::initializer_list<int> list) {
  prompts.onDialog([variables = std::vector<int>(list)](QDialog& dialog) {
    auto& d = dynamic_cast<outvarselDlg&>(dialog);
    d.ListBox1->clearSelection();
    // List rows count from 0, variables from 1.
    for (int v : variables) d.ListBox1->item(v - 1)->setSelected(true);
    d.processOK();
    return 1;
  });
}

void ExportTest::cancelVariables() {
  prompts.onDialog([](QDialog& dialog) {
    // Everything is selected before the cancel, so an export that looked at the selection and not
    // at the dialog's result would go on and be caught.
    dynamic_cast<outvarselDlg&>(dialog).ListBox1->selectAll();
    return 0;
  });
}

void ExportTest::abortAtSecondStation(const std::string& answer) {
  host->onEvents = [this](int calls) {
    if (calls == 2) host->runStatus().setAbortFlag(true);
  };
  prompts.answer(answer);
}

}  // namespace qel::test
