// Atmospheric tracer histories: the reader and the installed tables.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "qelmp/collection/atm_history.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// A history is a text table of year, north and south values, read from the atmhist folder below an
// include path into an AtmHistory. The fixture writes small tables as t.his in a temporary folder
// to test the reader's stopping rules and its row limit, while the last test reads the installed
// tables and checks their order, span and some values. The include path is joined to the rest as
// it stands, so it has to end in a slash.
class AtmHistoryTest : public ::testing::Test {
 protected:
  AtmHistoryTest() { std::filesystem::create_directories(dir.path() + "/atmhist"); }
  std::string include() const { return dir.path() + "/"; }
  void write(const std::string& text) { writeFile(dir.path() + "/atmhist/t.his", text); }
  TempDir dir;
  AtmHistory history;
};

TEST_F(AtmHistoryTest, RowsAfterTheHeaderUpToTheFirstThatIsNotThreeNumbers) {
  // The header is skipped, and carriage returns and repeated blanks do no harm. The empty line
  // ends the table: the row after it has three numbers and would otherwise make the count 3.
  write("CFC-11 [ppt] year north south\n1990.5 250 245.5\r\n1991.5  255   249\n\n1992.5 1 2\n");
  // A leftover count shows that the reader starts from zero instead of adding to what the table
  // held.
  history.count = 99;
  readAtmHistory(include(), "t.his", history);
  ASSERT_EQ(history.count, 2);
  EXPECT_EQ(history.year[1], 1991.5f);
  EXPECT_EQ(history.north[0], 250.0f);
  EXPECT_EQ(history.south[0], 245.5f);
  EXPECT_EQ(history.south[1], 249.0f);
}

TEST_F(AtmHistoryTest, AtMostTwoHundredRowsAreKept) {
  std::string text = "header\n";
  // The years run from 1800 to 2049, of which the first 200 rows are kept. The last one, index
  // 199, is therefore 1999 with a north value of 199.
  for (int k = 0; k < 250; ++k) text += std::to_string(1800 + k) + " " + std::to_string(k) + " 1\n";
  write(text);
  readAtmHistory(include(), "t.his", history);
  ASSERT_EQ(history.count, 200);
  EXPECT_EQ(history.year[199], 1999.0f);
  EXPECT_EQ(history.north[199], 199.0f);
}

TEST_F(AtmHistoryTest, AMissingFileOrANonNumericSecondLineGivesAnEmptyTable) {
  // The second line ends the reading at once, so the valid third line is not reached.
  write("header\nyear north south\n1990 1 2\n");
  history.count = 5;
  readAtmHistory(include(), "t.his", history);
  EXPECT_EQ(history.count, 0);
  history.count = 5;
  readAtmHistory(include(), "absent.his", history);
  EXPECT_EQ(history.count, 0);
}

TEST(InstalledAtmHistories, EveryTracerHasAnIncreasingHistory) {
  std::array<AtmHistory, kAtmTracerCount> tables;
  readAtmHistories(sourceDir() + "/data/include/", tables);
  // One lower limit per tracer, in the order of kAtmHistoryFiles, since t indexes both.
  const float latest[] = {200.0f, 400.0f, 50.0f, 50.0f, 1700.0f};  // well below the values of 2010
  for (int t = 0; t < kAtmTracerCount; ++t) {
    const AtmHistory& h = tables[t];
    ASSERT_GT(h.count, 90) << kAtmHistoryFiles[t];
    EXPECT_LE(h.year[0], 1935.0f) << kAtmHistoryFiles[t];
    EXPECT_GE(h.year[h.count - 1], 2025.0f) << kAtmHistoryFiles[t];
    for (int k = 1; k < h.count; ++k) EXPECT_GT(h.year[k], h.year[k - 1]) << kAtmHistoryFiles[t] << " row " << k;
    // Finds the first row of 2010 or later. The rows are already known to increase, and the
    // assertion below keeps a table that ends earlier from being read past its last row.
    int at2010 = 0;
    while (at2010 < h.count && h.year[at2010] < 2010.0f) ++at2010;
    ASSERT_LT(at2010, h.count);
    EXPECT_GT(h.north[at2010], latest[t]) << kAtmHistoryFiles[t];
    EXPECT_GT(h.south[at2010], latest[t]) << kAtmHistoryFiles[t];
  }
  // CFC-11 in 1994.5 (OCMIP-2): 267.24 ppt in the north, 261.73 in the south.
  const AtmHistory& cfc11 = tables[0];
  // Comparing floats for equality works here because 1994.5 has an exact binary form. If no row
  // matches, k ends at count and the assertion stops the test before the table is read there.
  int k = 0;
  while (k < cfc11.count && cfc11.year[k] != 1994.5f) ++k;
  ASSERT_LT(k, cfc11.count);
  EXPECT_FLOAT_EQ(cfc11.north[k], 267.24f);
  EXPECT_FLOAT_EQ(cfc11.south[k], 261.73f);
}

}  // namespace
}  // namespace qel::test
