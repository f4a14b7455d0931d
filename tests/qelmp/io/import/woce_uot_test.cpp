// WOCE upper-ocean thermal archives (tar.gz of one directory of netCDF
// profiles made from CDL) imported into a hydrographic collection, inside
// the domain set as the import's selection criteria. Depths converted from
// pressure are checked against the published UNESCO (1983) check values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

TEST(UotCruiseLabel, LastThreePartsOfThePathCutAtItsFirstUnderscore) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\data\\uot\\p01_1998.tgz", "data/uot/p01"},
      {"/data/uot/p01_1998.tgz", "data/uot/p01"},
      {"D:\\WOCE_UOT\\p01.tgz", "WOCE_UOT"},
      {"p01.tgz", "WOCE_UOT"},
      {"/archive/atlantic/pacific_ocean1.tgz", "archive/atlantic/pacific"},
      {"/north_atlantic/2001/p.tgz", "WOCE_UOT"},
      {"/home/user/abcdefghij/klmnopqrstuvw.tgz", "abcdefghij/klmnopqrstuvw"},
  };
  for (const auto& [line, label] : cases) {
    const std::string expected = label.size() > 20 ? label.substr(label.size() - 20) : label;
    EXPECT_EQ(uotCruiseLabel(line), expected) << line;
  }
  EXPECT_EQ(uotCruiseLabel("/home/user/abcdefghij/klmnopqrstuvw.tgz").size(), 20u)
      << "25 characters keep their last 20";
}

// The archives are named by paths relative to the test's folder, made the
// working directory for the test: the cruise label comes from the parts of
// the path as given, and the path of the temporary folder (which may hold
// an "_", where the label is cut) is not the test's to choose.
class WoceUotImportTest : public ImportTest {
 protected:
  void SetUp() override {
    create({"Depth [m]",
            "Temperature [\xB0"
            "C]",
            "Salinity [psu]"});
    fs::create_directories(dir.path() + "/data/uot");
    working_ = fs::current_path();
    fs::current_path(dir.path());
  }
  void TearDown() override { fs::current_path(working_); }
  // p01_1998.tgz in data/uot/: three profiles, one in pressure, one dated by text.
  std::string threeProfiles() {
    return inTestFolder(profileArchive(dir.path() + "/data/uot", "p01_1998.tgz", "p01",
                                       {{"a", "5, 50, 500", "meters", "12.5, 99.9, 2.25", "1, 3, 4", "35.1, 1000, 34.9"},
                                        {"b", "500, 5000, 10000", "decibar", "10, 9, 8", "", "", "-30.5", "30"},
                                        {"c", "10", "meters", "20", "0", "", "120", "-60", true}}));
  }
  std::string inTestFolder(const std::string& path) const { return fs::relative(path, dir.path()).string(); }

 private:
  fs::path working_;
};

TEST_F(WoceUotImportTest, EveryProfileOfTheArchiveBecomesACast) {
  EXPECT_FALSE(run->importWoceUot(threeProfiles(), 0, work, cmd::ImportWoceUotFile));
  ASSERT_EQ(collection->stationCount, 3);

  RStation a = stored(1);
  EXPECT_STREQ(a.header.cruise, "data/uot/p01");
  EXPECT_STREQ(a.header.station, "a");
  expectProfileHeader(a);
  EXPECT_FLOAT_EQ(a.header.deepestDepth, 500.0f);
  EXPECT_EQ(columnsOf(a, 3),
            (std::vector<std::vector<float>>{{5, 50, 500}, {12.5f, kMiss, 2.25f}, {35.1f, kMiss, 34.9f}}));
  EXPECT_EQ(flagOf(a, 2, 0), kFlagGood);
  EXPECT_EQ(flagOf(a, 2, 1), kFlagQuestionable) << "a missing value keeps the flag of its code";
  EXPECT_EQ(flagOf(a, 2, 2), kFlagBad);
  EXPECT_EQ(flagOf(a, 3, 0), kFlagUnknown) << "no PSAL_qparm: code 0";

  // Levels in another unit than metres are pressures.
  RStation b = stored(2);
  expectUnescoDepthsAt30N(b);
  EXPECT_EQ(b.count[3], 0) << "no salinity in the file";

  RStation c = stored(3);
  EXPECT_EQ(c.header.year, 1998) << "woce_date as text";
  EXPECT_EQ(c.header.day, 1);
  EXPECT_FLOAT_EQ(c.header.lon, 120.0f);
  EXPECT_EQ(stagingLeft(dir.path() + "/tmp/"), std::vector<std::string>{}) << "the staging folder goes";
}

TEST_F(WoceUotImportTest, OnlyProfilesInsideTheDomainAreStored) {
  collection->selection.criteria.latMin = -5.0f;  // the user's own criteria come back afterwards
  const SelectionCriteria before = collection->selection.criteria;
  run->editImportDomain = [this] {
    collection->selection.criteria.latMin = 0.0f;
    collection->selection.criteria.latMax = 45.0f;
    return true;
  };
  run->importWoceUot(threeProfiles(), 0, work, cmd::ImportWoceUotFile);
  ASSERT_EQ(collection->stationCount, 2);
  EXPECT_STREQ(stored(1).header.station, "a");
  EXPECT_STREQ(stored(2).header.station, "b");
  EXPECT_EQ(criteriaRecord(collection->selection.criteria), criteriaRecord(before));

  run->editImportDomain = [] { return false; };
  run->importWoceUot(threeProfiles(), 0, work, cmd::ImportWoceUotFile);
  EXPECT_EQ(collection->stationCount, 2) << "a cancelled domain imports nothing";
  EXPECT_EQ(criteriaRecord(collection->selection.criteria), criteriaRecord(before));
}

TEST_F(WoceUotImportTest, ListImportsEachArchiveInItsOwnRun) {
  const std::string first = threeProfiles();
  fs::create_directories(dir.path() + "/longer-folder/archives");
  const std::string second = inTestFolder(profileArchive(dir.path() + "/longer-folder/archives", "q02.tgz", "q02",
                                                         {{"z", "1, 2", "meters", "3, 4", "", "35, 36"}}));
  const std::string list = file("uot.lst", first + "\nnotes.txt\n" + second + "\n");
  run->importWoceUot(list, 0, work, cmd::ImportWoceUotList);
  ASSERT_EQ(collection->stationCount, 4);
  EXPECT_STREQ(stored(4).header.cruise, "-folder/archives/q02")
      << "the last 20 characters of its last three path parts, longer-folder/archives/q02";
  EXPECT_NE(readFile(collection->paths.basePath + ".log").find("p01_1998.tgz"), std::string::npos);
}

}  // namespace
}  // namespace qel::test
