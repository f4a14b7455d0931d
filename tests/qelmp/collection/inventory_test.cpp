// The inventory: records per cruise and type, the .inv file and its text.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bromlet/byteorder.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/inventory.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

TEST(InventoryText, HistogramCellsAndSeparators) {
  int32_t counts[52] = {};
  counts[1] = 200;
  counts[2] = 200;  // 100 %
  counts[3] = 110;  // 55 %
  counts[4] = 0;    // absent
  counts[5] = 18;   // 9 %
  counts[10] = 199;
  counts[11] = 1;
  // A cell is the tens digit of the variable's share of counts[1], capped at 9: 110 of 200 is 55
  // %, so 5. Variable 1 gets no cell, a count of 0 a blank, and 1 of 200 still a 0. A dot follows
  // variable 5 and a bar variable 10.
  EXPECT_EQ(formatHistogramString(counts, 12, 255), "95 0.    9|0 ");
  EXPECT_EQ(formatHistogramString(counts, 1, 255), "");
  for (int v = 2; v <= 50; ++v) counts[v] = 100;
  const std::string all = formatHistogramString(counts, 50, 255);
  // Variables 2 to 50 give 49 cells, and a separator after every fifth variable up to 50 adds 10.
  EXPECT_EQ(all.size(), 49u + 10u) << all;
  EXPECT_EQ(all.substr(0, 11), "5555.55555|");
  // With a limit of 20 the text may grow while it is no longer than 17: variable 15 and its dot
  // reach exactly 17, so variable 16 still goes in and makes 18.
  EXPECT_EQ(formatHistogramString(counts, 50, 20).size(), 18u) << "stops once past the limit - 3";
}

TEST(InventoryText, RecordLine) {
  CRUISEINFO r;
  std::strcpy(r.label, "06MT18_1");
  std::strcpy(r.type, "C");
  r.stationCount = 3;
  r.minLabel = 7;
  r.maxLabel = 129;
  r.firstStation = 4;
  r.lastStation = 9;
  r.lonMin = -0.7f;
  r.lonMax = 12.9f;
  r.latMin = -45.5f;
  r.latMax = 3.2f;
  r.dateMin = 19910305;
  r.dateMax = 19911231;
  r.valueCounts[1] = 10;
  r.valueCounts[2] = 10;
  r.valueCounts[3] = 4;
  // Degrees are cut toward zero, not rounded down: -0.7 becomes 0 and -45.5 becomes -45. The
  // closing cells are 9 for 10 of 10, 4 for 4 of 10 and a blank for variable 4, which has no
  // values.
  EXPECT_EQ(formatCruiseInfoLine(r, 4), "06MT18_1\tC\t(7:129)\t(0:12)\t(-45:3)\t(03/05/1991:12/31/1991)\t(4:9)\t3\t94 ");
  CRUISEINFO none;
  none.minLabel = 99999999;
  EXPECT_EQ(formatCruiseInfoLine(none, 1), "\t\t(99999999:0)\t(0:0)\t(0:0)\t(00/00/0000:00/00/0000)\t(0:0)\t0\t");
}

class InventoryTest : public CollectionTest {
 protected:
  // Station number 0 makes writeStation append, so stations are numbered in the order of the
  // calls. The columns hold one list per variable, depth first. A failed ASSERT here leaves only
  // this helper, not the calling test.
  void addStation(RCollection& c, const char* cruise, const char* label, const char* type, float lon, float lat,
                  int16_t year, int16_t month, int16_t day, std::vector<std::vector<float>> columns) {
    RStation st;
    fillStation(st, cruise, label, type, lon, lat, columns);
    st.header.year = year;
    st.header.month = month;
    st.header.day = day;
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  }
  // Overwrites bytes of a collection's header file, as damage would.
  void damageHeaderFile(const std::string& name, size_t at, const void* bytes, size_t size) {
    std::string hob = readFile(base(name) + ".hob");
    // The bytes are replaced in place and the text does not grow, so at + size must lie within the
    // file. Callers let the writing collection go out of scope first and open the file anew
    // afterwards.
    std::memcpy(hob.data() + at, bytes, size);
    writeFile(base(name) + ".hob", hob);
  }
  // Four stations: cruise "B2" bottle and CTD, cruise "A1" twice.
  void fill(RCollection& c) {
    // The tests count on this order: stations 1 and 3 are B2 with types B and C, 2 and 4 are A1
    // with type B. Their samples are 2 + 3 + 1 + 1 = 7.
    addStation(c, "B2", "12abc", "B", 10.0f, 5.0f, 1990, 3, 4, {{1, 2}, {1, kMiss}, {kMiss, kMiss}});
    addStation(c, "A1", "A7", "B", 350.0f, -20.0f, 1991, 1, 2, {{1, 2, 3}, {4, 5, 6}, {7, kMiss, kMiss}});
    addStation(c, "B2", "3", "C", 12.0f, 6.0f, 1989, 12, 31, {{1}, {2}, {3}});
    addStation(c, "A1", "40", "B", 340.0f, -22.5f, 1992, 7, 8, {{1}, {kMiss}, {3}});
    c.writeVarFile(c.paths.basePath);
  }
};

TEST_F(InventoryTest, OneRecordPerCruiseAndType) {
  RCollection c(*host, host->currentStation());
  create(c, "inv", {"Depth [m]", "Temperature", "Salinity"});
  EXPECT_EQ(c.makeCruiseTable(1), 0) << "an empty collection";
  fill(c);
  ASSERT_EQ(c.makeCruiseTable(1), 3);
  EXPECT_EQ(c.cruiseCount, 3);
  EXPECT_EQ(c.sampleCount, 7);
  // Records are ordered by cruise label, not by arrival: A1 comes first although station 1 belongs
  // to B2.
  const CRUISEINFO& a = c.cruises[0];
  EXPECT_STREQ(a.label, "A1");
  EXPECT_EQ(a.stationCount, 2);
  EXPECT_EQ(a.minLabel, 40) << "A7 does not read as a number";
  EXPECT_EQ(a.maxLabel, 40);
  EXPECT_EQ(a.firstStation, 2);
  EXPECT_EQ(a.lastStation, 4);
  EXPECT_EQ(a.lonMin, 340.0f);
  EXPECT_EQ(a.latMin, -22.5f);
  EXPECT_EQ(a.dateMin, 19910102.0);
  EXPECT_EQ(a.dateMax, 19920708.0);
  // Sums over stations 2 and 4, missing values not counted: depth 3 + 1, temperature 3 + 0,
  // salinity 1 + 1. These give the cells 75 in the .inv line below, from 3 of 4 and 2 of 4.
  EXPECT_EQ(a.valueCounts[1], 4);
  EXPECT_EQ(a.valueCounts[2], 3);
  EXPECT_EQ(a.valueCounts[3], 2);
  EXPECT_STREQ(c.cruises[1].label, "B2");
  EXPECT_STREQ(c.cruises[1].type, "B");
  EXPECT_EQ(c.cruises[1].minLabel, 12) << "12abc counts as 12";
  EXPECT_STREQ(c.cruises[2].type, "C");

  std::string line;
  // Two records are labelled B2; the look-up gives the first, type B. Letter case must match.
  ASSERT_TRUE(c.findCruiseInfoLine("B2", line));
  EXPECT_EQ(line, "B2\tB\t(12:12)\t(10:10)\t(5:5)\t(03/04/1990:03/04/1990)\t(1:1)\t1\t5 ");
  EXPECT_FALSE(c.findCruiseInfoLine("b2", line));

  c.writeInventory();
  const std::string inv = readFile(base("inv") + ".inv");
  // The version line takes 8 characters with its line break, so the search from 8 finds the end of
  // the second line.
  EXPECT_EQ(inv.substr(0, inv.find('\n', 8) + 1), "INV1.05\n3 cruises 4 stations 7 samples\n");
  EXPECT_NE(inv.find("\nA1\tB\t(40:40)\t(340:350)\t(-22:-20)\t(01/02/1991:07/08/1992)\t(2:4)\t2\t75\n"),
            std::string::npos)
      << inv;
}

TEST_F(InventoryTest, ValidListInventoryFollowsTheList) {
  RCollection c(*host, host->currentStation());
  create(c, "valid", {"Depth [m]", "Temperature", "Salinity"});
  fill(c);
  ASSERT_TRUE(c.openStationLists());
  c.makeCruiseTable(1);
  ASSERT_TRUE(c.appendValidStation({3, 0, 0, 0, 0}));
  // Mode 0 builds the table of the listed stations in selection.validCruises, apart from the whole
  // table in cruises that mode 1 fills. Station 3 is the only one of B2 type C, hence one record.
  EXPECT_EQ(c.makeCruiseTable(0), 1);
  EXPECT_STREQ(c.selection.validCruises[0].type, "C");
  EXPECT_EQ(c.cruiseCount, 3) << "the whole table stays";
  for (int n : {1, 2, 4}) c.appendValidStation({n, 0, 0, 0, 0});
  EXPECT_EQ(c.makeCruiseTable(0), 3) << "all stations listed: a copy of the whole table";
}

TEST_F(InventoryTest, InventoryFileIsReadWhileFreshAndRebuiltOtherwise) {
  RCollection c(*host, host->currentStation());
  create(c, "fresh", {"Depth [m]", "Temperature", "Salinity"});
  fill(c);
  const std::string inv = base("fresh") + ".inv";
  EXPECT_EQ(c.checkInventory(0), 3) << "missing: rebuilt";
  ASSERT_TRUE(fs::exists(inv));
  const std::string built = readFile(inv);

  // A fresh file is read, not rebuilt: a changed station count in it shows.
  std::string edited = built;
  // Only A1's record holds this text. The false count of 9 marks the file: a table showing 9 was
  // read from it, one showing 2 was rebuilt from the stations.
  edited.replace(edited.find("\t2\t75"), 5, "\t9\t75");
  writeFile(inv, edited);
  // Setting the time 5 seconds past the header file's makes the inventory newer without relying on
  // how fast the test runs or how finely the file system keeps times.
  fs::last_write_time(inv, fs::last_write_time(base("fresh") + ".hob") + std::chrono::seconds(5));
  c.checkInventory(0);
  EXPECT_EQ(c.cruises[0].stationCount, 9);

  // Each case spoils one thing that must make checkInventory(0) distrust the file. The last one
  // cuts off the final B2 record while the second line still promises 3 cruises.
  struct Case {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"older than the header file",
       [&] { fs::last_write_time(inv, fs::last_write_time(base("fresh") + ".hob") - std::chrono::seconds(5)); }},
      {"another version", [&] { writeFile(inv, "INV1.04" + edited.substr(7)); }},
      {"a record count beyond the stations", [&] { writeFile(inv, "INV1.05\n30 cruises 4 stations 7 samples\n"); }},
      {"records missing", [&] { writeFile(inv, edited.substr(0, edited.rfind("\nB2"))); }},
  };
  for (const Case& k : cases) {
    // The previous round's rebuild replaced the file, so the edited text with its 9 is put back
    // before each case.
    writeFile(inv, edited);
    k.spoil();
    // All cases but the first are dated newer than the header file, so that their content, not
    // their age, causes the rebuild.
    if (std::string(k.what).find("older") == std::string::npos)
      fs::last_write_time(inv, fs::last_write_time(base("fresh") + ".hob") + std::chrono::seconds(5));
    EXPECT_EQ(c.checkInventory(0), 3) << k.what;
    EXPECT_EQ(c.cruises[0].stationCount, 2) << k.what;
    EXPECT_EQ(readFile(inv), built) << k.what;
  }
}

TEST_F(InventoryTest, ReadBackInventoryEqualsTheBuiltOne) {
  RCollection c(*host, host->currentStation());
  create(c, "same", {"Depth [m]", "Temperature", "Salinity"});
  fill(c);
  c.checkInventory(1);
  // A copy, since readInventory fills c.cruises again. The sample count is set to 0 below so that
  // a right value can only come from the file.
  const std::vector<CRUISEINFO> built = c.cruises;
  const int samples = c.sampleCount;
  fs::last_write_time(base("same") + ".inv", fs::last_write_time(base("same") + ".hob") + std::chrono::seconds(5));
  c.sampleCount = 0;
  ASSERT_TRUE(c.readInventory());
  ASSERT_EQ(c.cruises.size(), built.size());
  EXPECT_EQ(c.sampleCount, samples);
  for (size_t i = 0; i < built.size(); ++i) {
    // The file keeps whole degrees and one digit per variable, so -22.5 comes back as -22; the
    // records are therefore compared as text lines.
    EXPECT_EQ(formatCruiseInfoLine(c.cruises[i], 3), formatCruiseInfoLine(built[i], 3));
    EXPECT_EQ(c.cruises[i].firstStation, built[i].firstStation);
    EXPECT_EQ(c.cruises[i].dateMax, built[i].dateMax);
  }
}

TEST_F(InventoryTest, ReadOnlyCollectionRebuildsInMemoryAndWritesNothing) {
  {
    RCollection c(*host, host->currentStation());
    create(c, "ro", {"Depth [m]", "Temperature", "Salinity"});
    fill(c);
  }
  RCollection c(*host, host->currentStation());
  // fill() builds no inventory, so the read-only collection finds none and has to make the table
  // from its stations.
  ASSERT_EQ(reopen(c, "ro", false), 0);
  EXPECT_EQ(c.checkInventory(0), 3);
  EXPECT_FALSE(fs::exists(base("ro") + ".inv"));
  EXPECT_FALSE(fs::exists(base("ro") + ".cid"));
}

TEST_F(InventoryTest, CruiseIdsInTheCollectionsByteOrder) {
  for (const char* magic : {"QEL4.0", "QELsol"}) {
    // The magic decides the byte order of the files, QELsol meaning big-endian, and must be set
    // before the collection is created.
    host->setStationFileMagic(magic);
    const std::string name = std::string("ids") + magic[3];
    RCollection c(*host, host->currentStation());
    create(c, name, {"Depth [m]", "Temperature", "Salinity"});
    EXPECT_EQ(c.readCruiseIds(1), std::vector<int32_t>{}) << "no stations";
    fill(c);
    const std::string cid = base(name) + ".cid";
    EXPECT_EQ(c.readCruiseIds(1), (std::vector<int32_t>{0, 0, 0, 0})) << "no inventory: zeros";
    EXPECT_FALSE(fs::exists(cid));
    c.makeCruiseTable(1);  // writes the ids
    // An id is the station's record index in the cruise table, from 0: A1 is 0, B2 type B is 1, B2
    // type C is 2.
    const std::vector<int32_t> expected{1, 0, 2, 0};
    const std::string raw = readFile(cid);
    ASSERT_EQ(raw.size(), 16u);
    bromlet::RecordReader r(raw.data(), raw.size(),
                            std::string(magic) == "QELsol" ? bromlet::ByteOrder::Big : bromlet::ByteOrder::Little);
    // Four bytes per station put station 3's id at offset 8; it is the 2, which reads differently
    // in the wrong byte order.
    EXPECT_EQ(r.i32(8), 2);
    EXPECT_EQ(c.readCruiseIds(0), expected);
    writeFile(cid, raw.substr(0, 8));
    // Mode 0 takes the file as it is: 8 bytes hold the ids of stations 1 and 2 only.
    EXPECT_EQ(c.readCruiseIds(0), (std::vector<int32_t>{1, 0, 0, 0})) << "a short file leaves zeros";
    EXPECT_EQ(c.readCruiseIds(1), expected) << "mode 1 rebuilds";
    EXPECT_EQ(readFile(cid), raw);
  }
}

TEST_F(InventoryTest, AStationWhoseHeaderCannotBeReadKeepsIdZero) {
  {
    RCollection c(*host, host->currentStation());
    create(c, "damaged", {"Depth [m]", "Temperature", "Salinity"});
    fill(c);
  }
  const int32_t tooMany = 200000;
  // The header file starts with 6 bytes, then has 86 per station: 80 and a 2-byte count for each
  // of 3 variables. Station 3 follows two records, and its value count lies 76 bytes into its own.
  damageHeaderFile("damaged", 6 + 2 * 86 + 76, &tooMany, 4);  // station 3's value count
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "damaged"), 0);
  c.makeCruiseTable(1);
  EXPECT_EQ(c.cruiseCount, 2) << "the damaged station is left out";
  // Station 3's 0 means no record was found, yet it equals A1's index, so the id alone does not
  // tell the two apart.
  EXPECT_EQ(c.readCruiseIds(1), (std::vector<int32_t>{1, 0, 0, 0}));
}

// The table's pass finds the ids itself; they must be those the look-up of
// each station in the finished table gives. A station whose value counts
// are refused is left out of the table, yet belongs to its cruise record
// when the record's station range holds it.
TEST_F(InventoryTest, IdsFromTheTablesPassAreThoseOfTheLookUp) {
  {
    RCollection c(*host, host->currentStation());
    create(c, "refused", {"Depth [m]", "Temperature", "Salinity"});
    fill(c);
    addStation(c, "B2", "7", "B", 11.0f, 5.5f, 1990, 3, 5, {{1, 2}, {1, 2}, {3, 4}});
    addStation(c, "B2", "8", "B", 11.5f, 5.5f, 1990, 3, 6, {{1}, {1}, {3}});
    c.writeVarFile(c.paths.basePath);
  }
  const int16_t moreThanSamples = 9;
  // Variable counts start at byte 80 of a record, 2 bytes each, so temperature's is at 82. Station
  // 5 has 2 samples, and a count of 9 cannot fit them.
  damageHeaderFile("refused", 6 + 4 * 86 + 82, &moreThanSamples, 2);  // station 5's temperature count
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "refused"), 0);
  ASSERT_EQ(c.checkInventory(1), 3);
  EXPECT_EQ(c.cruises[1].stationCount, 2) << "station 5 is left out of B2/B";
  EXPECT_EQ(c.cruises[1].lastStation, 6);
  // Mode 0 must come first: it reads the ids the table's pass wrote, while mode 1 finds them by
  // look-up and writes the file anew. Station 5 gets id 1 both ways, as B2 type B spans stations 1
  // to 6.
  const std::vector<int32_t> written = c.readCruiseIds(0);
  EXPECT_EQ(written, (std::vector<int32_t>{1, 0, 2, 0, 1, 1}));
  EXPECT_EQ(written, c.readCruiseIds(1));
}

TEST_F(InventoryTest, FailingToWriteCruiseIdsIsReported) {
  RCollection c(*host, host->currentStation());
  // The directory does not exist, so the id file cannot be created. The call must then return 0
  // and show one message that names the file.
  c.paths.basePath = dir.path() + "/missing/dir/x";
  c.paths.directory = dir.path() + "/missing/dir/";
  EXPECT_EQ(c.writeCruiseIds({1, 2}), 0);
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_NE(prompts.prompts()[0].text.find("x.cid"), std::string::npos);
}

}  // namespace
}  // namespace qel::test
