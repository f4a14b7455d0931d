// WHP bottle exchange files imported into a fresh collection and read back
// from the stored station files; expected values read off the source files.
#include <gtest/gtest.h>

#include <QDialog>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/dialogs/import_options_dialog.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/support/checkvalue_table.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// Accepts the import options as they stand.
int acceptOptions(QDialog& d) {
  // The pointer cast gives null for a dialog of another type, which is answered with 0 and left
  // untouched.
  auto* options = dynamic_cast<ImportOptionsDialog*>(&d);
  if (!options) return 0;
  options->processOK();
  return 1;
}

// Empty fields between commas are kept, but one after a final comma is not: "a,,b" gives three
// fields, "a," gives one. Quotes have no meaning here.
std::vector<std::string> splitCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// A file that can't be opened gives an empty string. A check that a text is present then fails,
// but a check that a text is absent passes, so the latter proves something only next to one of the
// former.
std::string textOf(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class WhpBottleImportTest : public ImportTest {
 protected:
  // The answer 3 assigns the file's salinity to variable 3, which the tests read back as
  // valueOf(s, 3, i).
  void SetUp() override {
    createWhpBottleCollection();
    questions.answers["Salinity [psu]"] = 3;
  }
  // Interactive import of one file with the options accepted and the summary answered OK.
  void importInteractively(const std::string& path) {
    // Both answers must be in place before the call, because the import runs through its dialog
    // and its summary without returning to the test.
    prompts.onDialog(acceptOptions);
    prompts.answer("&OK");
    run->importWhpBottle(path, 1, work, cmd::ImportWhpBottleFile);
  }
};

// Station numbers passed to stored() and variable numbers start at 1, sample indexes in valueOf()
// and flagOf() at 0. Variable 1 is the depth, so count[1] serves as the number of samples.
TEST_F(WhpBottleImportTest, ReadsStationsOfThePelagiaFile) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-bottle/64PE20050907_hy1.csv");
  importInteractively(path);
  ASSERT_EQ(collection->stationCount, 3);

  // Station 36: two bottles, 1745 and 1997 dbar.
  RStation s36 = stored(1);
  // The cruise label is the section and the expocode joined by an underscore.
  EXPECT_STREQ(s36.header.cruise, "AR07E_64PE20050907");
  EXPECT_STREQ(s36.header.station, "36");
  EXPECT_STREQ(s36.header.type, "B");
  // West longitudes are stored east in 0..360: 20.6220 W becomes 339.378.
  EXPECT_NEAR(s36.header.lon, 360.0f - 20.6220f, 1e-3);
  EXPECT_NEAR(s36.header.lat, 57.5630f, 1e-4);
  EXPECT_EQ(s36.header.year, 2005);
  EXPECT_EQ(s36.header.month, 9);
  EXPECT_EQ(s36.header.day, 25);
  // The time is split into its first two and its last two digits without a carry: 0081 stays hour
  // 0 and minute 81 and does not become 01:21.
  EXPECT_EQ(s36.header.hour, 0);
  EXPECT_EQ(s36.header.minute, 81);  // "0081" as the file has it
  EXPECT_FLOAT_EQ(s36.header.bottomDepth, 2178.0f);
  ASSERT_EQ(s36.count[1], 2);
  // Depths below the pressures by about 1 %, the shallower bottle first.
  EXPECT_GT(valueOf(s36, 1, 0), 1720.0f);
  EXPECT_LT(valueOf(s36, 1, 0), 1745.0f);
  EXPECT_LT(valueOf(s36, 1, 0), valueOf(s36, 1, 1));
  // Samples are sorted by depth, so the deepest one is the last, here index 1 of two.
  EXPECT_FLOAT_EQ(s36.header.deepestDepth, valueOf(s36, 1, 1));
  EXPECT_FLOAT_EQ(valueOf(s36, 2, 0), 3.36f);      // CTDTMP, no flag column
  EXPECT_EQ(flagOf(s36, 2, 0), kFlagUnknown);
  EXPECT_FLOAT_EQ(valueOf(s36, 2, 1), 3.221f);
  EXPECT_FLOAT_EQ(valueOf(s36, 4, 0), 275.9f);     // OXYGEN, code 2
  EXPECT_EQ(flagOf(s36, 4, 0), kFlagGood);
  EXPECT_FLOAT_EQ(valueOf(s36, 6, 1), 12.30f);     // SILCAT
  EXPECT_FLOAT_EQ(valueOf(s36, 7, 0), 17.10f);     // NITRAT
  EXPECT_FLOAT_EQ(valueOf(s36, 17, 0), 2307.3f);   // ALKALI
  EXPECT_FLOAT_EQ(valueOf(s36, 18, 1), 2155.7f);   // TCARBN
  // No SALNTY column: salinity has no source of its own and stays empty.
  EXPECT_EQ(s36.count[3], 0);

  RStation s45 = stored(3);
  EXPECT_STREQ(s45.header.station, "45");
  // The sort shows in this station: the row at 7 dbar stands last in the file but becomes sample
  // 0, and the one at 117 dbar becomes sample 2.
  ASSERT_EQ(s45.count[1], 3);
  EXPECT_FLOAT_EQ(valueOf(s45, 2, 0), 13.271f);  // 7 dbar, last row of the file's three
  EXPECT_FLOAT_EQ(valueOf(s45, 2, 2), 11.028f);  // 117 dbar
  EXPECT_EQ(s45.header.hour, 13);
  EXPECT_EQ(s45.header.minute, 28);

  // back() on an empty list is undefined, so the test has to stop here if nothing was prompted.
  ASSERT_FALSE(prompts.prompts().empty());
  EXPECT_EQ(prompts.prompts().back().caption, "Importing Station-Data ...");
  EXPECT_EQ(prompts.prompts().back().text, "3 Stations Imported from\n\n" + path);
  EXPECT_NE(textOf(collection->paths.basePath + ".log").find("IMPORT     3 Stations " + path), std::string::npos);
}

// The import of this file also ends with the question about a problem report, so the prompts are
// scripted here with one more answer than importInteractively() gives.
TEST_F(WhpBottleImportTest, BottleSalinityFallsBackOnCtdSalinityAndFlagsFollowTheCodes) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-bottle/33RR20080204_mini_hy1.csv");
  prompts.onDialog(acceptOptions);
  prompts.answer("&OK");
  prompts.answer("&No");  // no problem report
  run->importWhpBottle(path, 1, work, cmd::ImportWhpBottleFile);
  ASSERT_EQ(collection->stationCount, 5);

  RStation s1 = stored(1);
  EXPECT_STREQ(s1.header.cruise, "I06S_33RR20080204");
  EXPECT_STREQ(s1.header.station, "1");
  EXPECT_NEAR(s1.header.lat, -33.2152f, 1e-4);
  EXPECT_NEAR(s1.header.lon, 28.0528f, 1e-4);
  EXPECT_EQ(s1.header.hour, 22);  // time of the station's first row, 2207
  EXPECT_EQ(s1.header.minute, 7);
  ASSERT_EQ(s1.count[1], 36);
  // Sorted by depth: 9.2 dbar (SALNTY 35.3130), 9.5 (SALNTY -999, CTDSAL 35.3121).
  EXPECT_FLOAT_EQ(valueOf(s1, 3, 0), 35.3130f);
  EXPECT_EQ(flagOf(s1, 3, 0), kFlagGood);
  EXPECT_FLOAT_EQ(valueOf(s1, 3, 1), 35.3121f);
  EXPECT_FLOAT_EQ(valueOf(s1, 4, 0), 211.4f);  // OXYGEN rather than CTDOXY
  EXPECT_EQ(valueOf(s1, 4, 1), kMiss);         // -999 with code 9
  EXPECT_EQ(flagOf(s1, 4, 1), kFlagUnknown);
  // count holds the values present, not the samples. It reaches 36 because the fallback is decided
  // sample by sample: CTDSAL steps in just where SALNTY is -999.
  EXPECT_EQ(s1.count[3], 36);

  // Station 2: CTDSAL with code 3 gives a questionable salinity.
  RStation s2 = stored(2);
  EXPECT_STREQ(s2.header.station, "2");
  EXPECT_FLOAT_EQ(valueOf(s2, 3, 0), 35.2211f);
  // The flag comes from the column that supplied the value, so a salinity taken from CTDSAL
  // carries the code of CTDSAL.
  EXPECT_EQ(flagOf(s2, 3, 0), kFlagQuestionable);

  // Parameters the collection has no variable for are reported.
  EXPECT_TRUE(prompted("Import Problems Occurred..."));
  const std::string log = textOf(run->state.problemLogPath);
  EXPECT_NE(log.find(" >Unused variables: "), std::string::npos);
  EXPECT_NE(log.find(" >>I06S_33RR20080204"), std::string::npos);
  // The two checks above show that the log was found and holds the report. Without them this one
  // would also pass on a missing log, for which textOf() returns an empty string.
  EXPECT_EQ(log.find("THETA"), std::string::npos);
}

TEST_F(WhpBottleImportTest, ListImportOfTheP16cFileStoresEveryStation) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-bottle/p16c_31WTTUNES_3_example_hy1.csv");
  // A list file holds paths of data files, one to a line. This list has a single entry, so the
  // stations stored are those of that one file.
  const std::string list = file("files.lst", path + "\n");
  prompts.answer("&Yes");  // labels must match for a multi-file import
  prompts.answer("&No");   // no problem report
  // The call is the same as for a single file; the command tells the import that the path names a
  // list.
  run->importWhpBottle(list, 1, work, cmd::ImportWhpBottleList);
  // 106 station numbers; station 225 has two casts 0.051 degrees of
  // longitude apart (150.6528 W and 150.7038 W), which are two stations.
  ASSERT_EQ(collection->stationCount, 107);
  RStation s = stored(1);
  EXPECT_STREQ(s.header.cruise, "P16C_31WTTUNES_3");
  EXPECT_STREQ(s.header.station, "221");
  EXPECT_NEAR(s.header.lon, 360.0f - 150.4812f, 1e-3);
  EXPECT_NEAR(s.header.lat, -17.5102f, 1e-4);
  EXPECT_EQ(s.header.year, 1991);
  EXPECT_EQ(s.header.month, 9);
  EXPECT_EQ(s.header.day, 1);
  EXPECT_EQ(s.header.hour, 9);
  EXPECT_EQ(s.header.minute, 37);
  EXPECT_FLOAT_EQ(valueOf(s, 2, 0), 26.6452f);
  EXPECT_FLOAT_EQ(valueOf(s, 3, 0), 36.0125f);
  EXPECT_FLOAT_EQ(valueOf(s, 4, 0), 211.3f);
  EXPECT_FLOAT_EQ(valueOf(s, 9, 0), 1.736f);  // CFC-11
  // Labels run from 221, so 225 is the fifth station. Its second cast takes number 6 and moves the
  // later stations up by one: label 326 would be number 106 and becomes 107. The split also shows
  // that 0.051 degrees is beyond the limit for one station, while
  // RowsGroupByLabelAndPositionAndFlagsMapByCode shows that 0.04 is within it.
  RStation cast1 = stored(5);
  RStation cast2 = stored(6);
  EXPECT_STREQ(cast1.header.station, "225");
  EXPECT_STREQ(cast2.header.station, "225");
  EXPECT_EQ(cast1.header.day, 2);
  EXPECT_EQ(cast2.header.day, 3);
  RStation last = stored(107);
  EXPECT_STREQ(last.header.station, "326");
  // A list import shows no summary.
  EXPECT_FALSE(prompted("Importing Station-Data ..."));
}

// A pass over every header (station map, inventory) reads the header file in
// blocks: on the real section it gives each station's header and value
// counts exactly as a read of that station alone does.
TEST_F(WhpBottleImportTest, HeadersReadInBlocksEqualSingleReadsOnTheP16cCollection) {
  // The collection is built by the same list import as in the test before, because a fixture
  // starts afresh for each test.
  QEL_SHARED_DATA_OR_SKIP(path, "whp-bottle/p16c_31WTTUNES_3_example_hy1.csv");
  const std::string list = file("files.lst", path + "\n");
  prompts.answer("&Yes");
  prompts.answer("&No");
  run->importWhpBottle(list, 1, work, cmd::ImportWhpBottleList);
  RCollection& c = *collection;
  ASSERT_EQ(c.stationCount, 107);
  // One scan object serves the whole loop. A new one for each station would start over each time
  // and leave the step from one block to the next untested.
  StationHeaderScan scan(c);
  for (int n = 1; n <= c.stationCount; ++n) {
    StationHeader single, scanned;
    // The counts are set to zero again for each station, so that values left from the station
    // before can't pass for a result of this read.
    int16_t singleCounts[kStationVarSlots] = {}, scannedCounts[kStationVarSlots] = {};
    ASSERT_EQ(c.readStationHeader(n, &single, singleCounts), 0) << "station " << n;
    ASSERT_EQ(scan.read(n, scanned, scannedCounts), 0) << "station " << n;
    // memcmp compares the whole record, padding bytes included, so the two reads must agree byte
    // for byte and not just in the fields a test would name.
    EXPECT_EQ(std::memcmp(&single, &scanned, sizeof single), 0) << "station " << n;
    // Variables are numbered from 1, so slot 0 is not compared.
    for (int v = 1; v <= c.variables().storedVarCount; ++v)
      EXPECT_EQ(scannedCounts[v], singleCounts[v]) << n << " var " << v;
  }
  StationHeader last;
  // A null pointer for the counts asks for the header alone. The station is the one the loop read
  // last, so this also covers reading the same number twice.
  ASSERT_EQ(scan.read(107, last, nullptr), 0);
  EXPECT_STREQ(last.station, "326");
  EXPECT_STREQ(last.cruise, "P16C_31WTTUNES_3");
}

// A bottle file of one-sample stations at the pressures and latitudes of
// the published depth table.
TEST_F(WhpBottleImportTest, PressureIsStoredAsTheDepthOfThePublishedTable) {
  QEL_SHARED_DATA_OR_SKIP(depthTable, "checkvalues/unesco1983_depth.csv");
  CheckTable table;
  ASSERT_TRUE(table.read(depthTable)) << table.error();
  // The second line gives the units by position: seven empty fields, then DBAR under CTDPRS, the
  // eighth column.
  std::string text = "BOTTLE,TEST\nEXPOCODE,SECT_ID,STNNBR,DATE,TIME,LATITUDE,LONGITUDE,CTDPRS,CTDTMP\n"
                     ",,,,,,,DBAR,ITS-90\n";
  for (size_t i = 0; i < table.rowCount(); ++i) {
    std::ostringstream row;
    // The station label is the row index plus one, which keeps table rows apart even where they
    // share a latitude. Table row i can then be read back as stored(i + 1).
    row << "X,AB," << i + 1 << ",20000101,1200," << table.value(i, "lat_deg") << ",10,"
        << table.value(i, "P_dbar") << ",5.0\n";
    text += row.str();
  }
  text += "END_DATA\n";
  importInteractively(file("depths.csv", text));
  ASSERT_EQ(collection->stationCount, static_cast<int>(table.rowCount()));
  for (size_t i = 0; i < table.rowCount(); ++i) {
    RStation s = stored(static_cast<int>(i) + 1);
    // The latitude takes part in the conversion from pressure to depth, which is why it is written
    // to the file from the table as well. The tolerance is 1 cm.
    EXPECT_NEAR(valueOf(s, 1, 0), table.value(i, "depth_m"), 0.01) << table.rowText(i);
    EXPECT_FLOAT_EQ(s.header.deepestDepth, valueOf(s, 1, 0));
  }
}

// Small files of the cases the readers must get right.
struct BottleCase {
  std::string name;
  std::string body;  // after the first line "BOTTLE,X"
  int stations;
  // With nullptr the log is not looked at; it does not mean that the log must be empty.
  const char* problem;  // expected in the problem log, or nullptr
};

const char* const kBottleHeader =
    "EXPOCODE,SECT_ID,STNNBR,DATE,TIME,LATITUDE,LONGITUDE,CTDPRS,CTDTMP,SALNTY,SALNTY_FLAG_W\n"
    ",,,,,,,DBAR,ITS-90,PSS-78,\n";

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BottleCase. Without it a failing case would be shown as raw bytes in place of its name.
void PrintTo(const BottleCase& c, std::ostream* os) { *os << c.name; }

class WhpBottleCases : public WhpBottleImportTest, public ::testing::WithParamInterface<BottleCase> {};

// One script serves all the cases, with an answer ready for the problem report in case the file
// raises one.
TEST_P(WhpBottleCases, StoresWhatTheFileHolds) {
  const BottleCase& c = GetParam();
  const std::string text = "BOTTLE,X\n" + c.body;
  prompts.onDialog(acceptOptions);
  prompts.answer("&OK");
  prompts.answer("&No");
  run->importWhpBottle(file("case.csv", text), 1, work, cmd::ImportWhpBottleFile);
  EXPECT_EQ(collection->stationCount, c.stations);
  const std::string log = textOf(run->state.problemLogPath);
  if (c.problem) {
    EXPECT_NE(log.find(c.problem), std::string::npos) << log;
  }
}

// Two rows of station 1 and one of station 2, hence the 2 stations expected where these rows are
// used. END_DATA is left off so that a case can add it or do without.
const std::string kRows = std::string(kBottleHeader) +
                          "E,AB,1,20000101,0930,10.0,-30.0,10,5.0,35.0,2\n"
                          "E,AB,1,20000101,0930,10.0,-30.0,20,4.0,35.1,3\n"
                          "E,AB,2,20000102,0930,10.5,-30.0,10,5.0,35.0,2\n";

INSTANTIATE_TEST_SUITE_P(
    Files, WhpBottleCases,
    ::testing::Values(
        BottleCase{"complete", (kRows + "END_DATA\n"), 2, nullptr},
        BottleCase{"no end marker", kRows, 2, "ended before its END_DATA line: the file was cut short."},
        BottleCase{"cut inside a row", (std::string(kBottleHeader) + "E,AB,1,20000101,0930,10.0,-30.0,10,5.0,35.0,2\n"
                                                               "E,AB,1,2000"),
                   1, "line 5 holds 4 of its 11 fields; the row is left out."},
        BottleCase{"month 13 ends the file", (kRows + "E,AB,3,20001301,0930,11.0,-30.0,10,5.0,35.0,2\nEND_DATA\n"),
                   2, " !ERROR: invalid date 13/01/2000 (mm/dd/yyyy) on line 7. import aborted after 2 stations."},
        BottleCase{"no data rows", (std::string(kBottleHeader) + "END_DATA\n"), 0, nullptr},
        BottleCase{"only comments", "#one\n#two\n", 0, " !ERROR: Not a standard WHP bottle exchange data file."},
        BottleCase{"names without units", "EXPOCODE,STNNBR\n", 0,
                   " !ERROR: Not a standard WHP bottle exchange data file."},
        BottleCase{"rows shorter than the header",
                   (std::string(kBottleHeader) + "E,AB,1,20000101,0930,10.0,-30.0,10\n" + kRows.substr(std::string(kBottleHeader).size()) +
                    "END_DATA\n"),
                   2, nullptr},
        BottleCase{"garbage rows", (std::string(kBottleHeader) + ",,,,,,,,,,\n\x01\x02,,,\nEND_DATA\n"), 0,
                   " !ERROR: invalid date"}),
    [](const ::testing::TestParamInfo<BottleCase>& info) {
      // Test names may hold just letters, digits and underscores, so "no data rows" becomes
      // "no_data_rows". Case names must still differ after this change. The cast is needed because
      // isalnum() is undefined for negative char values.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Cut-short copies of a public bottle file: the cut falls inside the row
// after `kept` complete data rows.
class WhpBottleCutShort : public WhpBottleImportTest, public ::testing::WithParamInterface<int> {};

TEST_P(WhpBottleCutShort, KeepsTheCompleteRowsAndSaysTheFileEndedEarly) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-bottle/33RR20080204_mini_hy1.csv");
  const std::vector<std::string> lines = platform::readTextLines(path);
  size_t names = 1;
  while (names < lines.size() && lines[names].rfind('#', 0) == 0) ++names;
  const size_t firstRow = names + 2;
  const int kept = GetParam();
  // The row to be cut must exist, as lines[firstRow + kept] is read below without a range check.
  ASSERT_LT(firstRow + kept, lines.size());
  std::string text;
  for (size_t i = 0; i < firstRow + kept; ++i) text += lines[i] + "\n";
  // The last row gets 25 characters and no line end, like a file whose transfer broke off.
  text += lines[firstRow + kept].substr(0, 25);
  // What the kept rows hold, read off the text: their stations in order.
  std::vector<std::string> stations;
  // If the column were not found, the index would equal the number of columns; at() below throws
  // for an index outside the row where [] would read past it.
  const size_t stnnbr = [&] {
    const std::vector<std::string> columns = splitCsv(lines[names]);
    return static_cast<size_t>(std::find(columns.begin(), columns.end(), "STNNBR") - columns.begin());
  }();
  for (int r = 0; r < kept; ++r) {
    std::string label = splitCsv(lines[firstRow + r]).at(stnnbr);
    // Leading blanks go, so that the label can equal the stored one. A label of blanks alone
    // becomes empty, since erase(0, npos) removes the whole text.
    label.erase(0, label.find_first_not_of(' '));
    // Rows in succession with the same label count as one station; position is not compared here.
    if (stations.empty() || stations.back() != label) stations.push_back(label);
  }

  prompts.onDialog(acceptOptions);
  prompts.answer("&OK");
  prompts.answer("&No");
  const std::string cut = file("cut_hy1.csv", text);
  run->importWhpBottle(cut, 1, work, cmd::ImportWhpBottleFile);
  ASSERT_EQ(collection->stationCount, static_cast<int>(stations.size()));
  // The samples are added up over the stations. A sum equal to kept shows both that no complete
  // row was lost and that the cut row was not stored.
  int samples = 0;
  for (int n = 1; n <= collection->stationCount; ++n) {
    const RStation st = stored(n);
    EXPECT_EQ(st.header.station, stations[static_cast<size_t>(n - 1)]);
    samples += st.count[1];
  }
  EXPECT_EQ(samples, kept);

  // Two separate messages are expected: one for the file that lacks its end marker and one for the
  // row that was cut.
  const std::string log = textOf(run->state.problemLogPath);
  EXPECT_NE(log.find(cut + " ended before its END_DATA line: the file was cut short."), std::string::npos) << log;
  EXPECT_NE(log.find("fields; the row is left out."), std::string::npos) << log;
  ASSERT_TRUE(prompted("Importing Station-Data ..."));
  // The summary is looked up by its caption, because the question about the problem report may
  // come after it. Its note gives the bare file name, while the log gives the full path.
  for (const RecordedPrompt& p : prompts.prompts()) {
    if (p.caption == "Importing Station-Data ...") {
      EXPECT_EQ(p.text, std::to_string(stations.size()) + " Stations Imported from\n\n" + cut +
                            "\n\ncut_hy1.csv ended early, without its END_DATA line:\nonly its complete rows were "
                            "imported.");
    }
  }
}

// Station 1 of this file has 36 samples, as the test of its salinities shows. With 36 rows kept,
// the cut row is therefore the first of the next station, which must not be stored for it.
INSTANTIATE_TEST_SUITE_P(Rows, WhpBottleCutShort, ::testing::Values(1, 36, 70));

// A row that leaves out its last fields is a sample with the values it
// has; only the last line of a file that ends early is left out.
TEST_F(WhpBottleImportTest, ARowShorterThanTheHeaderGivesTheFieldsItHas) {
  // The second row has 9 of 11 fields and lacks salinity and its flag; the third has 8 and lacks
  // temperature too. Both have a pressure, so three samples are expected, with kMiss for what is
  // not there.
  const std::string text = std::string("BOTTLE,X\n") + kBottleHeader +
                           "E,AB,1,20000101,0930,10.0,-30.0,10,5.0,35.0,2\n"
                           "E,AB,1,20000101,0930,10.0,-30.0,20,4.0\n"
                           "E,AB,1,20000101,0930,10.0,-30.0,30\n"
                           "END_DATA\n";
  importInteractively(file("short.csv", text));
  ASSERT_EQ(collection->stationCount, 1);
  const RStation st = stored(1);
  ASSERT_EQ(st.count[1], 3);
  EXPECT_FLOAT_EQ(valueOf(st, 2, 1), 4.0f);
  EXPECT_FLOAT_EQ(valueOf(st, 3, 1), kMiss);
  EXPECT_FLOAT_EQ(valueOf(st, 2, 2), kMiss);
  EXPECT_EQ(flagOf(st, 3, 0), kFlagGood);
  // END_DATA is present, so the short last row is not taken for a cut one and nothing is reported.
  EXPECT_EQ(textOf(run->state.problemLogPath).find("left out"), std::string::npos);
}

TEST_F(WhpBottleImportTest, AnEmptyFileIsToldToTheUser) {
  const std::string empty = file("empty.csv", "");
  run->importWhpBottle(empty, 1, work, cmd::ImportWhpBottleFile);
  EXPECT_EQ(collection->stationCount, 0);
  // Exactly one prompt is expected: the message about the empty file takes the place of the format
  // error and of the question about a problem report.
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].caption, "Importing Station-Data ...");
  EXPECT_EQ(prompts.prompts()[0].text, "File\n\n" + empty + "\n\nis empty: there is nothing to import.");
}

TEST_F(WhpBottleImportTest, FirstLineMustNameTheFormat) {
  prompts.answer("&OK");
  prompts.answer("&No");
  run->importWhpBottle(file("a.csv", std::string("BOTTL,X\n") + kRows), 1, work, cmd::ImportWhpBottleFile);
  EXPECT_EQ(collection->stationCount, 0);
  EXPECT_NE(textOf(run->state.problemLogPath).find(" !ERROR: Not a standard WHP bottle exchange data file."),
            std::string::npos);
  // The first import stored nothing, so the 2 stations below come from this second file alone. Its
  // lower-case "bottle" shows that the format name is matched without regard to case.
  prompts.onDialog(acceptOptions);
  prompts.answer("&OK");
  run->importWhpBottle(file("b.csv", std::string("bottle,X\n") + kRows), 1, work, cmd::ImportWhpBottleFile);
  EXPECT_EQ(collection->stationCount, 2);
}

TEST_F(WhpBottleImportTest, RowsGroupByLabelAndPositionAndFlagsMapByCode) {
  const std::string text = std::string("BOTTLE,X\n") + kBottleHeader +
                           "E,A,7,20000101,0930,10.0,-30.0,10,5.0,35.0,2\n"
                           "E,A,7,20000101,0930,10.0,-30.0,20,5.0,35.0,3\n"
                           "E,A,7,20000105,0930,10.0,-30.04,30,5.0,35.0,4\n"  // other date, 0.04 away: same station
                           "E,A,7,20000101,0930,10.0,-30.10,40,5.0,35.0,8\n"  // 0.06 away: a new one
                           "E,A,7,20000101,0930,10.0,-30.10,50,5.0,-999,2\n"
                           "E,A,7,20000101,0930,10.0,-30.10,60,5.0,35.0,12\n"
                           "END_DATA\n";
  // The codes of the first station, 2, 3 and 4, come back as good, questionable and bad. Both
  // stations have the label 7 and differ by position alone.
  importInteractively(file("g.csv", text));
  ASSERT_EQ(collection->stationCount, 2);
  RStation a = stored(1);
  EXPECT_STREQ(a.header.cruise, "E");  // a one-character section is left out
  EXPECT_EQ(a.header.hour, 9);
  EXPECT_EQ(a.header.minute, 30);
  ASSERT_EQ(a.count[1], 3);
  EXPECT_EQ(flagOf(a, 3, 0), kFlagGood);
  EXPECT_EQ(flagOf(a, 3, 1), kFlagQuestionable);
  EXPECT_EQ(flagOf(a, 3, 2), kFlagBad);
  RStation b = stored(2);
  ASSERT_EQ(b.count[1], 3);
  EXPECT_EQ(flagOf(b, 3, 0), kFlagQuestionable);  // code 8
  EXPECT_EQ(valueOf(b, 3, 1), kMiss);
  // The file gives this -999 the code 2, but a missing value does not keep a good flag.
  EXPECT_EQ(flagOf(b, 3, 1), kFlagUnknown);
  EXPECT_EQ(flagOf(b, 3, 2), kFlagUnknown);  // code 12 is no WHP code
  // Three samples but two salinities, because the missing one is not counted.
  EXPECT_EQ(b.count[3], 2);
}

}  // namespace
}  // namespace qel::test
