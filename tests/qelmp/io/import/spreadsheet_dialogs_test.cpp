// The two layout dialogs of a foreign spreadsheet, alone and driven through
// whole imports of comma- and tab-separated files, and "Use Default" of the
// import options.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QSpinBox>
#include <string>
#include <vector>

#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/dialogs/hvarassocdlg.h"
#include "qelmp/io/import/dialogs/import_options_dialog.h"
#include "qelmp/io/import/dialogs/spreadshpropertiesdlg.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/spreadsheet_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/qelmp/io/import/import_answers.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/import_inputs.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// Both dialogs take their input from the shared DlgParamBlock and write their results into the
// settings it points to, so the fixtures fill the block before a dialog is constructed. The first
// tests then set widget rows, call the slots directly and compare the settings with the list
// texts. The tests of whole imports cannot reach the dialogs that way, because they open inside
// importSpreadsheet. Their answers are queued in prompts beforehand, in the order in which the
// dialogs open.
std::vector<std::string> items(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

class SpreadsheetPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The block outlives a single test, so values left by an earlier dialog are cleared before
    // this one's pointers go in.
    resetDlgParamBlock();
    std::string text = "# CTD export\n# ship X\na;b;c\n";
    for (int i = 4; i <= 11; ++i) text += std::to_string(i) + ";x;y\n";
    text += "late;header;line\n";
    writeFile(path, text);
    initImportSettings(settings, path);
    // This dialog finds the settings in ptr1, the import state in ptr2 and the file's path in the
    // text. The association dialog below uses the same pointers differently.
    DlgParamBlock.ptr1 = &settings;
    DlgParamBlock.ptr2 = &state;
    DlgParamBlock.setText(path);
  }
  // The order of these members matters: path is initialised from dir, so dir has to be declared
  // first.
  TempDir dir;
  std::string path = dir.file("props.txt");
  SpreadsheetImportSettings settings;
  ImportState state;
};

TEST_F(SpreadsheetPropertiesTest, ListsTheFirstLinesAndTheLabelsOfTheHeaderLine) {
  spreadshpropertiesDlg d;
  EXPECT_EQ(d.windowTitle().toStdString(), "Spreadsheet File Properties");
  // The result is 0 until processOK sets it to 1, so a dialog that is merely opened does not count
  // as accepted.
  EXPECT_EQ(DlgParamBlock.result, 0);
  ASSERT_EQ(d.ListBox1->count(), 9);
  EXPECT_EQ(d.ListBox1->item(0)->text().toStdString(), "1: # CTD export");
  EXPECT_EQ(d.ListBox1->item(8)->text().toStdString(), "9: 9;x;y");
  EXPECT_EQ(d.LineEdit1->text().toStdString(), "-1e+10");
  EXPECT_EQ(d.ComboBox1->count(), 5);
  EXPECT_EQ(d.ComboBox1->itemText(kCommaSeparatorRow).toStdString(), ",");
  EXPECT_EQ(items(d.ListBox2), std::vector<std::string>{"# CTD export"});

  // Row 1 is the semicolon. The slot is called by hand after the row is set, and the effect shows
  // once the header line moves to 3, where "a;b;c" gives three labels.
  d.ComboBox1->setCurrentIndex(1);
  d.newColSepChar();
  d.SpinBox1->setValue(3);  // the spin box tells newHeaderLine itself
  EXPECT_EQ(settings.headerLine, 3);
  EXPECT_EQ(settings.separatorIndex, 1);
  EXPECT_EQ(items(d.ListBox2), (std::vector<std::string>{"a", "b", "c"}));
  // The chosen header line is also left unsplit in the import state's line buffer, not just as
  // labels in the list.
  EXPECT_EQ(state.lineBuffer, "a;b;c");
  // A header line beyond the lines listed still gives its labels.
  d.SpinBox1->setValue(12);
  EXPECT_EQ(items(d.ListBox2), (std::vector<std::string>{"late", "header", "line"}));

  d.SpinBox1->setValue(3);
  d.SpinBox2->setValue(4);
  d.LineEdit1->setText("x");
  // Unreadable text in the missing value field does not block OK: the first data line is still
  // taken and the result is 1.
  d.processOK();
  EXPECT_EQ(settings.missingValue, kMiss) << "a text that is no number keeps the missing value";
  EXPECT_EQ(settings.firstDataLine, 4);
  EXPECT_EQ(DlgParamBlock.result, 1);
  d.LineEdit1->setText("-999");
  d.processOK();
  EXPECT_EQ(settings.missingValue, -999.0f);
}

class HeaderAssociationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetDlgParamBlock();
    initImportSettings(settings, "x.txt");
    int need = 0;
    // The association made from the labels has to exist before the dialog opens, as the dialog
    // shows it. "Cruise" gets item 0 and the "hours since" label gets item 3, the date; "Depth"
    // stays free.
    assocMetaVariables(settings, labels, 0, 1, need);
    // The dialog receives the number of columns in index, the labels in ptr2 and the settings in
    // ptr3. It works on the fixture's own settings, so the tests can read changes there directly.
    DlgParamBlock.index = static_cast<int>(labels.size());
    DlgParamBlock.ptr2 = &labels;
    DlgParamBlock.ptr3 = &settings;
  }
  ScriptedPrompter prompts;
  std::vector<std::string> labels = {"Cruise", "Depth", "hours since 1900-01-01 00:00:00", "x", "lon"};
  SpreadsheetImportSettings settings;
};

TEST_F(HeaderAssociationTest, PairsAreMarkedAndUndoneOnBothSides) {
  hvarassocDlg d;
  EXPECT_EQ(d.windowTitle().toStdString(), "Header Variable Association");
  // A star marks a row that belongs to a pair. The list numbers columns from 1, while the settings
  // count them from 0, so "1: Cruise" is column 0.
  EXPECT_EQ(items(d.ListBox1)[0], "* 1: Cruise");
  EXPECT_EQ(items(d.ListBox1)[1], "  2: Depth");
  EXPECT_EQ(items(d.ListBox2)[0], "* Cruise");
  EXPECT_EQ(items(d.ListBox2)[7], "  Bot. Depth [m]");

  d.ListBox1->setCurrentRow(0);  // a column that carries an item selects the item too
  EXPECT_EQ(d.ListBox2->currentRow(), 0);
  // A selected pair can only be undone: the first three buttons are off and PushButton4 is on.
  EXPECT_FALSE(d.PushButton1->isEnabled());
  EXPECT_FALSE(d.PushButton2->isEnabled());
  EXPECT_FALSE(d.PushButton3->isEnabled());
  EXPECT_TRUE(d.PushButton4->isEnabled());
  d.processUndo();
  // The pair is stored in both directions, meta[item] giving the column and column[column] giving
  // the item, with -1 for none. Undo has to clear both, or one list would still show the pair.
  EXPECT_EQ(settings.assoc.meta[0], -1);
  EXPECT_EQ(settings.assoc.column[0], -1);
  EXPECT_EQ(items(d.ListBox1)[0], "  1: Cruise");

  // Convert stays off for cruise, station and type.
  d.ListBox1->setCurrentRow(3);
  for (int target : {0, 1, 2}) {
    d.ListBox2->setCurrentRow(target);
    EXPECT_TRUE(d.PushButton1->isEnabled());
    EXPECT_FALSE(d.PushButton2->isEnabled()) << target;
  }
  d.ListBox2->setCurrentRow(7);
  d.processAssociate();
  EXPECT_EQ(settings.assoc.meta[7], 3);
  EXPECT_EQ(items(d.ListBox2)[7], "* Bot. Depth [m]");
  // An item paired with another column releases the first.
  d.ListBox2->setCurrentRow(6);
  d.ListBox2->setCurrentRow(7);
  EXPECT_EQ(d.ListBox1->currentRow(), 3) << "an item that has a column selects the column";
  // Column 1 is free while item 7 still belongs to column 3. Associate must be enabled here,
  // otherwise an item could not be moved without an undo.
  d.ListBox1->setCurrentRow(1);
  ASSERT_TRUE(d.PushButton1->isEnabled());
  d.processAssociate();
  // The old column has to be released, or columns 3 and 1 would both claim item 7 while meta[7]
  // can name just one of them.
  EXPECT_EQ(settings.assoc.column[3], -1);
  EXPECT_EQ(settings.assoc.column[1], 7);
  EXPECT_EQ(settings.assoc.meta[7], 1);
}

TEST_F(HeaderAssociationTest, ConversionsOfDateAndPosition) {
  hvarassocDlg d;
  // A time unit as the date needs no chooser (it was associated in advance).
  d.ListBox1->setCurrentRow(2);
  EXPECT_EQ(d.ListBox2->currentRow(), 3);
  d.processUndo();
  // The code is wiped by hand, so the 32 expected below must come from processConvert and cannot
  // be left over from the association made in advance.
  settings.assoc.code[3] = -1;
  EXPECT_TRUE(d.PushButton2->isEnabled());
  d.processConvert();
  EXPECT_EQ(settings.assoc.meta[3], 2);
  EXPECT_EQ(settings.assoc.code[3], 32);
  // An empty record shows that the unit in the label was enough and no chooser was opened.
  EXPECT_TRUE(prompts.prompts().empty());

  // The general linear conversion on the longitude.
  prompts.onDialog([](QDialog& chooser) {
    auto* combo = chooser.findChild<QComboBox*>("ComboBox1");
    combo->setCurrentIndex(1);
    EXPECT_EQ(chooser.windowTitle().toStdString(),
              "Conversion lon -> Lon (\xC2\xB0"
              "E)");
    // The handler knows the chooser just as a QDialog, so the slot is invoked by name through Qt's
    // meta-object system.
    QMetaObject::invokeMethod(&chooser, "processOK");
    return 1;
  });
  prompts.onDialog([](QDialog& linear) {
    linear.findChild<QLineEdit*>("LineEdit1")->setText("0.01");
    linear.findChild<QLineEdit*>("LineEdit2")->setText("0");
    QMetaObject::invokeMethod(&linear, "processOK");
    return 1;
  });
  d.ListBox1->setCurrentRow(4);
  d.ListBox2->setCurrentRow(5);
  d.processConvert();
  EXPECT_EQ(settings.assoc.meta[5], 4);
  EXPECT_EQ(settings.assoc.code[5], 1);
  EXPECT_FLOAT_EQ(settings.assoc.factor[5], 0.01f);
  EXPECT_FLOAT_EQ(settings.assoc.offset[5], 0.0f);
  // Undo, then a plain Associate: the linear conversion stays in force.
  d.processUndo();
  d.ListBox1->setCurrentRow(4);
  d.ListBox2->setCurrentRow(5);
  d.processAssociate();
  EXPECT_EQ(settings.assoc.code[5], 1);
  EXPECT_FLOAT_EQ(settings.assoc.factor[5], 0.01f);
}

TEST_F(HeaderAssociationTest, DefaultsAreTakenAsTheyRead) {
  hvarassocDlg d;
  answerText(prompts, "7/4/1998");
  answerText(prompts, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  answerText(prompts, "12:3x");
  answerText(prompts, "east");
  // The order of the targets must match the queued answers: 3 takes the date, 0 the cruise, 4 the
  // time and 5 the longitude.
  for (int target : {3, 0, 4, 5}) {
    d.ListBox2->setCurrentRow(target);
    d.processDefault();
  }
  const StationHeader& h = settings.assoc.defaults;
  EXPECT_EQ(h.month, 7);
  EXPECT_EQ(h.day, 4);
  EXPECT_EQ(h.year, 1998);
  EXPECT_STREQ(h.cruise, "ABCDEFGHIJKLMNOPQRST") << "25 characters cut to 20";
  EXPECT_EQ(h.hour, 12) << "12:3x reads as 12:3";
  EXPECT_EQ(h.minute, 3);
  EXPECT_FLOAT_EQ(h.lon, 0.0f) << "a longitude that is no number changes nothing";
  // Neither the shortened cruise nor the unreadable longitude brings up a message.
  EXPECT_EQ(prompts.prompts().size(), 0u);
  // The date is shown as it is taken.
  std::string shown;
  prompts.onDialog([&shown](QDialog& ask) {
    shown = dynamic_cast<smpleditDlg&>(ask).LineEdit1->text().toStdString();
    EXPECT_EQ(ask.windowTitle().toStdString(), "Enter Default Date (mm/dd/yyyy):");
    return 0;
  });
  d.ListBox2->setCurrentRow(3);
  d.processDefault();
  // The default was typed as 7/4/1998 but is offered again with two-digit month and day, so the
  // text comes from the stored numbers and not from what was typed.
  EXPECT_EQ(shown, "07/04/1998");
}

// Whole imports of foreign files through both dialogs, installed as the main
// window installs them.
class ForeignSpreadsheetTest : public ImportTest {
 protected:
  void SetUp() override {
    // The variables stand in another order than the columns of the files, Sal before Temp, so an
    // import that matched them by position would fail. Oxygen has no column in either file.
    create({"Pressure [dbar]", "Sal", "Temp", "Oxygen [umol/kg]"});
    run->spreadsheetPropertiesDialog = runSpreadsheetPropertiesDialog;
    run->headerAssociationDialog = [](const std::vector<std::string>& labels, SpreadsheetImportSettings& s) {
      return runHeaderAssociationDialog(labels, s, "IDH_IMPDAT_SPREADSHT");
    };
  }
};

TEST_F(ForeignSpreadsheetTest, CommaSeparatedExportLandsInTheRightVariables) {
  answerProperties(prompts, kCommaSeparatorRow, 1, 2);
  answerAssociation(prompts, {{0, 1}, {1, 6}, {2, 5}, {3, 3}, {4, 4}}, "CTD01");
  run->importSpreadsheet(file("ctd.csv", foreignCsvFixture() + "END,OF,DATA\n"), 0, 1, work);
  ASSERT_EQ(collection->stationCount, 2);
  EXPECT_FALSE(prompted("QEL Data Import")) << "a short last line ends the data quietly";
  RStation a = stored(1);
  EXPECT_STREQ(a.header.cruise, "CTD01");
  EXPECT_STREQ(a.header.station, "7");
  EXPECT_FLOAT_EQ(a.header.lat, -10.25f);
  EXPECT_FLOAT_EQ(a.header.lon, 329.5f);
  EXPECT_EQ(a.header.month, 7);
  EXPECT_EQ(a.header.day, 14);
  EXPECT_EQ(a.header.year, 1998);
  EXPECT_EQ(a.header.hour, 9);
  EXPECT_EQ(a.header.minute, 30);
  // Columns Pressure, Temp, Sal into the variables Pressure, Sal, Temp.
  EXPECT_EQ(columnsOf(a, 3), (std::vector<std::vector<float>>{{10, 20}, {35.1f, 35.0f}, {5.5f, 4.5f}}));
  // No column of the file supplies the fourth variable, so it holds no values.
  EXPECT_EQ(a.count[4], 0);
  RStation b = stored(2);
  EXPECT_STREQ(b.header.station, "8");
  EXPECT_EQ(b.header.day, 15);
  EXPECT_FLOAT_EQ(valueOf(b, 3, 0), 6.25f);
}

TEST_F(ForeignSpreadsheetTest, TabSeparatedFileBelowItsCommentsReportsTheLineOfABadDate) {
  const std::string text =
      "# CTD export\n# ship X\n"
      "Station\tLatitude [degrees_north]\tLongitude [degrees_east]\tDate\tPressure [dbar]\tTemp\tSal\n"
      "1\t10.5\t-20.25\t07/14/1998\t10\t5.5\t35.1\n"
      "1\t10.5\t-20.25\t07/14/1998\t20\t4.5\t35.0\n"
      "2\t11\t-21\t13/15/1998\t5\t6.25\t34.8\n";
  answerProperties(prompts, 0, 3, 4);
  // Only station and date are paired by hand, as the units in the labels of columns 1 and 2
  // identify latitude and longitude.
  answerAssociation(prompts, {{0, 1}, {3, 3}}, "CTD02");
  run->importSpreadsheet(file("ctd.txt", text), 0, 1, work);
  ASSERT_EQ(collection->stationCount, 1);
  RStation a = stored(1);
  EXPECT_FLOAT_EQ(a.header.lat, 10.5f) << "degrees_north needs no association";
  // Western longitudes are stored as degrees east: -20.25 + 360 = 339.75.
  EXPECT_FLOAT_EQ(a.header.lon, 339.75f);
  EXPECT_EQ(a.header.hour, 0) << "no time column";
  EXPECT_EQ(columnsOf(a, 3), (std::vector<std::vector<float>>{{10, 20}, {35.1f, 35.0f}, {5.5f, 4.5f}}));
  bool named = false;
  for (const RecordedPrompt& p : prompts.prompts())
    named = named || p.text == "Line 6: Invalid date 13/15/1998 (mm/dd/yyyy).\n\n\nImport will be aborted.";
  EXPECT_TRUE(named);
}

TEST_F(ForeignSpreadsheetTest, UseDefaultFillsEverySampleOfTheVariable) {
  answerProperties(prompts, kCommaSeparatorRow, 1, 2);
  answerAssociation(prompts, {{0, 1}, {1, 6}, {2, 5}, {3, 3}, {4, 4}}, "CTD01");
  std::string mark;
  // The options dialog is the third to open, after properties and association. Its handler calls
  // processUseDefault, which asks for the value, so the answer "250" is queued behind it.
  prompts.onDialog([&](QDialog& dialog) {
    auto& o = dynamic_cast<ImportOptionsDialog&>(dialog);
    o.targetList()->setCurrentRow(3);
    EXPECT_TRUE(o.useDefaultButton()->isEnabled());
    o.processUseDefault();
    // The text is copied inside the handler, since the dialog is not available once the import has
    // returned.
    mark = o.targetList()->item(3)->text().toStdString();
    EXPECT_FALSE(o.useDefaultButton()->isEnabled());
    EXPECT_TRUE(o.undoButton()->isEnabled());
    o.processOK();
    return 1;
  });
  answerText(prompts, "250");
  prompts.answer("&OK");
  run->importSpreadsheet(file("ctd.csv", foreignCsvFixture()), 1, 1, work);
  EXPECT_EQ(mark, "+ Oxygen [umol/kg]");
  ASSERT_EQ(collection->stationCount, 2);
  for (int n : {1, 2}) {
    const RStation st = stored(n);
    // The default must reach as many samples as the first variable has in that station, not just
    // one sample or one station.
    ASSERT_EQ(st.count[4], st.count[1]) << n;
    for (int i = 0; i < st.count[1]; ++i) {
      EXPECT_FLOAT_EQ(valueOf(st, 4, i), 250.0f);
      // Values filled in from the default carry the unknown flag, as the file says nothing about
      // their quality.
      EXPECT_EQ(flagOf(st, 4, i), kFlagUnknown);
    }
  }
  // Offered only in the spreadsheet import.
  ImportOptionsDialog other(*run, kImportQ4xListing);
  other.targetList()->setCurrentRow(3);
  EXPECT_FALSE(other.useDefaultButton()->isEnabled());
}

}  // namespace
}  // namespace qel::test
