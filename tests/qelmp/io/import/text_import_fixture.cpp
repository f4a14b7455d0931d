/*
 * Fills a small source collection and writes it out through the program's own exports, so that the
 * import tests read real export output. The constructor stores three stations, enters their
 * numbers in the station list and then creates the target with the same labels. Each export helper
 * writes to the test's folder, expects the export to return 3 and hands back the path for the
 * import under test.
 */
#include "tests/qelmp/io/import/text_import_fixture.h"

#include <QDialog>
#include <QListWidget>
#include <gtest/gtest.h>
#include <vector>

#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/io/export/dialogs/outvarseldlg.h"
#include "qelmp/io/export/exports.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {

// The literal is split after \xB0 because C is itself a hex digit and would be taken into the
// escape.
const std::vector<std::string> TextImportTest::kLabels = {"Depth [m]", "Temperature [\xB0" "C]", "Salinity [psu]"};

TextImportTest::TextImportTest() {
  resetDlgParamBlock();
  CollectionTest::create(source, "src", kLabels);
  RStation st;
  fillStation(st, "CR1", "1", "B", 350.5f, -10.25f, {{10, 20, 30}, {5.5f, kMiss, 3.25f}, {35, 34.5f, 34.25f}},
              {{0, 0, 0}, {0, 0, 4}, {0, 0, 0}});
  EXPECT_EQ(source.writeStation(0, &st, 0), 0);
  fillStation(st, "CR1", "2", "C", 10.0f, 20.0f, {{5}, {kMiss}, {36}}, {{0}, {0}, {4}});
  EXPECT_EQ(source.writeStation(0, &st, 0), 0);
  fillStation(st, "ABCDEFGHIJKLMNO", "3", "B", 0.125f, 45.5f, {{100, 200}, {1, 2}, {40, 40}},
              {{0, 0}, {8, 1}, {0, 0}});
  EXPECT_EQ(source.writeStation(0, &st, 0), 0);
  EXPECT_TRUE(source.openStationLists());
  for (int n : {1, 2, 3}) {
    StationListEntry entry;
    entry.station = n;
    EXPECT_TRUE(source.appendValidStation(entry));
  }
  source.resetSelectionCriteria(source.selection.criteria);
  create(kLabels);
}

TextImportTest::~TextImportTest() { source.close(true); }

std::string TextImportTest::exportedSpreadsheet() {
  // Batch mode is set for this export alone and put back to 0, so that the import that follows can
  // run interactively.
  host->runStatus().setBatchMode(2);
  const std::string path = dir.path() + "/sheet.txt";
  EXPECT_EQ(exportSpreadsheet(source, path, &work), 3);
  host->runStatus().setBatchMode(0);
  return path;
}

namespace {

// The variable choice of the listing exports answered with every variable.
void chooseEveryVariable(ScriptedPrompter& prompts) {
  // The cast to a reference throws std::bad_cast if some other dialog comes up, so a wrong dialog
  // can't pass as answered.
  prompts.onDialog([](QDialog& dialog) {
    auto& d = dynamic_cast<outvarselDlg&>(dialog);
    d.ListBox1->selectAll();
    d.processOK();
    return 1;
  });
}

}  // namespace

std::string TextImportTest::exportedQ4x() {
  chooseEveryVariable(prompts);
  const std::string path = dir.path() + "/list.q4x";
  EXPECT_EQ(exportQ4xListing(source, path, &work), 3);
  return path;
}

std::string TextImportTest::exportedQ3x() {
  chooseEveryVariable(prompts);
  const std::string path = dir.path() + "/list.q3x";
  EXPECT_EQ(exportQ3xListing(source, path, &work), 3);
  return path;
}

}  // namespace qel::test
