// JOA spreadsheets read into a collection whose labels match the file's
// variables, so that the association is made by label without a dialog.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/joa_readers.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/import_inputs.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// Reads small JOA spreadsheets and checks what ends up in the collection and in the messages. The
// JoaHeader tests call the header reader and the cruise prefix function directly. The
// JoaImportTest tests write a file, send it through importFile and then look at the stored
// stations and the recorded prompts. The collection is created before the import, since its labels
// decide where each file column goes.
class JoaImportTest : public ImportTest {
 protected:
  void SetUp() override { create({"PRES", "TEMP", "SALT"}); }
  void importFile(const std::string& path) { run->importJoaSpreadsheet(path, 0, work, kImportJoaSpreadsheet); }
};

// Both the records and the file columns count from one, and a flag column of 0 means that there is
// none. The four values of the row fill columns 8 to 11: PRES 1, TEMP 2 with flag 2 in column 10,
// and SALT 3.
TEST(JoaHeader, VariablesWithTheirFlagColumns) {
  TempDir dir;
  const std::string path = dir.file("h.jos");
  writeFile(path, joaHeader() + joaLine("1", "1", "0", "0", "1-1-2000 0:0", {"1", "2", "2", "3"}));
  AssociationRecord vars[kVariableSlots] = {};
  int32_t count = 0;
  ASSERT_EQ(readJoaHeader(path, vars, count), 3);
  EXPECT_EQ(count, 3);
  EXPECT_STREQ(vars[1].label, "PRES");
  EXPECT_EQ(assocDataColumn(vars[1]), 8);
  EXPECT_EQ(assocFlagColumn(vars[1]), 0);
  EXPECT_STREQ(vars[2].label, "TEMP");
  EXPECT_EQ(assocDataColumn(vars[2]), 9);
  EXPECT_EQ(assocFlagColumn(vars[2]), 10);
  EXPECT_STREQ(vars[3].label, "SALT");
  EXPECT_EQ(assocDataColumn(vars[3]), 11);
  EXPECT_EQ(assocFlagColumn(vars[3]), 0);
}

// The cut comes at the first point, not at the extension, so a.b.c.jos gives a. A long name is
// also limited to 17 characters, here up to the letter q.
TEST(JoaHeader, CruisePrefixIsTheFileNameUpToItsFirstPoint) {
  EXPECT_EQ(joaCruisePrefix("/data/ab12.jos"), "ab12");
  EXPECT_EQ(joaCruisePrefix("/data/a.b.c.jos"), "a");
  EXPECT_EQ(joaCruisePrefix("/data/abcdefghijklmnopqrstuvwxyz.jos"), "abcdefghijklmnopq");
}

TEST_F(JoaImportTest, StationsWithPositionsDatesValuesAndFlags) {
  importFile(file("ab12.jos", joaFixture()));
  ASSERT_EQ(collection->stationCount, 2);
  RStation a = stored(1);
  EXPECT_STREQ(a.header.cruise, "ab12_3");
  EXPECT_STREQ(a.header.station, "12");
  EXPECT_STREQ(a.header.type, "B");
  // The first row gives the position, the others do not move it.
  EXPECT_FLOAT_EQ(a.header.lat, -20.5f);
  EXPECT_FLOAT_EQ(a.header.lon, 329.75f);
  EXPECT_FLOAT_EQ(a.header.bottomDepth, 4500.0f);
  EXPECT_EQ(a.header.day, 15);
  EXPECT_EQ(a.header.month, 3);
  EXPECT_EQ(a.header.year, 1994);
  EXPECT_EQ(a.header.hour, 12);
  EXPECT_EQ(a.header.minute, 30) << "the fraction of the minutes is cut off";
  ASSERT_EQ(a.count[1], 3);
  // One inner vector per variable, one entry per level. The -99.5 has to survive as a real value
  // although it looks like a missing-value code.
  EXPECT_EQ(columnsOf(a, 3),
            (std::vector<std::vector<float>>{{10, 20, 30}, {5.5f, kMiss, 4.25f}, {35.1f, 35.0f, -99.5f}}));
  // WOCE codes 2, 3, 4: good, questionable, bad.
  EXPECT_EQ(flagOf(a, 2, 0), kFlagGood);
  EXPECT_EQ(flagOf(a, 2, 2), kFlagBad);
  EXPECT_EQ(flagOf(a, 3, 0), kFlagUnknown) << "no flag column";

  RStation b = stored(2);
  EXPECT_STREQ(b.header.station, "13");
  EXPECT_EQ(b.header.year, 1994) << "a two-digit year is of the 1900s";
  EXPECT_EQ(b.header.hour, 1);
  EXPECT_EQ(b.header.minute, 5);
  EXPECT_FLOAT_EQ(b.header.lon, 10.0f);
  EXPECT_EQ(flagOf(b, 2, 0), kFlagUnknown) << "an empty flag field";
}

// The number of rows decides the type: 200 rows give a C, 199 a B. The two groups differ in their
// second field, which is what starts the second station.
TEST_F(JoaImportTest, TwoHundredRowsMakeACast) {
  std::string text = joaHeader();
  for (int i = 0; i < 200; ++i)
    text += joaLine("1", "C", "1", "1", "1-7-1998 0:0", {std::to_string(i), "1", "2", "35"});
  for (int i = 0; i < 199; ++i)
    text += joaLine("1", "B", "1", "1", "1-7-1998 0:0", {std::to_string(i), "1", "2", "35"});
  // Counted as a row, this line would raise the second station to 200 samples and so turn it into
  // a C.
  text += "\n";
  importFile(file("rows.jos", text));
  ASSERT_EQ(collection->stationCount, 2);
  EXPECT_STREQ(stored(1).header.type, "C");
  EXPECT_STREQ(stored(2).header.type, "B");
  EXPECT_EQ(stored(2).count[1], 199) << "the trailing empty line adds no sample";
}

TEST_F(JoaImportTest, DamagedFilesLeaveTheCollectionAsItWas) {
  importFile(file("lower.jos", "section" + joaHeader().substr(7) + joaLine("1", "1", "1", "1", "1-1-2000 0:0", {})));
  EXPECT_EQ(collection->stationCount, 0);
  EXPECT_EQ(prompts.prompts().back().caption, "Opening JOA SpreadSheet File ...");
  EXPECT_EQ(prompts.lastText(), "Not a JOA spreadsheet file!");

  importFile(file("date.jos", joaHeader() + joaLine("1", "1", "1", "1", "1994-3-15 0:0", {"1", "2", "2", "3"})));
  EXPECT_EQ(collection->stationCount, 0);
  EXPECT_EQ(prompts.lastText(), "Invalid date 3/1994/15 (m/d/y) on line 2.\n\nImport will be aborted.");

  // A file cut inside its second station keeps the stations before the cut.
  const std::string whole = joaFixture();
  // The last occurrence lies in the last row, so the cut falls inside the second station, which is
  // then not stored.
  importFile(file("cut.jos", whole.substr(0, whole.rfind("\t4500"))));
  EXPECT_EQ(collection->stationCount, 1);
}

}  // namespace
}  // namespace qel::test
