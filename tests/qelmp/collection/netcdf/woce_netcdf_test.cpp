// The public WOCE netCDF bottle and CTD files (one cast each) opened as
// collections: their listing, their variables and the cast's header.
#include <gtest/gtest.h>
#include <memory>
#include <netcdf.h>
#include <string>

#include <filesystem>
#include <vector>

#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/rstation.h"
#include "tests/qelmp/collection/netcdf/netcdf_fixture.h"
#include "tests/support/test_paths.h"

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
    EXPECT_STREQ(collection->variables().vars[1].label, "pressure [dbar]");
    // The file's variables in file order (all span the one station), the
    // primary coordinate taken out; text variables are not offered.
    const NetCdfEmulation& e = netCdfSource(*collection)->emulation();
    int expected = 0;
    for (const EmulatedVariable& v : e.variables) expected += v.used;
    EXPECT_EQ(collection->variables().storedVarCount, expected);
    EXPECT_STREQ(collection->variables().vars[3].label, r.thirdVariable);
    for (int v = 1; v <= collection->variables().storedVarCount; ++v) {
      EXPECT_STRNE(collection->variables().vars[v].label, "STATION [unspecified]");
      EXPECT_STRNE(collection->variables().vars[v].label, "");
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

// The values of a variable of the file as the netCDF library gives them,
// with the values of its WOCE flag variable (none when it has none).
struct RawColumn {
  std::vector<double> values;
  std::vector<int> flags;
};

RawColumn rawColumn(const std::string& file, const std::string& name) {
  RawColumn column;
  int ncid = -1, varid = -1, dimid = -1;
  size_t length = 0;
  if (nc_open(file.c_str(), NC_NOWRITE, &ncid) != NC_NOERR) return column;
  if (nc_inq_varid(ncid, name.c_str(), &varid) == NC_NOERR && nc_inq_vardimid(ncid, varid, &dimid) == NC_NOERR &&
      nc_inq_dimlen(ncid, dimid, &length) == NC_NOERR) {
    column.values.resize(length);
    nc_get_var_double(ncid, varid, column.values.data());
    int flagVar = -1;
    if (nc_inq_varid(ncid, (name + "_QC").c_str(), &flagVar) == NC_NOERR) {
      column.flags.resize(length);
      nc_get_var_int(ncid, flagVar, column.flags.data());
    }
  }
  nc_close(ncid);
  return column;
}

// The files declare neither _FillValue nor missing_value: they follow the
// WOCE conventions ("COARDS/WOCE"), where -999 is a missing value and the
// flag 9 of a value's QC variable means it was not sampled. Such values are
// missing in the collection, every other value is as in the file.
TEST_F(WoceNetCdfTest, ValuesTheWoceConventionsCallMissingAreMissing) {
  struct Row {
    const char* file;
    int minusNineNineNine;  // -999 values in the file (counted with the netCDF library)
  };
  for (const Row& r : {Row{"woce-netcdf/i08s_33RR20070204_00001_00001_hy1.nc", 85},
                       Row{"woce-netcdf/3250031_1_00072_00001_hy1.nc", 192},
                       Row{"woce-netcdf/i08s_33RR20070204_00101_ctd.nc", 0}}) {
    SCOPED_TRACE(r.file);
    QEL_SHARED_DATA_OR_SKIP(shared, r.file);
    const std::string file = copyOf(shared);
    dialogs.choice = std::make_unique<EmulationChoice>(castChoice());
    ASSERT_EQ(open(file), 0);
    const NetCdfEmulation& e = netCdfSource(*collection)->emulation();
    RStation st;
    ASSERT_EQ(collection->readStation(1, &st, 0), 0);
    int missing = 0, checked = 0;
    for (int v = 2; v <= collection->variables().storedVarCount; ++v) {
      const std::string& name = e.variables[static_cast<size_t>(collection->variables().vars[v].ncVarId)].name;
      const RawColumn raw = rawColumn(file, name);
      if (raw.values.size() != static_cast<size_t>(st.count[1])) continue;  // not over the samples
      for (size_t i = 0; i < raw.values.size(); ++i) {
        SCOPED_TRACE(name + " sample " + std::to_string(i));
        const bool notSampled = !raw.flags.empty() && raw.flags[i] == 9;
        const float value = st.getValue(v, static_cast<int>(i), kMissing);
        if (raw.values[i] == -999.0 || notSampled) {
          EXPECT_EQ(value, kMissing);
          missing += raw.values[i] == -999.0;
        } else {
          EXPECT_FLOAT_EQ(value, static_cast<float>(raw.values[i]));
        }
        ++checked;
      }
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(missing, r.minusNineNineNine);
    collection->close(true);
  }
}

// The WOCE date is an integer (yyyymmdd): read as one, 19940214 is the 14th
// of February 1994 and not a float's 19940214 +- 1.
TEST_F(WoceNetCdfTest, TheWoceDateReadsExactly) {
  struct Row {
    const char* file;
    int year, month, day, hour, minute;
  };
  for (const Row& r : {Row{"woce-netcdf/3250031_1_00072_00001_hy1.nc", 1994, 2, 14, 0, 7},
                       Row{"woce-netcdf/i08s_33RR20070204_00001_00001_hy1.nc", 2007, 2, 15, 14, 42},
                       Row{"woce-netcdf/i08s_33RR20070204_00101_ctd.nc", 2007, 2, 15, 14, 24}}) {
    SCOPED_TRACE(r.file);
    QEL_SHARED_DATA_OR_SKIP(shared, r.file);
    dialogs.choice = std::make_unique<EmulationChoice>(castChoice());
    ASSERT_EQ(open(copyOf(shared)), 0);
    RStation st;
    ASSERT_EQ(collection->readStation(1, &st, 0), 0);
    EXPECT_EQ(st.header.year, r.year);
    EXPECT_EQ(st.header.month, r.month);
    EXPECT_EQ(st.header.day, r.day);
    EXPECT_EQ(st.header.hour, r.hour);
    EXPECT_EQ(st.header.minute, r.minute);
    collection->close(true);
  }
}

}  // namespace
}  // namespace qel::test
