// WOCE subsurface-float text files (fixed columns) in zip archives imported
// into a collection with the float variables.
#include <gtest/gtest.h>

#include <QDialog>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/dialogs/subsampling_dialog.h"
#include "qelmp/io/import/woce_readers.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"

namespace qel::test {
namespace {

// One float line: code (columns 1-3), number (4-9), yymmddhhmm (10-19),
// latitude (20-26), longitude (27-33), two digits (34-35), U (41-50),
// V (51-60) and the groups from column 61.
std::string floatLine(const char* code, const char* number, const char* date, float lat, float lon, float u, float v,
                      const std::string& groups = "") {
  // The widths add up to 3 + 6 + 10 + 7 + 7 + 2 + 5 + 10 + 10 = 60, so the groups begin in column
  // 61. The code is set to the left and the other fields to the right. Widths are minimums: a
  // longer argument would shift every column after it. The groups are appended outside the buffer,
  // which needs room for the 60 columns only.
  char text[128];
  std::snprintf(text, sizeof text, "%-3s%6s%10s%7.2f%7.2f00     %10.2f%10.2f", code, number, date, lat, lon, u, v);
  return text + groups + "\n";
}

class WoceSubsurfaceFloatImportTest : public ImportTest {
 protected:
  void SetUp() override {
    // The order of the labels gives the variable numbers used below: 1 time, 2 longitude, 3
    // latitude, 4 U, 5 V, 6 temperature, 7 pressure. The literals are split after \xB0 because E
    // and C are hexadecimal digits and would be taken into the escape.
    create({"Time [days since 1900-1-1 0:0:0]", "Longitude [\xB0" "E]", "Latitude [\xB0" "N]", "U [cm s~^-~^1]",
            "V [cm s~^-~^1]", "Temperature [\xB0" "C]", "Pressure [dbar]"});
  }
  // Packs the text as the single member <name>.dat of <name>.zip and returns the path of the zip.
  std::string archive(const std::string& name, const std::string& text) {
    return zipFiles(dir.path(), name + ".zip", {file(name + ".dat", text)});
  }
};

TEST_F(WoceSubsurfaceFloatImportTest, EveryLineBecomesAOneSampleStation) {
  // A group is a letter and nine columns of value, such as "T" and "   12.345"; the next group
  // follows without a gap.
  const std::string text = floatLine("ab", "12", "9201150600", 10.5f, -45.0f, 1.5f, -2.5f,
                                     "T   12.345P   850.00") +
                           floatLine("ab", "", "5001010000", 11.0f, 20.0f, -9999.0f, 3.0f, "P  -999.00") +
                           floatLine("cd", "3", "51010100", 12.0f, 21.0f, 1.0f, 1.0f) +
                           floatLine("ef", "1", "9201160000", 12.0f, -999.0f, 1.0f, 1.0f) +
                           floatLine("gh", "1", "9201170000", 13.0f, 22.0f, 1.0f, 1.0f);
  EXPECT_FALSE(run->importWoceSubsurfaceFloats(archive("f1", text), 0, work, kImportWoceSubsurfaceFloatFile));
  // The end marker in line 4 ends the file.
  ASSERT_EQ(collection->stationCount, 3);

  RStation a = stored(1);
  EXPECT_STREQ(a.header.cruise, "ab_12");
  EXPECT_STREQ(a.header.station, "1");
  EXPECT_STREQ(a.header.type, "C");
  EXPECT_EQ(a.header.year, 1992);
  EXPECT_EQ(a.header.month, 1);
  EXPECT_EQ(a.header.day, 15);
  EXPECT_EQ(a.header.hour, 6);
  // The longitude of -45 is stored as 315, both in the header and in variable 2.
  EXPECT_FLOAT_EQ(a.header.lon, 315.0f);
  EXPECT_FLOAT_EQ(a.header.lat, 10.5f);
  // From 1900 to the start of 1992 there are 92 * 365 + 22 leap days = 33602 days; 14 more lead to
  // 15 January, and 06:00 adds 0.25.
  EXPECT_FLOAT_EQ(valueOf(a, 1, 0), 33616.25f);
  EXPECT_FLOAT_EQ(valueOf(a, 2, 0), 315.0f);
  EXPECT_FLOAT_EQ(valueOf(a, 4, 0), 1.5f);
  EXPECT_FLOAT_EQ(valueOf(a, 5, 0), -2.5f);
  EXPECT_FLOAT_EQ(valueOf(a, 6, 0), 12.345f);
  EXPECT_FLOAT_EQ(valueOf(a, 7, 0), 850.0f);

  RStation b = stored(2);
  // A blank number leaves the code alone as the cruise, without an underscore.
  EXPECT_STREQ(b.header.cruise, "ab");
  // Two-digit years turn between 50 and 51: 50 is read as 2050 here, and 51 in the next station as
  // 1951.
  EXPECT_EQ(b.header.year, 2050);
  EXPECT_EQ(b.count[4], 0);  // U of -9999.0
  EXPECT_EQ(b.count[7], 0);  // P of -999.0
  EXPECT_FLOAT_EQ(valueOf(b, 5, 0), 3.0f);

  RStation c = stored(3);
  EXPECT_EQ(c.header.year, 1951);
  EXPECT_EQ(c.header.minute, 0);  // no minute digits in the date columns
}

// The work station comes from earlier imports with every entry of its
// buffers used; what each line stores must still be its own values with
// flag 1, not what the buffers held before.
TEST_F(WoceSubsurfaceFloatImportTest, StationsCarryNothingOfTheWorkStationsEarlierUse) {
  // 777 and the bad flag occur in none of the lines, so either of them in a stored station can
  // only be left over from the buffers.
  std::fill(work.values.begin(), work.values.end(), 777.0f);
  std::fill(work.flags.begin(), work.flags.end(), uint8_t{kFlagBad});
  const std::string text = floatLine("ab", "1", "9201150600", 10.5f, -45.0f, 1.5f, -2.5f, "T   12.345") +
                           floatLine("ab", "1", "9201160600", 11.5f, -44.0f, 1.0f, 2.0f);
  EXPECT_FALSE(run->importWoceSubsurfaceFloats(archive("f1", text), 0, work, kImportWoceSubsurfaceFloatFile));
  ASSERT_EQ(collection->stationCount, 2);
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    RStation st = stored(n);
    EXPECT_EQ(st.count[7], 0);  // no pressure group
    // Only the first line has a temperature group. The second must show a count of 0 and not keep
    // the temperature of the line before.
    EXPECT_EQ(st.count[6], n == 1 ? 1 : 0);
    for (int v = 1; v <= 6; ++v) {
      // A variable without a value has no sample to look at; its count has been checked above
      // where it matters.
      if (st.count[v] == 0) continue;
      EXPECT_NE(st.getValue(v, 0, 0.0f), 777.0f) << "variable " << v;
      EXPECT_EQ(st.getFlag(v, 0), kFlagUnknown) << "variable " << v;
    }
  }
  EXPECT_FLOAT_EQ(valueOf(stored(2), 3, 0), 11.5f);
}

TEST_F(WoceSubsurfaceFloatImportTest, SubsamplingKeepsLinesAtLeastTheStepApart) {
  const std::string text = floatLine("ab", "1", "9201150000", 1, 1, 0, 0) +
                           floatLine("ab", "1", "9201150600", 2, 1, 0, 0) +   // 6 h after the last stored
                           floatLine("ab", "1", "9201151800", 3, 1, 0, 0) +   // 18 h after it
                           floatLine("ab", "1", "9201160000", 4, 1, 0, 0);    // 6 h after the last stored
  // Stands in for the user: turns subsampling on, leaves the step as the dialog offers it and
  // accepts with 1. Another dialog would be answered with 0.
  prompts.onDialog([](QDialog& d) {
    auto* dialog = dynamic_cast<SubsamplingDialog*>(&d);
    if (!dialog) return 0;
    dialog->subSample();
    dialog->processOK();
    return 1;
  });
  run->importWoceSubsurfaceFloats(archive("f2", text), 0, work, kImportWoceSubsurfaceFloatFile);
  ASSERT_EQ(collection->stationCount, 2);
  EXPECT_STREQ(stored(1).header.station, "1");
  // The station name is the number of the line in the file, so the second station stored is "3".
  EXPECT_STREQ(stored(2).header.station, "3");
}

TEST_F(WoceSubsurfaceFloatImportTest, NetCdfEntriesAndUnreadableDatesAreLeftOut) {
  const std::string text = floatLine("ab", "1", "9201150000", 1, 1, 0, 0) + "garbage line\n" +
                           floatLine("ab", "1", "9201160000", 2, 1, 0, 0);
  const std::string zip = zipFiles(dir.path(), "f3.zip", {file("f3.dat", text), file("x.nc", text)});
  run->importWoceSubsurfaceFloats(zip, 0, work, kImportWoceSubsurfaceFloatFile);
  // One station, not two: the readable line after the garbage is not stored either. The .nc entry
  // holds the same text and must add nothing.
  EXPECT_EQ(collection->stationCount, 1);
}

}  // namespace
}  // namespace qel::test
