// WOCE shipboard ADCP files (netCDF made from CDL) imported into a
// collection with the ADCP variables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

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

// P profiles of D bins; u(i) and v(i) give the CDL data of element i of the
// P x D arrays; fill adds "_FillValue = -1e38" to both.
std::string adcpCdl(const std::string& globals, size_t p, size_t d, bool fill,
                    const std::function<std::string(size_t)>& u, const std::function<std::string(size_t)>& v) {
  // The attribute line has to come right after the declaration of its variable, and the f suffix
  // makes it a float like the variable itself, since netCDF requires a _FillValue of the
  // variable's own type.
  auto fillLine = [fill](const char* var) { return fill ? std::string("    ") + var + ":_FillValue = -1.e38f ;\n" : ""; };
  // Depths run 20, 30, 40 and so on, so bin 3 lies at 20 + 10 * 3 = 50. Profile i has latitude 10
  // + i, and profile 0 alone is taken at 12:30 instead of 12:00, which lets the tests tell
  // profiles apart. Tests cut lines out of this text by exact match, so its spacing matters to
  // them.
  return "netcdf adcp {\ndimensions:\n  dtg = " + std::to_string(p) + " ;\n  depth = " + std::to_string(d) +
         " ;\nvariables:\n  int depth(depth) ;\n  int woce_date(dtg) ;\n  float woce_time(dtg) ;\n"
         "  float latitude(dtg) ;\n  float longitude(dtg) ;\n  float u(dtg, depth) ;\n" + fillLine("u") +
         "  float v(dtg, depth) ;\n" + fillLine("v") + globals + "data:\n  depth = " +
         cdlList(d, [](size_t k) { return std::to_string(20 + 10 * k); }) + " ;\n  woce_date = " +
         cdlList(p, [](size_t) { return std::string("19930305"); }) + " ;\n  woce_time = " +
         cdlList(p, [](size_t i) { return i == 0 ? std::string("123000") : std::string("120000"); }) +
         " ;\n  latitude = " + cdlList(p, [](size_t i) { return std::to_string(10 + i); }) +
         " ;\n  longitude = " + cdlList(p, [](size_t) { return std::string("-120.5"); }) + " ;\n  u = " +
         cdlList(p * d, u) + " ;\n  v = " + cdlList(p * d, v) + " ;\n}\n";
}

class WoceAdcpImportTest : public ImportTest {
 protected:
  // Labels are taken from slot 1 on; slot 0 is not used. The variable numbers in the tests follow
  // from this order: 1 is depth, 2 is u and 3 is v.
  void SetUp() override {
    VariableDef vars[kVariableSlots] = {};
    int count = 0;
    setAdcpVariables(vars, &count);
    create({vars[1].label, vars[2].label, vars[3].label});
  }
};

TEST_F(WoceAdcpImportTest, EveryProfileBecomesAStationOfItsBins) {
  // u is 0.01 x element number; v is the fill value at bin 3 of profile 0.
  const std::string nc = netCdfFromCdl(
      dir.path(), "adcp",
      adcpCdl("  :cruise = \"CRUISE_NAME: KN138-03   leg 3\" ;\n", 24, 50, true,
              [](size_t i) { return std::to_string(0.01 * static_cast<double>(i)); },
              [](size_t i) { return i == 3 ? std::string("-1.e38") : std::string("0"); }));
  EXPECT_FALSE(run->importWoceAdcp(nc, 0, work, kImportWoceAdcpFile));
  // Fatal on purpose: the stations read back below exist only if the count is right.
  ASSERT_EQ(collection->stationCount, 24);
  RStation first = stored(1);
  // The label is the text behind "CRUISE_NAME: " up to the first blank, so "leg 3" is dropped.
  EXPECT_STREQ(first.header.cruise, "KN138-03");
  EXPECT_STREQ(first.header.station, "1");
  EXPECT_STREQ(first.header.type, "B");
  EXPECT_EQ(first.header.year, 1993);
  EXPECT_EQ(first.header.month, 3);
  EXPECT_EQ(first.header.day, 5);
  EXPECT_EQ(first.header.hour, 12);
  EXPECT_EQ(first.header.minute, 30);
  // West longitudes are stored as degrees east from 0 to 360: -120.5 + 360 = 239.5.
  EXPECT_FLOAT_EQ(first.header.lon, 239.5f);
  EXPECT_FLOAT_EQ(first.header.lat, 10.0f);
  ASSERT_EQ(first.count[1], 50);
  EXPECT_FLOAT_EQ(valueOf(first, 1, 3), 50.0f);
  EXPECT_FLOAT_EQ(valueOf(first, 3, 3), kMiss);
  EXPECT_FLOAT_EQ(valueOf(first, 3, 4), 0.0f);  // a true zero velocity is kept
  // 50 bins less the one fill value; the depth count above stays 50 because the bin itself is
  // kept.
  EXPECT_EQ(first.count[3], 49);

  // Stations are numbered from 1, so station 24 is profile 23: latitude 10 + 23 = 33, time 12:00.
  RStation last = stored(24);
  EXPECT_STREQ(last.header.station, "24");
  EXPECT_EQ(last.header.minute, 0);
  EXPECT_FLOAT_EQ(last.header.lat, 33.0f);
  // The arrays are stored profile by profile, so bin 7 of profile 23 is element 23 * 50 + 7 =
  // 1157, with u = 11.57. The tolerance covers the float storage.
  EXPECT_NEAR(valueOf(last, 2, 7), 0.01 * (23 * 50 + 7), 1e-5);
}

TEST(WoceAdcpCruiseLabel, LabelsFromTheCruiseNameText) {
  // With both keys present the label is the woce_tag, an underscore and the EXPOCODE, whichever
  // comes first in the text, and a comma ends a value. Plain names are cut to 20 characters (A to
  // T of the alphabet), and an empty name gets a fixed label.
  const std::pair<const char*, const char*> cases[] = {
      {"CRUISE_NAME: KN138-03", "KN138-03"},
      {"CRUISE_NAME: EXPOCODE=31WTTUNES_3, woce_tag=P16N, ship", "P16N_31WTTUNES_3"},
      {"CRUISE_NAME: woce_tag=P16N EXPOCODE=31WTTUNES_3", "P16N_31WTTUNES_3"},
      {"CRUISE_NAME: ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST"},
      {"CRUISE_NAME:", "unknown cruise"},
  };
  for (const auto& [text, label] : cases) EXPECT_EQ(adcpCruiseLabel(text), label) << text;
}

TEST_F(WoceAdcpImportTest, FileWithoutNavigationIsRefused) {
  std::string cdl = adcpCdl("", 2, 3, false, [](size_t) { return std::string("1"); },
                            [](size_t) { return std::string("1"); });
  // Declaration and data must both go, because ncgen rejects data for an undeclared variable. The
  // data line reads "10, 11" because there are two profiles.
  eraseText(cdl, "  float latitude(dtg) ;\n");
  eraseText(cdl, "  latitude = 10, 11 ;\n");
  run->importWoceAdcp(netCdfFromCdl(dir.path(), "nonav", cdl), 0, work, kImportWoceAdcpFile);
  EXPECT_EQ(collection->stationCount, 0);
  bool reported = false;
  // Searches all recorded prompts, so the test does not depend on how many are shown or in which
  // order.
  for (const RecordedPrompt& p : prompts.prompts())
    reported |= p.caption == "Error handling netCDF file ..." && p.text.find("latitude") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(WoceAdcpImportTest, WithoutFillValuesEveryVelocityIsTaken) {
  const std::string nc = netCdfFromCdl(dir.path(), "nofill",
                                       adcpCdl("", 1, 4, false, [](size_t) { return std::string("0"); },
                                               [](size_t i) { return std::to_string(i); }));
  run->importWoceAdcp(nc, 0, work, kImportWoceAdcpFile);
  ASSERT_EQ(collection->stationCount, 1);
  RStation st = stored(1);
  // All four u values are 0 and still count as samples; without a fill value nothing marks them as
  // missing.
  EXPECT_EQ(st.count[2], 4);
  EXPECT_FLOAT_EQ(valueOf(st, 2, 0), 0.0f);
  EXPECT_STREQ(st.header.cruise, "unknown cruise");
}

}  // namespace
}  // namespace qel::test
