// WOCE SVP drifter archives (a zipped netCDF file made from CDL) imported
// into a collection with the drifter variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bromlet/dates.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {
namespace {

// Ten records of one platform; platform number 0 at record 4.
std::string drifterCdl() {
  // Records 0, 4 and 8 are the ones that matter, since every fourth is read; the others are mostly
  // zeros. Records 0 and 8 stand on either side of the missing-value limits: temperature 899.9 is
  // a value and 900 is none, and u of 999.999 and drogue of 9 are missing too. There are no
  // variables for position errors.
  return "netcdf svp {\ndimensions:\n  time = 10 ;\n  plat_num = 1 ;\n  depth = 1 ;\nvariables:\n"
         "  int plat_num(time) ;\n  int exp_num(time) ;\n  int woce_date(time) ;\n  float woce_time(time) ;\n"
         "  float latitude(time) ;\n  float longitude(time) ;\n  float u(time) ;\n  float v(time) ;\n"
         "  float temperature(time) ;\n  float drogue(time) ;\n"
         "data:\n"
         "  plat_num = 7, 7, 7, 7, 0, 7, 7, 7, 7, 7 ;\n"
         "  exp_num = 3, 3, 3, 3, 3, 3, 3, 3, 3, 3 ;\n"
         "  woce_date = 19000102, 19000102, 19000102, 19000102, 19000103, 19000103, 19000103, 19000103, "
         "19000104, 19000104 ;\n"
         "  woce_time = 120000, 0, 0, 0, 0, 0, 0, 0, 63000, 0 ;\n"
         "  latitude = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 ;\n"
         "  longitude = -45, 0, 0, 0, 0, 0, 0, 0, 20, 0 ;\n"
         "  u = 0.25, 0, 0, 0, 0, 0, 0, 0, 999.999, 0 ;\n"
         "  v = 0.5, 0, 0, 0, 0, 0, 0, 0, -0.5, 0 ;\n"
         "  temperature = 899.9, 0, 0, 0, 0, 12, 0, 0, 900, 0 ;\n"
         "  drogue = 1, 0, 0, 0, 0, 0, 0, 0, 9, 0 ;\n"
         "}\n";
}

class WoceSvpImportTest : public ImportTest {
 protected:
  // The collection takes the whole default drifter list. Entry 0 is left out because variables
  // count from 1, which keeps the numbers used below equal to those of the list.
  void SetUp() override {
    VariableDef vars[kVariableSlots] = {};
    int count = 0;
    setDrifterVariables(vars, &count);
    std::vector<std::string> labels;
    for (int v = 1; v <= count; ++v) labels.push_back(vars[v].label);
    create(labels);
  }
};

TEST_F(WoceSvpImportTest, EveryFourthRecordBecomesAOneSampleStation) {
  const std::string nc = netCdfFromCdl(dir.path(), "svp7", drifterCdl());
  const std::string zip = zipFiles(dir.path(), "svp7.zip", {nc});
  EXPECT_FALSE(run->importWoceSvp(zip, 0, work, kImportWoceSvpFile));
  // Records 0 and 8; record 4 has platform number 0.
  ASSERT_EQ(collection->stationCount, 2);
  RStation a = stored(1);
  // The cruise is the platform number and the experiment number joined by "_", and the station is
  // the index of the record, counted from 0.
  EXPECT_STREQ(a.header.cruise, "7_3");
  EXPECT_STREQ(a.header.station, "0");
  EXPECT_STREQ(a.header.type, "B");
  EXPECT_EQ(a.header.year, 1900);
  EXPECT_EQ(a.header.day, 2);
  // The header has hour 0 although the record is from 12:00; the time of day is found in variable
  // 1 only.
  EXPECT_EQ(a.header.hour, 0);
  EXPECT_FLOAT_EQ(a.header.lon, 315.0f);
  ASSERT_EQ(a.count[1], 1);
  // 2 January is day 1 after 1 January 1900, and 12:00 adds 0.5.
  EXPECT_FLOAT_EQ(valueOf(a, 1, 0), 1.5f);
  EXPECT_FLOAT_EQ(valueOf(a, 2, 0), -45.0f);  // the variable keeps the file's longitude
  // Velocities are scaled by 100 on the way in: u of 0.25 becomes 25 and v of 0.5 becomes 50.
  EXPECT_FLOAT_EQ(valueOf(a, 4, 0), 25.0f);
  EXPECT_FLOAT_EQ(valueOf(a, 5, 0), 50.0f);
  EXPECT_FLOAT_EQ(valueOf(a, 6, 0), 899.9f);
  EXPECT_FLOAT_EQ(valueOf(a, 9, 0), 1.0f);
  EXPECT_FLOAT_EQ(valueOf(a, 7, 0), kMiss);  // no position errors in the file

  RStation b = stored(2);
  // Named after record 8 of the file, although it is the second station stored.
  EXPECT_STREQ(b.header.station, "8");
  const float day = static_cast<float>(bromlet::GregorianDay(1, 4, 1900) - bromlet::GregorianDay(1, 1, 1900));
  // 4 January is day 3 and woce_time 63000 is 06:30, so about 3.2708 is expected.
  EXPECT_NEAR(valueOf(b, 1, 0), day + 6.5f / 24.0f, 1e-4);
  // The missing u must not be scaled into a value of 99999.9; it is stored as missing and not
  // counted, while v of the same record is kept.
  EXPECT_FLOAT_EQ(valueOf(b, 4, 0), kMiss);
  EXPECT_EQ(b.count[4], 0);
  EXPECT_FLOAT_EQ(valueOf(b, 5, 0), -50.0f);
  EXPECT_FLOAT_EQ(valueOf(b, 6, 0), kMiss);
  EXPECT_FLOAT_EQ(valueOf(b, 9, 0), kMiss);
}

TEST_F(WoceSvpImportTest, FileWithoutPlatformNumbersIsRefused) {
  std::string cdl = drifterCdl();
  // Both the declaration and the data line go, so the CDL still makes a valid file. The dimension
  // that is also called plat_num stays, and must not be taken for the variable.
  eraseText(cdl, "  int plat_num(time) ;\n");
  eraseText(cdl, "  plat_num = 7, 7, 7, 7, 0, 7, 7, 7, 7, 7 ;\n");
  const std::string zip = zipFiles(dir.path(), "np.zip", {netCdfFromCdl(dir.path(), "np", cdl)});
  run->importWoceSvp(zip, 0, work, kImportWoceSvpFile);
  EXPECT_EQ(collection->stationCount, 0);
  // Caption and text have to match in the same prompt, so that the message about the netCDF file
  // is the one that names the variable.
  bool reported = false;
  for (const RecordedPrompt& p : prompts.prompts())
    reported |= p.caption == "Error handling netCDF file ..." && p.text.find("plat_num") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace qel::test
