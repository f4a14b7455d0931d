// Export to a new collection: the new collection opened again and read back.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/export/exports.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/qelmp/io/export/export_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Exports from the fixture's collection c, then opens the result as a separate RCollection, so the
// checks see what was written to disk and not what the export held in memory.
class CollectionExportTest : public ExportTest {
 protected:
  // Opens the exported collection read-only into n.
  void open(RCollection& n, const std::string& name) {
    n.paths.setBasePath(out(name));
    n.writable = 0;
    // In a helper, a failed ASSERT leaves the helper but not the calling test, which goes on with
    // a collection that is not open.
    ASSERT_EQ(n.openStationFiles("", 1), 0);
  }
  std::vector<std::vector<float>> columns(RCollection& n, int station) {
    RStation st;
    // EXPECT is used because ASSERT contains a plain return and does not compile in a function
    // that returns a value.
    EXPECT_EQ(n.readStation(station, &st, 0), 0);
    return columnsOf(st, n.variables().storedVarCount);
  }
};

TEST_F(CollectionExportTest, ChosenVariablesOfTheSelectedStationsBecomeStoredOnes) {
  // Variables 1 and 2 are stored in the source, while 4 is the computed ratio; in the new
  // collection they are numbered 1 to 3 and stored alike.
  chooseVariables({1, 2, 4});
  EXPECT_EQ(exportToCollection(c, out("newcol.var"), &work), 3);
  EXPECT_EQ(lastMessage(), "3 Stations Exported to Collection\n\n" + out("newcol"));
  // The export must leave the source's load flags and quality limit as it found them.
  EXPECT_EQ(c.variables().loadFlags, flagsBefore);
  EXPECT_EQ(c.selection.criteria.qualityLimit, 1);

  RCollection n{*host, host->currentStation()};
  open(n, "newcol");
  EXPECT_EQ(n.type, "HYD");
  ASSERT_EQ(n.stationCount, 3);
  ASSERT_EQ(n.variables().storedVarCount, 3);
  EXPECT_STREQ(n.variables().vars[1].label, "Depth [m]");
  // The literal is split because C is also a hex digit: written in one piece, the escape would
  // take it in as part of the character code.
  EXPECT_STREQ(n.variables().vars[2].label,
               "Temperature [\xB0"
               "C]");
  EXPECT_STREQ(n.variables().vars[3].label, "T/S Ratio");
  EXPECT_EQ(n.variables().vars[3].decimals, 4);

  // List order: stations 3, 1, 2 of the source; every value kept whatever its flag.
  RStation st;
  ASSERT_EQ(n.readStation(1, &st, 0), 0);
  EXPECT_STREQ(st.header.cruise, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(columnsOf(st, 3), (std::vector<std::vector<float>>{{100, 200}, {1, 2}, {1.0f / 40, 2.0f / 40}}));
  // start[2] is where the second variable's values begin, so this is the flag of the first
  // temperature. It travels with the value.
  EXPECT_EQ(st.flags[st.start[2]], 8);
  // A missing temperature also makes the ratio missing, and the gap keeps its place in the column.
  EXPECT_EQ(columns(n, 2), (std::vector<std::vector<float>>{
                               {10, 20, 30}, {5.5f, kMiss, 3.25f}, {5.5f / 35, kMiss, 3.25f / 34.25f}}));
  ASSERT_EQ(n.readStation(3, &st, 0), 0);
  EXPECT_STREQ(st.header.station, "2");
  EXPECT_FLOAT_EQ(st.header.lon, 10.0f);
  EXPECT_EQ(columnsOf(st, 3), (std::vector<std::vector<float>>{{5}, {}, {}}));
  EXPECT_NE(readFile(out("newcol.log")).find("CREATE"), std::string::npos);
}

// The return value and the message count the three selected stations, though the one with only
// depth values is not written.
TEST_F(CollectionExportTest, StationWithoutTheFirstChosenVariableIsLeftOutButCounted) {
  chooseVariables({2, 3});
  EXPECT_EQ(exportToCollection(c, out("temps.var"), &work), 3);
  EXPECT_EQ(lastMessage(), "3 Stations Exported to Collection\n\n" + out("temps"));
  RCollection n{*host, host->currentStation()};
  open(n, "temps");
  EXPECT_EQ(n.stationCount, 2);
}

// The ratio becomes variable 1 of the new collection. The station without temperatures has no
// ratio either and is left out, but is still counted in the result.
TEST_F(CollectionExportTest, OnlyDerivedVariablesChosenGiveACollectionOfTheComputedValues) {
  chooseVariables({4});
  EXPECT_EQ(exportToCollection(c, out("ratio.var"), &work), 3);
  RCollection n{*host, host->currentStation()};
  open(n, "ratio");
  ASSERT_EQ(n.variables().storedVarCount, 1);
  EXPECT_STREQ(n.variables().vars[1].label, "T/S Ratio");
  ASSERT_EQ(n.stationCount, 2);
  EXPECT_EQ(columns(n, 1), (std::vector<std::vector<float>>{{1.0f / 40, 2.0f / 40}}));
}

TEST_F(CollectionExportTest, TheOpenCollectionIsNeverTheTarget) {
  // The data file's bytes are kept for comparison, because a refusal that came after the file had
  // been opened for writing would already have destroyed it.
  const std::string before = readFile(c.paths.basePath + ".dob");
  chooseAll();
  EXPECT_EQ(exportToCollection(c, c.paths.basePath + ".var", &work), 0);
  EXPECT_EQ(readFile(c.paths.basePath + ".dob"), before);
  EXPECT_EQ(c.variables().loadFlags, flagsBefore);
  RStation st;
  // Reading a station shows that the source is still open and usable after the refusal.
  EXPECT_EQ(c.readStation(1, &st, 0), 0);
}

}  // namespace
}  // namespace qel::test
