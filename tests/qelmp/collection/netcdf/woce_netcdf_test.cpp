// The public WOCE netCDF bottle and CTD files (one cast each) opened as
// collections: their listing, their variables and the cast's header.
#include <filesystem>

#include "tests/qelmp/collection/netcdf/netcdf_fixture.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

class WoceNetCdfTest : public NetCdfTest {
 protected:
  // A copy in the scratch directory, so that the listing is written there.
  std::string copyOf(const std::string& shared) {
    const std::string copy = dir.file(fs::path(shared).filename().string());
    fs::copy_file(shared, copy);
    return copy;
  }
  // One cast: every dimension but the text length, pressure along the
  // samples, the header from the WOCE date, time and position variables.
  static EmulationChoice castChoice() {
    EmulationChoice choice;
    choice.dimensions = {"time", "pressure", "latitude", "longitude"};
    choice.primary = "pressure";
    choice.header = {{kMetaDate, "woce_date"}, {kMetaTime, "woce_time"}, {kMetaLon, "longitude"},
                     {kMetaLat, "latitude"}};
    choice.conversions = {{"woce_date", 2}, {"woce_time", 13}};  // yyyymmdd, hhmm
    return choice;
  }
};

TEST_F(WoceNetCdfTest, CastsOpenAndListTheirVariables) {
  struct Row {
    const char* file;
    int samples;
    const char* thirdVariable;
  };
  for (const Row& r : {Row{"woce-netcdf/i08s_33RR20070204_00101_ctd.nc", 221, "pressure_QC_flag [woce_flags]"},
                       Row{"woce-netcdf/i08s_33RR20070204_00001_00001_hy1.nc", 16, "temperature [its-90]"},
                       Row{"woce-netcdf/3250031_1_00072_00001_hy1.nc", 36, "salinity [pss-78]"}}) {
    SCOPED_TRACE(r.file);
    QEL_SHARED_DATA_OR_SKIP(shared, r.file);
    const std::string file = copyOf(shared);
    dialogs.choice = std::make_unique<EmulationChoice>(castChoice());
    ASSERT_EQ(open(file), 0);
    const std::string name = fs::path(file).stem().string();
    const std::string listing = readFile(dir.file(name + ".info"));
    EXPECT_EQ(listing.rfind("netcdf " + name + " {\ndimensions:\n\ttime = 1 ;\n", 0), 0u);
    EXPECT_NE(listing.find("\tdouble pressure(pressure) ;\n\t\tpressure:long_name = \"pressure\" ;\n"),
              std::string::npos);
    EXPECT_NE(listing.find("\tchar station(string_dimension) ;\n"), std::string::npos);
    EXPECT_NE(listing.find("\n// global attributes:\n"), std::string::npos);
    EXPECT_EQ(listing.substr(listing.size() - 2), "}\n");

    EXPECT_EQ(collection->stationCount, 1);
    EXPECT_STREQ(collection->vars[1].label, "pressure [dbar]");
    // The file's variables in file order (all span the one station), the
    // primary coordinate taken out; text variables are not offered.
    const NetCdfEmulation& e = netCdfSource(*collection)->emulation();
    int expected = 0;
    for (const EmulatedVariable& v : e.variables) expected += v.used;
    EXPECT_EQ(collection->storedVarCount, expected);
    EXPECT_STREQ(collection->vars[3].label, r.thirdVariable);
    for (int v = 1; v <= collection->storedVarCount; ++v) {
      EXPECT_STRNE(collection->vars[v].label, "STATION [unspecified]");
      EXPECT_STRNE(collection->vars[v].label, "");
    }
    RStation st;
    ASSERT_EQ(collection->readStation(1, &st, 0), 0);
    EXPECT_EQ(st.count[1], r.samples);
    collection->close(true);
  }
}

TEST_F(WoceNetCdfTest, TheCtdCastHasItsPositionDateAndPressures) {
  QEL_SHARED_DATA_OR_SKIP(shared, "woce-netcdf/i08s_33RR20070204_00101_ctd.nc");
  dialogs.choice = std::make_unique<EmulationChoice>(castChoice());
  ASSERT_EQ(open(copyOf(shared)), 0);
  RStation st;
  ASSERT_EQ(collection->readStation(1, &st, 0), 0);
  EXPECT_FLOAT_EQ(st.header.lat, -65.8108f);
  EXPECT_FLOAT_EQ(st.header.lon, 84.5501f);
  EXPECT_EQ(st.header.year, 2007);
  EXPECT_EQ(st.header.month, 2);
  EXPECT_EQ(st.header.day, 15);
  EXPECT_EQ(st.header.hour, 14);
  EXPECT_EQ(st.header.minute, 24);
  EXPECT_STREQ(st.header.type, "B");  // fewer than 250 samples
  // Pressures within the file's stated range 0..440 dbar, increasing.
  ASSERT_EQ(st.count[1], 221);
  for (int i = 0; i < 221; ++i) {
    const float p = st.getValue(1, i, kMissing);
    EXPECT_GE(p, 0.0f);
    EXPECT_LE(p, 440.0f);
    if (i > 0) {
      EXPECT_GT(p, st.getValue(1, i - 1, kMissing));
    }
  }
  EXPECT_FLOAT_EQ(st.getValue(1, 220, kMissing), 440.0f);
}

}  // namespace
}  // namespace qel::test
