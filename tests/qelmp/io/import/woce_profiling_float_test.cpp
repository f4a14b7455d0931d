// WOCE profiling-float archives (a tar.gz of one directory of netCDF
// profiles made from CDL) imported into a hydrographic collection. Depths
// are checked against the published UNESCO (1983) depth check values.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"
#include "tests/support/missing_value.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// A float profile: pressure levels without a units attribute.
NetCdfProfile floatProfile(const std::string& file, const std::string& globals, const std::string& pressure,
                           const std::string& temperature, const std::string& tempQparm, const std::string& salinity) {
  NetCdfProfile p{file, pressure, "", temperature, tempQparm, salinity};
  p.levelName = "pressure";
  p.globals = globals;
  return p;
}

class WoceProfilingFloatImportTest : public ImportTest {
 protected:
  void SetUp() override { create({"Depth [m]", "Temperature [\xB0" "C]", "Salinity [psu]"}); }

  // dir/<name>.tar.gz holding the directory <name>/ with the profiles.
  std::string archive(const std::string& name, const std::vector<NetCdfProfile>& profiles) {
    return profileArchive(dir.path(), name + ".tar.gz", name, profiles);
  }
};

TEST_F(WoceProfilingFloatImportTest, EveryProfileOfTheArchiveBecomesAStation) {
  const std::string tgz =
      archive("F", {floatProfile("F_017", "  :station_number = \"  17  \" ;\n", "500, 5000, 10000", "12.5, 99.9, 2.25",
                                 "1, 3, 4", "35.1, 1000, 34.9"),
                    floatProfile("G", "", "500, 600", "10, 9", "", "")});
  EXPECT_FALSE(run->importWoceProfilingFloats(tgz, 0, work, kImportWoceProfilingFloatFile));
  ASSERT_EQ(collection->stationCount, 2);

  RStation a = stored(1);
  EXPECT_STREQ(a.header.cruise, "F_F");
  EXPECT_STREQ(a.header.station, "17");
  expectProfileHeader(a);
  expectUnescoDepthsAt30N(a);
  // 99.9 and 1000.0 are missing codes; quality codes map to flags.
  EXPECT_FLOAT_EQ(valueOf(a, 3, 0), 35.1f);
  EXPECT_FLOAT_EQ(valueOf(a, 2, 0), 12.5f);
  EXPECT_EQ(flagOf(a, 2, 0), kFlagGood);
  EXPECT_FLOAT_EQ(valueOf(a, 2, 1), kMiss);
  EXPECT_EQ(flagOf(a, 2, 1), kFlagQuestionable);
  EXPECT_EQ(flagOf(a, 2, 2), kFlagBad);
  EXPECT_FLOAT_EQ(valueOf(a, 3, 1), kMiss);
  // No PSAL_qparm: code 0 for every level.
  EXPECT_EQ(flagOf(a, 3, 0), kFlagUnknown);

  RStation g = stored(2);
  EXPECT_STREQ(g.header.cruise, "F_G");
  EXPECT_STREQ(g.header.station, "unknown");
  EXPECT_EQ(flagOf(g, 2, 0), kFlagUnknown);
  EXPECT_FLOAT_EQ(valueOf(g, 3, 0), kMiss);  // no salinity in the file

  // The import folder is emptied, the unpacked directory included.
  EXPECT_EQ(stagingLeft(dir.path() + "/tmp/"), std::vector<std::string>{});
}

TEST_F(WoceProfilingFloatImportTest, LongStationNumberKeepsItsFirstTwentyCharacters) {
  const std::string tgz =
      archive("H", {floatProfile("H_1", "  :station_number = \"123456789012345678 0ABCDE\" ;\n", "500", "1", "1", "35")});
  run->importWoceProfilingFloats(tgz, 0, work, kImportWoceProfilingFloatFile);
  ASSERT_EQ(collection->stationCount, 1);
  EXPECT_STREQ(stored(1).header.station, "123456789012345678 0");
}

TEST(WoceQparmFlags, CodesMapToQualityFlags) {
  const std::pair<int, uint8_t> cases[] = {{0, kFlagUnknown}, {1, kFlagGood}, {2, kFlagGood},   {3, kFlagQuestionable},
                                           {4, kFlagBad},     {5, kFlagUnknown}, {9, kFlagUnknown}, {-1, kFlagUnknown}};
  for (const auto& [code, flag] : cases) EXPECT_EQ(woceQparmFlag(code), flag) << code;
}

}  // namespace
}  // namespace qel::test
