// The spreadsheet and the two exchange listings, compared with hand-written
// texts of the fixture's three selected stations.
#include <QDialog>
#include <QInputDialog>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/io/export/exports.h"
#include "tests/qelmp/io/export/export_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Pads to n characters but never cuts: a longer text is returned whole. The comparison before the
// subtraction is needed because size_t would wrap around to a huge count.
std::string left(const std::string& s, size_t n) { return s + std::string(n > s.size() ? n - s.size() : 0, ' '); }
std::string right(const std::string& s, size_t n) { return std::string(n > s.size() ? n - s.size() : 0, ' ') + s; }
// One column of a version-4 sample line, and of a version-3 one.
std::string q4(const std::string& value, int flag) {
  // With a one-digit flag this makes 1 + 12 + 1 + 1 = 15 characters, the width of the column
  // numbers above the samples.
  return std::string(1, ' ').append(right(value, 12)).append(" ").append(std::to_string(flag));
}
// These are 13 characters, again the width of the column numbers in that listing.
std::string q3(const std::string& value) { return std::string(1, ' ').append(right(value, 12)); }

// The spreadsheet repeats these fields on every sample line. The longitude 350.5 below is expected
// as stored, not turned into -9.5.
const std::string kMeta3 = "ABCDEFGHIJKLMNO\t3\tB\t7/14/1998\t09:30\t0.125\t45.5\t4000";
const std::string kMeta1 = "CR1\t1\tB\t7/14/1998\t09:30\t350.5\t-10.25\t4000";
const std::string kMeta2 = "CR1\t2\tC\t7/14/1998\t09:30\t10\t20\t4000";
// E is a hex digit, so the literal must end right after \xB0 or the escape would take it in.
const std::string kMetaLabels =
    "Cruise\tStation\tType\tmon/day/yr\thh:mm\tLon (\xB0" "E)\tLat (\xB0" "N)\tBot. Depth [m]";

using TextExportTest = ExportTest;

TEST_F(TextExportTest, SpreadsheetWritesChosenVariablesWithFlagsAndTheMissingValueString) {
  chooseAll();
  prompts.onDialog([](QDialog& dialog) {
    // The blanks around the text must not reach the file, where the expected cells hold a bare
    // -999.
    dynamic_cast<QInputDialog&>(dialog).setTextValue("  -999  ");
    return 1;
  });
  const std::string file = out("sheet.txt");
  EXPECT_EQ(exportSpreadsheet(c, file, &work), 3);
  // The values flagged 8 and 4 appear although the quality limit is 1, so the spreadsheet does not
  // filter by quality. A missing value gets flag 8 whatever flag was stored, and the ratio shows
  // the larger of the two flags written for its inputs: at depth 30 temperature has 4 and salinity
  // 0, which gives 4.
  const std::string expected =
      kMetaLabels + "\tDepth [m]\tQF\tTemperature [\xB0" "C]\tQF\tSalinity [psu]\tQF\tT/S Ratio\tQF\n" +
      kMeta3 + "\t100\t0\t1\t8\t40\t0\t0.025\t8\n" +
      kMeta3 + "\t200\t0\t2\t1\t40\t0\t0.05\t1\n" +
      kMeta1 + "\t10\t0\t5.5\t0\t35\t0\t0.15714286\t0\n" +
      kMeta1 + "\t20\t0\t-999\t8\t34.5\t0\t-999\t8\n" +
      kMeta1 + "\t30\t0\t3.25\t4\t34.25\t0\t0.09489051\t4\n" +
      kMeta2 + "\t5\t0\t-999\t8\t36\t4\t-999\t8\n";
  EXPECT_EQ(readFile(file), expected);
  EXPECT_EQ(lastMessage(), "3 Stations Exported to File\n\n" + file);
  EXPECT_EQ(prompts.prompts().back().caption, "Exporting Station-Data ...");
  EXPECT_EQ(c.variables().loadFlags, flagsBefore);
  // The limit must be back at its old value, although flagged samples were exported.
  EXPECT_EQ(c.selection.criteria.qualityLimit, 1);
}

TEST_F(TextExportTest, SpreadsheetInBatchModeWritesStoredVariablesWithEmptyCellsAndAsksNothing) {
  host->runStatus().setBatchMode(2);
  const std::string file = out("batch.txt");
  EXPECT_EQ(exportSpreadsheet(c, file, &work), 3);
  // The derived ratio is left out here. A missing value leaves both its value and its flag cell
  // empty, which gives three tabs in a row before 34.5.
  const std::string expected = kMetaLabels + "\tDepth [m]\tQF\tTemperature [\xB0" "C]\tQF\tSalinity [psu]\tQF\n" +
                               kMeta3 + "\t100\t0\t1\t8\t40\t0\n" + kMeta3 + "\t200\t0\t2\t1\t40\t0\n" +
                               kMeta1 + "\t10\t0\t5.5\t0\t35\t0\n" + kMeta1 + "\t20\t0\t\t\t34.5\t0\n" +
                               kMeta1 + "\t30\t0\t3.25\t4\t34.25\t0\n" + kMeta2 + "\t5\t0\t\t\t36\t4\n";
  EXPECT_EQ(readFile(file), expected);
  EXPECT_TRUE(prompts.prompts().empty());
}

TEST_F(TextExportTest, SamplesOutsideTheValidationRangeAreLeftOutButTheirStationsCounted) {
  c.selection.criteria.validateVar = 1;
  // Of the six depths, 100, 20 and 30 lie within 15 to 150. Station 2 has only the sample at 5 and
  // so gets no line, yet the result is still 3.
  c.selection.criteria.validateMin = 15.0f;
  c.selection.criteria.validateMax = 150.0f;
  prompts.answer("&Yes");
  chooseVariables({1, 3});
  // The missing-value dialog is cancelled and the export still goes on. No exported cell is
  // missing, so its text does not matter.
  prompts.onDialog([](QDialog&) { return 0; });
  const std::string file = out("range.txt");
  EXPECT_EQ(exportSpreadsheet(c, file, &work), 3);
  EXPECT_EQ(prompts.prompts().front().caption, "Sample selection warning ...");
  EXPECT_EQ(readFile(file), kMetaLabels + "\tDepth [m]\tQF\tSalinity [psu]\tQF\n" + kMeta3 + "\t100\t0\t40\t0\n" +
                                kMeta1 + "\t20\t0\t34.5\t0\n" + kMeta1 + "\t30\t0\t34.25\t0\n");
  EXPECT_EQ(lastMessage(), "3 Stations Exported to File\n\n" + file);
}

TEST_F(TextExportTest, Q4xListingCarriesHeaderColumnsAndFlags) {
  chooseAll();
  const std::string file = out("out.q4x");
  EXPECT_EQ(exportQ4xListing(c, file, &work), 3);
  // The station line ends with the bottom depth, deepest depth, number of samples and number of
  // columns. Station 2 has no temperature and therefore no ratio, so both columns are dropped and
  // its line ends in 1 and 2. Missing values are written as -1e+10 with flag 1, unlike the 8 in
  // the spreadsheet, while flagged values keep their value and flag.
  const std::string expected =
      "QEL4.0 Listing\n File Name: out.q4x\n      Type: HYD\n     Nstat: 3       \n Variables: 4 \n\n" +
      left("Depth [m]", 60) + " 8.2\n" + left("Temperature [\xB0" "C]", 60) + " 8.2\n" + left("Salinity [psu]", 60) +
      " 8.2\n" + left("T/S Ratio", 60) + " 8.4\n\n" +
      "# " + left("ABCDEFGHIJKLMNO", 20) + " " + right("3", 20) + " B  7/14/1998   0.125  45.500  4000   200    2   4\n" +
      right("1", 15) + right("2", 15) + right("3", 15) + right("4", 15) + "\n" +
      q4("100", 0) + q4("1", 8) + q4("40", 0) + q4("0.025", 8) + "\n" +
      q4("200", 0) + q4("2", 1) + q4("40", 0) + q4("0.05", 1) + "\n" +
      "# " + left("CR1", 20) + " " + right("1", 20) + " B  7/14/1998 350.500 -10.250  4000    30    3   4\n" +
      right("1", 15) + right("2", 15) + right("3", 15) + right("4", 15) + "\n" +
      q4("10", 0) + q4("5.5", 0) + q4("35", 0) + q4("0.15714286", 0) + "\n" +
      q4("20", 0) + q4("-1e+10", 1) + q4("34.5", 0) + q4("-1e+10", 1) + "\n" +
      q4("30", 0) + q4("3.25", 4) + q4("34.25", 0) + q4("0.09489051", 4) + "\n" +
      "# " + left("CR1", 20) + " " + right("2", 20) + " C  7/14/1998  10.000  20.000  4000     5    1   2\n" +
      right("1", 15) + right("3", 15) + "\n" + q4("5", 0) + q4("36", 4) + "\n";
  EXPECT_EQ(readFile(file), expected);
  EXPECT_EQ(lastMessage(), "3 Stations Exported to .q4x File\n\n" + file);
  EXPECT_EQ(c.variables().loadFlags, flagsBefore);
  EXPECT_EQ(c.selection.criteria.qualityLimit, 1);
}

TEST_F(TextExportTest, Q4xStationLineKeepsItsColumns) {
  chooseVariables({1});
  const std::string file = out("cols.q4x");
  ASSERT_EQ(exportQ4xListing(c, file, &work), 3);
  const std::string text = readFile(file);
  // The first "# CR1" is station 1, since station 3 comes earlier with another cruise label. The
  // 93 characters reach to the end of the last field, 90 + 3.
  const std::string line = text.substr(text.find("# CR1"), 93);
  // 1-based positions of the fields when every value fits.
  EXPECT_EQ(line.substr(2, 20), left("CR1", 20));
  EXPECT_EQ(line.substr(23, 20), right("1", 20));
  EXPECT_EQ(line.substr(44, 1), "B");
  EXPECT_EQ(line.substr(46, 10), " 7/14/1998");
  EXPECT_EQ(line.substr(57, 7), "350.500");
  EXPECT_EQ(line.substr(65, 7), "-10.250");
  EXPECT_EQ(line.substr(73, 5), " 4000");
  EXPECT_EQ(line.substr(79, 5), "   30");
  // This field follows the deepest depth directly, at 79 + 5 = 84, while the other fields have a
  // blank between them.
  EXPECT_EQ(line.substr(84, 5), "    3");
  EXPECT_EQ(line.substr(90, 3), "  1");
}

TEST_F(TextExportTest, Q3xListingWritesValuesAfterTheQualityFilterAndItsVariableFile) {
  chooseAll();
  const std::string file = out("out.q3x");
  EXPECT_EQ(exportQ3xListing(c, file, &work), 3);
  const std::string miss = "-1e+10";
  // With the limit 1, values flagged 4 and 8 become missing, and so do ratios built on them, while
  // flag 1 passes. Columns are chosen before this filter: station 2 keeps column 3 although its
  // only salinity, flagged 4, is written as missing. Cruise labels are cut to 10 characters.
  const std::string expected =
      "# ABCDEFGHIJ " + right("3", 10) + " B  7/14/1998   0.125  45.500  4000   200    2   4\n" + right("1", 13) +
      right("2", 13) + right("3", 13) + right("4", 13) + "\n" + q3("100") + q3(miss) + q3("40") + q3(miss) + "\n" +
      q3("200") + q3("2") + q3("40") + q3("0.05") + "\n" +
      "# CR1        " + right("1", 10) + " B  7/14/1998 350.500 -10.250  4000    30    3   4\n" + right("1", 13) +
      right("2", 13) + right("3", 13) + right("4", 13) + "\n" + q3("10") + q3("5.5") + q3("35") + q3("0.15714286") +
      "\n" + q3("20") + q3(miss) + q3("34.5") + q3(miss) + "\n" + q3("30") + q3(miss) + q3("34.25") + q3(miss) +
      "\n" + "# CR1        " + right("2", 10) + " C  7/14/1998  10.000  20.000  4000     5    1   2\n" +
      right("1", 13) + right("3", 13) + "\n" + q3("5") + q3(miss) + "\n";
  EXPECT_EQ(readFile(file), expected);
  auto varLine = [](int k, const std::string& label, const char* form) {
    // Labels are cut to 24 characters and padded to 25, so at least one blank stands before the
    // numbers.
    return right(std::to_string(k), 2) + "   " + left(label.substr(0, 24), 25) +
           "     0.0     1.0     0.0    1.00    1.00" + form + "\n";
  };
  EXPECT_EQ(readFile(out("out.var")),
            "Collection: out.q3x   Type: HYD  Nvar:   4  Nstat:     0\n"
            "------------........--------...--------...---------.....\n"
            "No.  Variable                 Min     Max     Start   Tic     Ltic    Form\n"
            ".+---.-----------------------+.------+.------+.------+.------+.------+-.+-+\n" +
                varLine(1, "Depth [m]", "  8.2") + varLine(2, "Temperature [\xB0" "C]", "  8.2") +
                varLine(3, "Salinity [psu]", "  8.2") + varLine(4, "T/S Ratio", "  8.4"));
  EXPECT_EQ(lastMessage(), "3 Stations Exported to .q3x File\n\n" + file);
}

TEST_F(TextExportTest, Q3xVariableFileCutsLongNamesToEightCharacters) {
  chooseVariables({1});
  EXPECT_EQ(exportQ3xListing(c, out("longer_name.q3x"), &work), 3);
  const std::string text = readFile(out("longer_name.var"));
  // The name field is 8 characters wide and followed by two blanks: longer_n fills it, while
  // out.q3x in the test above leaves one blank more.
  EXPECT_EQ(text.substr(0, text.find('\n')), "Collection: longer_n  Type: HYD  Nvar:   1  Nstat:     0");
}

TEST_F(TextExportTest, Q3xNeverReplacesTheVariableFileOfACollection) {
  const std::string before = readFile(c.paths.basePath + ".var");
  chooseAll();
  // The listing's variable file would be named src.var, which is the source collection's own. The
  // export must refuse before it writes anything, the listing included.
  EXPECT_EQ(exportQ3xListing(c, c.paths.basePath + ".q3x", &work), 0);
  EXPECT_EQ(readFile(c.paths.basePath + ".var"), before);
  EXPECT_FALSE(fs::exists(c.paths.basePath + ".q3x"));
  EXPECT_EQ(c.variables().loadFlags, flagsBefore);
}

// The result 0 is also what a cancelled export gives, but here the files are made. The .q3x file
// is empty because it has no header of its own, only station blocks.
TEST_F(TextExportTest, EmptyValidStationListWritesOnlyTheHeaders) {
  c.clearValidStations();
  chooseVariables({1});
  EXPECT_EQ(exportQ4xListing(c, out("empty.q4x"), &work), 0);
  EXPECT_EQ(readFile(out("empty.q4x")), "QEL4.0 Listing\n File Name: empty.q4x\n      Type: HYD\n     Nstat: 0       \n"
                                        " Variables: 1 \n\n" + left("Depth [m]", 60) + " 8.2\n\n");
  chooseVariables({1});
  EXPECT_EQ(exportQ3xListing(c, out("empty.q3x"), &work), 0);
  EXPECT_EQ(readFile(out("empty.q3x")), "");
  // Batch mode starts only here, because the two listings above take their variables from the
  // queued dialogs.
  host->runStatus().setBatchMode(2);
  EXPECT_EQ(exportSpreadsheet(c, out("empty.txt"), &work), 0);
  EXPECT_EQ(readFile(out("empty.txt")), kMetaLabels + "\tDepth [m]\tQF\tTemperature [\xB0" "C]\tQF\tSalinity [psu]\tQF\n");
}

TEST_F(TextExportTest, NumbersUseThePointUnderACommaLocale) {
  // Skips the test where no such locale can be set, since the check would prove nothing there.
  QEL_COMMA_LOCALE_OR_SKIP(locale);
  host->runStatus().setBatchMode(2);
  const std::string file = out("locale.txt");
  const int written = exportSpreadsheet(c, file, &work);
  EXPECT_EQ(written, 3);
  // The line holds fractions in the station fields and in the values, so both ways of writing
  // numbers are covered.
  EXPECT_NE(readFile(file).find(kMeta1 + "\t30\t0\t3.25\t4\t34.25\t0\n"), std::string::npos);
}

}  // namespace
}  // namespace qel::test
