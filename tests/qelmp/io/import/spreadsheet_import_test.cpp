// Spreadsheet files: the layout settings, the header parsing of one row,
// and whole files read into a collection, among them files written by the
// spreadsheet export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/spreadsheet_settings.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/text_import_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {
namespace {

// The tests go from the smallest step outwards. Settings are initialised from a path, labels are
// associated with header items, a row is parsed with that association into a StationHeader, and
// the header is validated; later tests run whole files through the same steps.
// prepareSpreadsheetImport reads the labels and lists the source variables before
// importSpreadsheet stores stations. Most files start with this header row and add their data
// columns to it. The degree sign is the single Latin-1 byte B0, and the literal is broken after it
// because a following E would be read as another hex digit.
const std::string kHeader =
    "Cruise\tStation\tType\tmon/day/yr\thh:mm\tLon (\xB0" "E)\tLat (\xB0" "N)\tBot. Depth [m]";

std::vector<std::string> split(const std::string& line) { return splitSpreadsheetLine(line, "\t"); }

TEST(SpreadsheetSettings, DefaultCruiseComesFromTheFileName) {
  struct Case {
    std::string path, cruise;
  };
  // An empty path gives a fixed name, a leading "QEL_" is dropped while the extension stays, and
  // long names are cut to 20 characters. "QELx.txt" keeps its start because the underscore is
  // missing.
  for (const Case& k : {Case{"", "unknown Cruise"}, Case{"/tmp/QEL_MyCruise01.txt", "MyCruise01.txt"},
                        Case{"/d/abcdefghijklmnopqrstuvwxyz0123.txt", "abcdefghijklmnopqrst"},
                        Case{"/d/QELx.txt", "QELx.txt"}}) {
    SpreadsheetImportSettings s;
    initImportSettings(s, k.path);
    EXPECT_STREQ(s.assoc.defaults.cruise, k.cruise.c_str()) << k.path;
    EXPECT_STREQ(s.assoc.defaults.type, "*");
    EXPECT_EQ(s.headerLine, 1);
    EXPECT_EQ(s.firstDataLine, 2);
    EXPECT_EQ(s.missingValue, kMiss);
    // The column list has its full length before any label has been read.
    EXPECT_EQ(s.assoc.column.size(), 108u);
  }
}

TEST(SpreadsheetSettings, OwnLayoutIsRecognisedWithSevenOfItsEightLabelsInAnyCase) {
  EXPECT_EQ(isMetaVariableHeader(split(kHeader + "\tT")), 1);
  EXPECT_EQ(isMetaVariableHeader(split("CRUISE\tSTATION\tTYPE\tMON/DAY/YR\tLON (\xB0" "E)\tLAT (\xB0"
                                       "N)\tBOT. DEPTH [M]\tT")),
            1)
      << "without hh:mm, capitals";
  // Here hh:mm and the latitude are both missing, which leaves six labels. X and Y bring the row
  // back to eight columns, so it is refused for its labels and not for its length.
  EXPECT_EQ(isMetaVariableHeader(split("Cruise\tStation\tType\tmon/day/yr\tLon (\xB0" "E)\tBot. Depth [m]\tX\tY")), 0);
  EXPECT_EQ(isMetaVariableHeader(split("Cruise\tStation")), 0);
  // A flag column is labelled exactly "QF", or "QF:" followed by a variable. Unlike the header
  // labels, it is matched with regard to case.
  EXPECT_EQ(isQualityFlagLabel("QF"), 1);
  EXPECT_EQ(isQualityFlagLabel("QF:Temp"), 1);
  EXPECT_EQ(isQualityFlagLabel("QFX"), 0);
  EXPECT_EQ(isQualityFlagLabel("qf"), 0);
}

TEST(SpreadsheetSettings, ForeignLayoutAssociatesUnitsAndAsksForTheRest) {
  SpreadsheetImportSettings s;
  initImportSettings(s, "x.txt");
  int need = 0;
  const auto labels = split("lon degrees_east\tlat degrees_north\ttime [days since 1950-01-01 00:00:00]\tT");
  // The result counts the items that found a column. The units in the labels decide, so the
  // wording before them does not matter.
  EXPECT_EQ(assocMetaVariables(s, labels, 0, 0, need), 3);
  EXPECT_EQ(need, 1) << "cruise, station, type and depth have no column";
  EXPECT_EQ(s.assoc.meta[5], 0);
  EXPECT_EQ(s.assoc.meta[6], 1);
  // Date is item 3 and its column is 2. Its code depends on the unit: days give 31 here, while
  // hours give 32 in the dialog tests.
  EXPECT_EQ(s.assoc.meta[3], 2);
  EXPECT_EQ(s.assoc.code[3], 31);
  // Column 3 is "T", a data column, and so carries no header item.
  EXPECT_EQ(s.assoc.column[3], -1);

  // Own layout without hh:mm: no dialog, whether interactive or not.
  SpreadsheetImportSettings own;
  initImportSettings(own, "y.txt");
  need = 0;
  const auto ownLabels = split("Cruise\tStation\tType\tmon/day/yr\tLon (\xB0" "E)\tLat (\xB0" "N)\tBot. Depth [m]\tT");
  EXPECT_EQ(assocMetaVariables(own, ownLabels, 1, 1, need), 7);
  EXPECT_EQ(need, 0);
  // A foreign layout without a time column asks only when interactive.
  for (int interactive : {0, 1}) {
    SpreadsheetImportSettings f;
    initImportSettings(f, "z.txt");
    need = 0;
    // The same labels are used as above, but are now passed as a foreign layout. The missing time
    // is then the one open point, and need follows the interactive argument.
    assocMetaVariables(f, ownLabels, 0, interactive, need);
    EXPECT_EQ(need, interactive);
  }
}

TEST(SpreadsheetSettings, RowFillsTheHeaderWithConversionsAndDefaults) {
  SpreadsheetImportSettings s;
  initImportSettings(s, "x.txt");
  int need = 0;
  // The association has to come first, because parseSpreadsheetRow finds the header cells through
  // it.
  assocMetaVariables(s, split(kHeader + "\tT"), 1, 0, need);
  StationHeader h;
  std::vector<std::string> f;
  // The row has nine cells, and nine is returned. Blanks and trailing zeros go from numeric names,
  // so " 2001.0 " becomes "2001" and "12.50" becomes "12.5". The year 98 is read as 1998, and
  // "-30,5" is read as -30.5 and stored as 329.5.
  EXPECT_EQ(parseSpreadsheetRow(s, " 2001.0 \t12.50\tB\t7/4/98\t24:00\t-30,5\t-10.25\t4000\t12,5", 1, h, f), 9);
  EXPECT_STREQ(h.cruise, "2001");
  EXPECT_STREQ(h.station, "12.5");
  EXPECT_STREQ(h.type, "B");
  EXPECT_EQ(h.year, 1998);
  EXPECT_EQ(h.month, 7);
  EXPECT_EQ(h.day, 4);
  EXPECT_FLOAT_EQ(h.lon, 329.5f);
  EXPECT_FLOAT_EQ(h.lat, -10.25f);
  EXPECT_EQ(f[8], "12.5") << "the first comma of a data field becomes a point";
  std::string why;
  // 24:00 passes as a valid time, whereas 25:00 is refused in the validation test below.
  EXPECT_TRUE(validateStationHeader(h, why));
  EXPECT_EQ(h.hour, 0) << "24:00 is midnight of the same day";
  EXPECT_EQ(why, "");

  StationHeader untouched;
  setHeaderText(untouched.cruise, sizeof untouched.cruise, "KEEP");
  // A row with too few cells returns 0 and leaves the header as it was, so the caller can stop
  // without losing the values of the row before.
  EXPECT_EQ(parseSpreadsheetRow(s, "a\tb", 1, untouched, f), 0);
  EXPECT_STREQ(untouched.cruise, "KEEP");

  // A linear conversion of the latitude; no station column gives numbers.
  SpreadsheetImportSettings lin;
  initImportSettings(lin, "x.txt");
  need = 0;
  assocMetaVariables(lin, split("Lat (\xB0" "N)\tT"), 1, 0, need);
  // Code 1 applies factor and offset to the cell: 1000 * 0.01 + 1 = 11. The station name "7" comes
  // from the number passed as the third argument.
  lin.assoc.code[6] = 1;
  lin.assoc.factor[6] = 0.01f;
  lin.assoc.offset[6] = 1.0f;
  StationHeader g;
  parseSpreadsheetRow(lin, "1000\t3", 7, g, f);
  EXPECT_FLOAT_EQ(g.lat, 11.0f);
  EXPECT_STREQ(g.station, "7");
}

TEST(SpreadsheetSettings, ValidationNamesEachFault) {
  StationHeader h;
  h.month = 13;
  h.day = 1;
  h.year = 1998;
  h.hour = 25;
  h.lon = 400;
  std::string why;
  // Date, time and position are all checked even after the first fault, and each adds its own line
  // to the text. The latitude was never set and appears as 0.
  EXPECT_FALSE(validateStationHeader(h, why));
  EXPECT_EQ(why,
            "Invalid date 13/01/1998 (mm/dd/yyyy).\nInvalid time 25:00 (hh.sMM).\nInvalid location 400/0 "
            "(lon/lat).\n\n");
}

// importFile installs an accepting association dialog before each import. Tests that call
// prepareSpreadsheetImport themselves have to install their own.
class SpreadsheetImportTest : public TextImportTest {
 protected:
  // Imports non-interactively with the header association accepted as the
  // labels give it.
  void importFile(const std::string& path) {
    run->headerAssociationDialog = [](const std::vector<std::string>&, SpreadsheetImportSettings&) { return 1; };
    run->importSpreadsheet(path, 0, 1, work);
  }
};

TEST_F(SpreadsheetImportTest, ExportedSpreadsheetIsReadBackIntoTheSameStations) {
  importFile(exportedSpreadsheet());
  ASSERT_EQ(collection->stationCount, 3);
  RStation s1 = stored(1);
  EXPECT_STREQ(s1.header.cruise, "CR1");
  EXPECT_STREQ(s1.header.station, "1");
  EXPECT_STREQ(s1.header.type, "B");
  EXPECT_FLOAT_EQ(s1.header.lon, 350.5f);
  EXPECT_FLOAT_EQ(s1.header.lat, -10.25f);
  ASSERT_EQ(s1.count[1], 3);
  EXPECT_EQ(columnsOf(s1, 3), (std::vector<std::vector<float>>{{10, 20, 30}, {5.5f, kMiss, 3.25f},
                                                                {35, 34.5f, 34.25f}}));
  EXPECT_EQ(flagOf(s1, 2, 2), 4);
  // The count covers present values only: the second of the three temperatures is missing, so it
  // is 2 although the station has 3 samples.
  EXPECT_EQ(s1.count[2], 2);
  RStation s3 = stored(3);
  EXPECT_STREQ(s3.header.cruise, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(flagOf(s3, 2, 0), 8);
  EXPECT_EQ(flagOf(s3, 2, 1), 1);
  RStation s2 = stored(2);
  EXPECT_STREQ(s2.header.type, "C");
  EXPECT_EQ(s2.count[2], 0) << "a variable without values has no block";
}

TEST_F(SpreadsheetImportTest, ReadingDoesNotDependOnTheLocale) {
  // The file is written before the locale changes, so only the reading runs under the decimal
  // comma. A reader that followed the locale would stop at the point and turn 34.5 into 34.
  const std::string path = exportedSpreadsheet();
  QEL_COMMA_LOCALE_OR_SKIP(comma);
  importFile(path);
  ASSERT_EQ(collection->stationCount, 3);
  EXPECT_FLOAT_EQ(valueOf(stored(1), 3, 1), 34.5f);
  EXPECT_FLOAT_EQ(stored(1).header.lat, -10.25f);
}

TEST_F(SpreadsheetImportTest, RowsBreakOnStationIdentityButNotOnTimeOfDay) {
  std::string text = kHeader + "\tDepth [m]\tQF\tSalinity [psu]\n";
  // These two rows differ in time but agree in cruise, station, date and position, so they form
  // one station, which keeps the time of its first row.
  text += "C\t1\t*\t7/14/1998\t09:30\t10\t20\t4000\t5\t0\t35\n";
  text += "C\t1\t*\t7/14/1998\t11:30\t10\t20\t4000\t6\t0\t36\n";
  // The type "*" leaves the choice to the number of rows: up to 250 give "B" and 251 give "C".
  // Stations 2 and 3 sit on either side of that limit.
  for (int i = 0; i < 251; ++i) text += "C\t2\t*\t7/14/1998\t09:30\t10\t20\t4000\t" + std::to_string(i) + "\t0\t35\n";
  for (int i = 0; i < 250; ++i) text += "C\t3\t*\t7/14/1998\t09:30\t10\t20\t4000\t" + std::to_string(i) + "\t\t\n";
  text += "\n";
  importFile(file("rows.txt", text));
  ASSERT_EQ(collection->stationCount, 3);
  RStation s1 = stored(1);
  EXPECT_EQ(s1.count[1], 2) << "a change of time does not start a station";
  EXPECT_EQ(s1.header.hour, 9);
  EXPECT_STREQ(s1.header.type, "B");
  EXPECT_STREQ(stored(2).header.type, "C") << "251 rows";
  RStation s3 = stored(3);
  EXPECT_STREQ(s3.header.type, "B") << "250 rows";
  EXPECT_EQ(s3.count[1], 250) << "the trailing empty line adds no sample";
  EXPECT_EQ(s3.count[3], 0) << "empty salinity cells are missing";
}

TEST_F(SpreadsheetImportTest, StationsWithoutLabelsAreNumberedInFileOrder) {
  // The three rows differ only in longitude, which is enough to separate the stations. With no
  // station column they are named by their order in the file.
  const std::string text = "Cruise\tmon/day/yr\tLon (\xB0" "E)\tLat (\xB0" "N)\tDepth [m]\n"
                           "C\t7/14/1998\t10\t20\t5\nC\t7/14/1998\t11\t20\t5\nC\t7/14/1998\t12\t20\t5\n";
  // Only four of the own labels are present, so the file counts as foreign and the layout dialog
  // is asked. The replacement must fill the line buffer with the header line, because the labels
  // are taken from there.
  run->spreadsheetPropertiesDialog = [](SpreadsheetImportSettings&, ImportState& s, const std::string&) {
    s.lineBuffer = "Cruise\tmon/day/yr\tLon (\xB0" "E)\tLat (\xB0" "N)\tDepth [m]";
    return 1;
  };
  importFile(file("nolabel.txt", text));
  ASSERT_EQ(collection->stationCount, 3);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(std::string(stored(n).header.station), std::to_string(n));
}

TEST_F(SpreadsheetImportTest, FirstRowWithAnImpossibleMonthNamesTheLineOfTheFile) {
  const std::string text = kHeader + "\tDepth [m]\n" + "C\t1\tB\t7/14/1998\t09:30\t10\t20\t4000\t5\n" +
                           "C\t2\tB\t13/14/1998\t09:30\t10\t20\t4000\t5\n";
  importFile(file("month.txt", text));
  EXPECT_EQ(collection->stationCount, 1) << "stations before the fault stay";
  ASSERT_TRUE(prompted("QEL Data Import"));
  bool named = false;
  for (const RecordedPrompt& p : prompts.prompts())
    if (p.text == "Line 3: Invalid date 13/14/1998 (mm/dd/yyyy).\n\n\nImport will be aborted.") named = true;
  EXPECT_TRUE(named);
}

TEST_F(SpreadsheetImportTest, MissingValueMarkAndDecimalCommaInDataCells) {
  const std::string text = kHeader + "\tDepth [m]\tSalinity [psu]\n" +
                           "C\t1\tB\t7/14/1998\t09:30\t10\t20\t4000\t5\t-999\n" +
                           "C\t1\tB\t7/14/1998\t09:30\t10\t20\t4000\t6\t12,5\n" + "C\t1\tB\t7/14/1998\n";
  run->headerAssociationDialog = [](const std::vector<std::string>&, SpreadsheetImportSettings&) { return 1; };
  // Preparing comes first because it sets up run->spreadsheet. The missing value is changed
  // afterwards, and the import is called with 0 as its third argument so that it keeps these
  // settings and does not prepare again.
  ASSERT_GT(run->prepareSpreadsheetImport(file("miss.txt", text), 0), 0);
  EXPECT_EQ(run->state.sourceVariableCount, 2);
  run->spreadsheet.missingValue = -999.0f;
  run->importSpreadsheet(file("miss.txt", text), 0, 0, work);
  ASSERT_EQ(collection->stationCount, 1);
  RStation s = stored(1);
  EXPECT_EQ(s.count[1], 2) << "a short row ends the data";
  // The cell -999 equals the mark set above and is stored as the program's own missing value, not
  // as a number.
  EXPECT_EQ(valueOf(s, 3, 0), kMiss);
  EXPECT_FLOAT_EQ(valueOf(s, 3, 1), 12.5f);
}

TEST_F(SpreadsheetImportTest, SourceVariablesSkipHeaderAndFlagColumns) {
  // After the eight header columns, 0 to 7, come a flag column at 8, A at 9, its flag at 10, an
  // empty label at 11, B at 12 and its flag at 13. The empty label and the flag before A must not
  // become variables.
  std::string header = kHeader + "\tQF\tA\tQF\t\tB\tQF:B";
  for (int i = 0; i < 50; ++i) header += "\tV" + std::to_string(i);
  // This last flag column follows V49, which is beyond the 50 variables taken.
  header += "\tQF\n";
  run->headerAssociationDialog = [](const std::vector<std::string>&, SpreadsheetImportSettings&) { return 1; };
  // The file offers 52 data columns, A, B and V0 to V49, but 50 are taken. The last one is
  // therefore V47.
  ASSERT_EQ(run->prepareSpreadsheetImport(file("cols.txt", header), 0), 50);
  const ImportState& s = run->state;
  EXPECT_STREQ(s.sourceVariables[1].label, "A");
  // Source variables are numbered from 1, while param and ncVarId hold columns counted from 0: the
  // data are in column 9 and the flags in column 10. An ncVarId of 0, as for V47, means that there
  // is no flag column.
  EXPECT_EQ(s.sourceVariables[1].param, 9);
  EXPECT_EQ(s.sourceVariables[1].ncVarId, 10);
  EXPECT_STREQ(s.sourceVariables[2].label, "B");
  EXPECT_EQ(s.sourceVariables[2].ncVarId, 13);
  EXPECT_STREQ(s.sourceVariables[50].label, "V47");
  EXPECT_EQ(s.sourceVariables[50].ncVarId, 0);
}

TEST_F(SpreadsheetImportTest, UnreadableEmptyOrCancelledFilesPrepareNothing) {
  // A result of 0 stands for nothing to import, whatever the cause; a usable file gives the number
  // of its source variables.
  EXPECT_EQ(run->prepareSpreadsheetImport(dir.path() + "/none.txt", 0), 0);
  EXPECT_EQ(run->prepareSpreadsheetImport(file("empty.txt", ""), 0), 0);
  EXPECT_EQ(run->prepareSpreadsheetImport(file("foreign.txt", "a;b;c\n1;2;3\n"), 0), 0)
      << "a foreign layout without its layout dialog";
  run->headerAssociationDialog = [](const std::vector<std::string>&, SpreadsheetImportSettings&) { return 0; };
  EXPECT_EQ(run->prepareSpreadsheetImport(file("cut.txt", "Cruise\tT\n"), 0), 0);
  // The association is accepted this time, so the 0 below comes from the labels alone: eight
  // header items and a flag column leave nothing to import.
  run->headerAssociationDialog = [](const std::vector<std::string>&, SpreadsheetImportSettings&) { return 1; };
  EXPECT_EQ(run->prepareSpreadsheetImport(file("meta.txt", kHeader + "\tQF\n"), 0), 0) << "no data column";
}

}  // namespace
}  // namespace qel::test
