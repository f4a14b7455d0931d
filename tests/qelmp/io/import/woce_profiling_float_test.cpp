// WOCE profiling-float archives (a tar.gz of one directory of netCDF
// profiles made from CDL) imported into a hydrographic collection. Depths
// are checked against the published UNESCO (1983) depth check values.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/process.h"
#include "qelmp/io/import/woce_readers.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

struct Profile {
  std::string file;      // name in the archive's directory, without ".nc"
  std::string globals;   // CDL attribute lines
  std::string pressure;  // CDL data of the pressure levels
  std::string temperature;
  std::string tempQparm;  // empty: no quality variable
  std::string salinity;   // empty: no salinity variable
};

std::string profileCdl(const Profile& p) {
  const size_t levels = static_cast<size_t>(std::count(p.pressure.begin(), p.pressure.end(), ',')) + 1;
  std::string cdl = "netcdf p {\ndimensions:\n  pressure = " + std::to_string(levels) +
                    " ;\nvariables:\n  int woce_date ;\n  int woce_time ;\n  float longitude ;\n  float latitude ;\n"
                    "  float pressure(pressure) ;\n  float temperature(pressure) ;\n";
  if (!p.tempQparm.empty()) cdl += "  short TEMP_qparm(pressure) ;\n";
  if (!p.salinity.empty()) cdl += "  float salinity(pressure) ;\n";
  cdl += p.globals + "data:\n  woce_date = 19980301 ;\n  woce_time = 134510 ;\n  longitude = -30.5 ;\n"
         "  latitude = 30 ;\n  pressure = " + p.pressure + " ;\n  temperature = " + p.temperature + " ;\n";
  if (!p.tempQparm.empty()) cdl += "  TEMP_qparm = " + p.tempQparm + " ;\n";
  if (!p.salinity.empty()) cdl += "  salinity = " + p.salinity + " ;\n";
  return cdl + "}\n";
}

class WoceProfilingFloatImportTest : public ImportTest {
 protected:
  void SetUp() override { create({"Depth [m]", "Temperature [\xB0" "C]", "Salinity [psu]"}); }

  // dir/<name>.tar.gz holding the directory <name>/ with the profiles.
  std::string archive(const std::string& name, const std::vector<Profile>& profiles) {
    const std::string top = dir.path() + "/src/" + name;
    fs::create_directories(top);
    for (const Profile& p : profiles) netCdfFromCdl(top, p.file, profileCdl(p));
    for (const Profile& p : profiles) fs::remove(top + "/" + p.file + ".cdl");
    const std::string tgz = dir.path() + "/" + name + ".tar.gz";
    const platform::ProcessResult r = platform::runProcess({"tar", "-czf", tgz, name}, dir.path() + "/src", true);
    EXPECT_TRUE(r.started && r.exitCode == 0);
    return tgz;
  }
};

TEST_F(WoceProfilingFloatImportTest, EveryProfileOfTheArchiveBecomesAStation) {
  const std::string tgz =
      archive("F", {{"F_017", "  :station_number = \"  17  \" ;\n", "500, 5000, 10000", "12.5, 99.9, 2.25",
                     "1, 3, 4", "35.1, 1000, 34.9"},
                    {"G", "", "500, 600", "10, 9", "", ""}});
  EXPECT_FALSE(run->importWoceProfilingFloats(tgz, 0, work, kImportWoceProfilingFloatFile));
  ASSERT_EQ(collection->stationCount, 2);

  RStation a = stored(1);
  EXPECT_STREQ(a.header.cruise, "F_F");
  EXPECT_STREQ(a.header.station, "17");
  EXPECT_STREQ(a.header.type, "C");
  EXPECT_FLOAT_EQ(a.header.lon, 329.5f);
  EXPECT_FLOAT_EQ(a.header.lat, 30.0f);
  EXPECT_EQ(a.header.year, 1998);
  EXPECT_EQ(a.header.month, 3);
  EXPECT_EQ(a.header.day, 1);
  EXPECT_EQ(a.header.hour, 13);
  EXPECT_EQ(a.header.minute, 45);
  EXPECT_FLOAT_EQ(a.header.bottomDepth, 0.0f);
  ASSERT_EQ(a.count[1], 3);
  EXPECT_NEAR(valueOf(a, 1, 0), 496.00f, 0.01f);
  EXPECT_NEAR(valueOf(a, 1, 1), 4908.56f, 0.01f);
  EXPECT_NEAR(valueOf(a, 1, 2), 9712.65f, 0.01f);
  EXPECT_NEAR(a.header.deepestDepth, 9712.65f, 0.01f);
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
  EXPECT_TRUE(fs::is_empty(dir.path() + "/tmp/import"));
}

TEST_F(WoceProfilingFloatImportTest, LongStationNumberKeepsItsFirstTwentyCharacters) {
  const std::string tgz =
      archive("H", {{"H_1", "  :station_number = \"123456789012345678 0ABCDE\" ;\n", "500", "1", "1", "35"}});
  run->importWoceProfilingFloats(tgz, 0, work, kImportWoceProfilingFloatFile);
  ASSERT_EQ(collection->stationCount, 1);
  EXPECT_STREQ(stored(1).header.station, "123456789012345678 0");
}

TEST_F(WoceProfilingFloatImportTest, BrokenProfilesAreReportedAndTheOthersImported) {
  const std::string top = dir.path() + "/src/K";
  fs::create_directories(top);
  netCdfFromCdl(top, "K_1", profileCdl({"K_1", "", "500", "1", "1", "35"}));
  writeFile(top + "/K_2.nc", readFile(top + "/K_1.nc").substr(0, 100));  // truncated
  std::string noDate = profileCdl({"K_3", "", "500", "1", "1", "35"});
  eraseText(noDate, "  int woce_date ;\n");
  eraseText(noDate, "  woce_date = 19980301 ;\n");
  netCdfFromCdl(top, "K_3", noDate);
  for (const char* cdl : {"K_1.cdl", "K_3.cdl"}) fs::remove(top + "/" + cdl);
  const platform::ProcessResult r =
      platform::runProcess({"tar", "-czf", dir.path() + "/K.tar.gz", "K"}, dir.path() + "/src", true);
  ASSERT_EQ(r.exitCode, 0);

  run->importWoceProfilingFloats(dir.path() + "/K.tar.gz", 0, work, kImportWoceProfilingFloatFile);
  EXPECT_EQ(collection->stationCount, 1);
  int reported = 0;
  for (const RecordedPrompt& p : prompts.prompts())
    if (p.caption == "Error handling netCDF file ...") ++reported;
  EXPECT_EQ(reported, 2);
}

TEST_F(WoceProfilingFloatImportTest, DamagedArchiveEndsTheImport) {
  writeFile(dir.path() + "/bad.tar.gz", "not gzip data");
  prompts.answer("&Cancel");
  run->importWoceProfilingFloats(dir.path() + "/bad.tar.gz", 0, work, kImportWoceProfilingFloatFile);
  EXPECT_EQ(collection->stationCount, 0);
  ASSERT_FALSE(prompts.prompts().empty());
  EXPECT_EQ(prompts.prompts().back().caption, "Unzipping");
}

TEST(WoceQparmFlags, CodesMapToQualityFlags) {
  const std::pair<int, uint8_t> cases[] = {{0, kFlagUnknown}, {1, kFlagGood}, {2, kFlagGood},   {3, kFlagQuestionable},
                                           {4, kFlagBad},     {5, kFlagUnknown}, {9, kFlagUnknown}, {-1, kFlagUnknown}};
  for (const auto& [code, flag] : cases) EXPECT_EQ(woceQparmFlag(code), flag) << code;
}

}  // namespace
}  // namespace qel::test
