// The emulation: station count and the station-to-index mapping, slabs with
// strides, scale, offset and missing values, the set-up with its questions
// and the stations read through it.
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <netcdf.h>
#include <string>
#include <vector>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "bromlet/dates.h"
#include "qelmp/collection/emulation_file.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/time_conversions.h"
#include "tests/qelmp/collection/netcdf/netcdf_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Fills the calendar fields and the matching day number together, so that both describe the same
// date. GregorianDay takes month, day and year in that order, unlike this function.
ReferenceDate referenceOf(int year, int month, int day) {
  ReferenceDate r;
  r.year = static_cast<int16_t>(year);
  r.month = static_cast<int16_t>(month);
  r.day = static_cast<int16_t>(day);
  r.instant = bromlet::GregorianDay(month, day, year);
  return r;
}

// A grid temp(time, depth, lat, lon) with its coordinate variables. With
// values, temp = 1000 time + 100 depth + 10 lat + lon (indices), lon =
// 10 index - 20, lat = 5 index and time = 31 index + 0.5 days since 2000-01-01.
void writeGrid(const std::string& path, int nt, int nd, int nlat, int nlon, bool values) {
  int ncid = -1, dims[4], var = -1, vars[4];
  NC_OK(nc_create(path.c_str(), NC_CLOBBER | NC_64BIT_OFFSET, &ncid));
  int old = 0;
  // Without prefilling, temp takes no write at all when values is false, which saves 1166400
  // doubles for the 12 x 3 x 90 x 360 grid. Its contents are then undefined, so such a file serves
  // only tests that never look at temp.
  NC_OK(nc_set_fill(ncid, NC_NOFILL, &old));
  const char* names[4] = {"time", "depth", "lat", "lon"};
  const int lengths[4] = {nt, nd, nlat, nlon};
  for (int i = 0; i < 4; ++i) {
    NC_OK(nc_def_dim(ncid, names[i], static_cast<size_t>(lengths[i]), &dims[i]));
    NC_OK(nc_def_var(ncid, names[i], NC_DOUBLE, 1, &dims[i], &vars[i]));
  }
  // The length passed to nc_put_att_text counts the characters without a terminating zero, so it
  // has to change together with the text.
  NC_OK(nc_put_att_text(ncid, vars[0], "units", 30, "days since 2000-01-01 00:00:00"));
  NC_OK(nc_put_att_text(ncid, vars[1], "units", 1, "m"));
  NC_OK(nc_put_att_text(ncid, vars[2], "units", 13, "degrees_north"));
  NC_OK(nc_put_att_text(ncid, vars[3], "units", 12, "degrees_east"));
  NC_OK(nc_def_var(ncid, "temp", NC_DOUBLE, 4, dims, &var));
  NC_OK(nc_put_att_text(ncid, var, "long_name", 11, "Temperature"));
  // A file of this classic format accepts data only after define mode has ended, so all
  // dimensions, variables and attributes come before this call.
  NC_OK(nc_enddef(ncid));
  // Both tables follow the order of names: time, depth, lat, lon. Longitude index 2 gives 10 * 2 -
  // 20 = 0.
  const double scale[4] = {31.0, 1.0, 5.0, 10.0};
  const double shift[4] = {0.5, 0.0, 0.0, -20.0};
  for (int i = 0; i < 4; ++i) {
    std::vector<double> c(static_cast<size_t>(lengths[i]));
    for (int k = 0; k < lengths[i]; ++k) c[k] = scale[i] * k + shift[i];
    NC_OK(nc_put_var_double(ncid, vars[i], c.data()));
  }
  if (values) {
    // The loops append in the order netCDF stores the array, with the last dimension fastest. For
    // lengths 3, 2, 4 and 5 the value 1134 (time 1, depth 1, lat 3, lon 4) lands at 40 + 20 + 15 +
    // 4 = 79.
    std::vector<double> t;
    for (int a = 0; a < nt; ++a)
      for (int b = 0; b < nd; ++b)
        for (int c = 0; c < nlat; ++c)
          for (int d = 0; d < nlon; ++d) t.push_back(1000 * a + 100 * b + 10 * c + d);
    NC_OK(nc_put_var_double(ncid, var, t.data()));
  }
  NC_OK(nc_close(ncid));
}

// Samples run along depth, which leaves time, lat and lon to span the stations. The dimension list
// stays empty, which applyChoice takes as all dimensions selected.
EmulationChoice gridChoice() {
  EmulationChoice choice;
  choice.primary = "depth";
  choice.header = {{kMetaDate, "time"}, {kMetaLon, "lon"}, {kMetaLat, "lat"}};
  choice.conversions = {{"time", 31}};
  choice.references = {{"time", referenceOf(2000, 1, 1)}};
  return choice;
}

TEST(SubsetCount, CountsTheIndicesOfStartIncrementEnd) {
  struct Row {
    int start, increment, end, count;
  };
  // The end index is included when a step lands on it: 0:5:20 yields 0, 5, 10, 15, 20, while
  // 0:5:19 stops at 15. An end before the start, or an increment of zero or less, counts as no
  // index at all and not as an error.
  for (const Row& r : {Row{0, 5, 20, 5}, Row{0, 5, 19, 4}, Row{10, 1, 5, 0}, Row{0, 1, 0, 1}, Row{0, 3, 10, 4},
                       Row{3, 0, 10, 0}, Row{3, -2, 10, 0}, Row{0, 1, -1, 0}})
    EXPECT_EQ(subsetCount(r.start, r.increment, r.end), r.count) << r.start << ":" << r.increment << ":" << r.end;
}

class EmulationTest : public NetCdfTest {};

// Depth holds the samples, so the stations number 12 x 90 x lon: 194400 for 180 longitudes and
// 388800 for 360.
TEST_F(EmulationTest, StationCountAsksOnlyAboveTwoHundredFiftyThousand) {
  struct Row {
    int lon;
    int stations;
    bool asks;
    const char* answer;
    int opened;
  };
  // The order of the rows matters. The small grid opens first without a question and must still be
  // the open collection after the two declined rows; the accepted row comes last because it
  // replaces it.
  for (const Row& r : {Row{180, 194400, false, "", 0}, Row{360, 388800, true, "&No", 1},
                       Row{360, 388800, true, "&Cancel", 1}, Row{360, 388800, true, "&Yes", 0}}) {
    SCOPED_TRACE(std::to_string(r.lon) + " " + r.answer);
    const std::string file = dir.file("grid" + std::to_string(r.lon) + ".nc");
    // The three rows with 360 longitudes share one file, so it is written only for the first of
    // them.
    if (!fs::exists(file)) writeGrid(file, 12, 3, 90, r.lon, false);
    dialogs.choice = std::make_unique<EmulationChoice>(gridChoice());
    // Recorded prompts accumulate over the rows, so each row compares against the number present
    // before its own open.
    const size_t before = prompts.prompts().size();
    if (r.asks) prompts.answer(r.answer);
    EXPECT_EQ(open(file), r.opened);
    ASSERT_EQ(prompts.prompts().size(), before + (r.asks ? 1 : 0));
    if (r.asks) {
      const RecordedPrompt& p = prompts.prompts().back();
      EXPECT_EQ(p.caption, "Large No. of Stations ...");
      EXPECT_EQ(p.text,
                "netCDF emulation contains 388800 stations and processing might be slow.\n"
                "To speed-up things you should consider subsetting coordinate variables.\n\nDo you want to proceed?");
      EXPECT_EQ(p.buttons, (std::vector<std::string>{"&Yes", "&No", "&Cancel"}));
    }
    // Declined, the file opened before stays the open collection.
    EXPECT_EQ(collection->isOpen, 1);
    // A declined open returns 1 and keeps the 194400 stations of the first row, so the checks on
    // the new collection below do not apply.
    if (r.opened != 0) {
      EXPECT_EQ(collection->stationCount, 194400);
      continue;
    }
    EXPECT_EQ(collection->stationCount, r.stations);
    EXPECT_EQ(collection->dataSource, 2);
    EXPECT_EQ(collection->type, "HYD");
    // The primary coordinate first, then by decreasing number of stations.
    ASSERT_EQ(collection->variables().storedVarCount, 5);
    // The label is the long_name where there is one, otherwise the variable name, with the units
    // in brackets if given. The coordinates follow temp by their own lengths: lon 180 or 360, lat
    // 90, time 12.
    EXPECT_STREQ(collection->variables().vars[1].label, "depth [m]");
    EXPECT_STREQ(collection->variables().vars[2].label, "Temperature");
    EXPECT_STREQ(collection->variables().vars[3].label, "lon [degrees_east]");
    EXPECT_STREQ(collection->variables().vars[4].label, "lat [degrees_north]");
    EXPECT_STREQ(collection->variables().vars[5].label, "time [days since 2000-01-01 00:00:00]");
    for (int v = 1; v <= 5; ++v) {
      EXPECT_EQ(collection->variables().vars[v].width, 12);
      EXPECT_EQ(collection->variables().vars[v].decimals, 2);
      EXPECT_EQ(collection->variables().vars[v].kind, -1);
      EXPECT_EQ(collection->variables().vars[v].position, v);
      EXPECT_EQ(collection->variables().vars[v].rangeMin, 1.0e10f);
    }
    const NetCdfEmulation& e = netCdfSource(*collection)->emulation();
    EXPECT_EQ(e.isNewEmulation, 1);
    // These are indices into the dimensions of the file. Index 1, depth, is absent because it
    // carries the samples.
    EXPECT_EQ(e.stationDims, (std::vector<int32_t>{0, 2, 3}));
    // Each divisor is the number of stations passed while its dimension advances by one. With 360
    // longitudes a time step spans 388800 / 12 = 32400 stations, a latitude step 360 and a
    // longitude step 1.
    EXPECT_EQ(e.stationDivisors, (std::vector<int32_t>{r.stations / 12, r.lon, 1}));
  }
}

TEST_F(EmulationTest, StationNumbersRunThroughTheSubsetsLastDimensionFastest) {
  const std::string file = dir.file("grid.nc");
  writeGrid(file, 3, 2, 4, 5, true);
  dialogs.choice = std::make_unique<EmulationChoice>(gridChoice());
  // Latitude indices 1, 2, 3 and longitude indices 0, 2, 4 remain, which with 3 times makes 3 x 3
  // x 3 = 27 stations.
  dialogs.choice->subsets = {{"lat", {1, 1, 3}}, {"lon", {0, 2, 4}}};
  // Bottom depth and cruise have no associated variable in this choice, so the values of the
  // default header must reach every station.
  dialogs.choice->defaultHeader.bottomDepth = 4000.0f;
  std::strcpy(dialogs.choice->defaultHeader.cruise, "GRIDDED");
  ASSERT_EQ(open(file), 0);
  ASSERT_EQ(collection->stationCount, 27);
  RStation st;
  for (int n = 1; n <= 27; ++n) {
    SCOPED_TRACE(n);
    // Inverts the station numbering back to file indices, not positions in the subset. Station 14
    // gives t = 13 / 9 = 1, lat = 1 + 4 / 3 = 2 and lon = 2 * 1 = 2, so temp at the first depth is
    // 1022.
    const int t = (n - 1) / 9, lat = 1 + (n - 1) % 9 / 3, lon = 2 * ((n - 1) % 3);
    ASSERT_EQ(collection->readStation(n, &st, 0), 0);
    ASSERT_EQ(st.count[1], 2);
    EXPECT_EQ(st.getValue(1, 0, kMissing), 0.0f);
    EXPECT_EQ(st.getValue(1, 1, kMissing), 1.0f);
    EXPECT_EQ(st.count[2], 2);
    EXPECT_EQ(st.getValue(2, 0, kMissing), 1000 * t + 10 * lat + lon);
    EXPECT_EQ(st.getValue(2, 1, kMissing), 1000 * t + 100 + 10 * lat + lon);
    // A variable without the sample dimension repeats its value.
    EXPECT_EQ(st.getValue(4, 1, kMissing), 5.0f * lat);
    // Five variables with two samples each, the repeated coordinate values included.
    EXPECT_EQ(st.header.valueCount, 10);
    EXPECT_EQ(st.getFlag(2, 1), kFlagUnknown);
    // The header from the associated variables; west longitudes to 0..360.
    EXPECT_FLOAT_EQ(st.header.lat, 5.0f * lat);
    // Longitude indices 0, 2 and 4 hold -20, 0 and 20 degrees. Only the negative one is shifted,
    // to 340.
    EXPECT_FLOAT_EQ(st.header.lon, lon == 0 ? 340.0f : lon == 2 ? 0.0f : 20.0f);
    EXPECT_EQ(st.header.bottomDepth, 4000.0f);
    EXPECT_STREQ(st.header.cruise, "GRIDDED");
    EXPECT_EQ(std::string(st.header.station), std::to_string(n));
    EXPECT_STREQ(st.header.type, "B");
  }
  // time index 0, 1, 2: 0.5, 31.5, 62.5 days after 1 January 2000.
  struct Date {
    int station, month, day, year, hour;
  };
  // Stations 1 and 10 are the first of their time step and 27 is the last of all. Day 62.5 is 3
  // March at noon because January and the leap February take up 31 + 29 = 60 days.
  for (const Date& d : {Date{1, 1, 1, 2000, 12}, Date{10, 2, 1, 2000, 12}, Date{27, 3, 3, 2000, 12}}) {
    StationHeader h;
    // The counts start at zero, so a slot that readStationHeader leaves alone would fail the check
    // for 2 below.
    int16_t counts[kStationVarSlots] = {};
    ASSERT_EQ(collection->readStationHeader(d.station, &h, counts), 0);
    EXPECT_EQ(h.month, d.month);
    EXPECT_EQ(h.day, d.day);
    EXPECT_EQ(h.year, d.year);
    EXPECT_EQ(h.hour, d.hour);
    EXPECT_EQ(h.minute, 0);
    for (int v = 1; v <= 5; ++v) EXPECT_EQ(counts[v], 2);
  }
}

// A curvilinear grid: temp(time, depth, y, x) with the positions as
// lon(y, x) (float, with a fill value at y 2, x 4) and lat(y, x) (short,
// scale 0.01, offset -30), lon = 10 y + x - 15 and lat = y + 0.1 x.
void writeCurvilinearGrid(const std::string& path) {
  constexpr int nt = 3, nd = 2, ny = 4, nx = 5;
  int ncid = -1, dims[4], vars[4], lon = -1, lat = -1, temp = -1;
  NC_OK(nc_create(path.c_str(), NC_CLOBBER | NC_64BIT_OFFSET, &ncid));
  const char* names[4] = {"time", "depth", "y", "x"};
  const int lengths[4] = {nt, nd, ny, nx};
  for (int i = 0; i < 4; ++i) NC_OK(nc_def_dim(ncid, names[i], static_cast<size_t>(lengths[i]), &dims[i]));
  // Only time and depth get coordinate variables. The dimensions y and x have none, so positions
  // can come only from the two-dimensional lon and lat.
  for (int i = 0; i < 2; ++i) NC_OK(nc_def_var(ncid, names[i], NC_DOUBLE, 1, &dims[i], &vars[i]));
  NC_OK(nc_put_att_text(ncid, vars[0], "units", 30, "days since 2000-01-01 00:00:00"));
  // Passing the address of the third entry hands over the ids of y and x as the two dimensions.
  NC_OK(nc_def_var(ncid, "lon", NC_FLOAT, 2, &dims[2], &lon));
  const float fill = -999.0f;
  // netCDF requires _FillValue to have the type of its variable and a single value, hence the
  // float.
  NC_OK(nc_put_att_float(ncid, lon, "_FillValue", NC_FLOAT, 1, &fill));
  NC_OK(nc_def_var(ncid, "lat", NC_SHORT, 2, &dims[2], &lat));
  const double scale = 0.01, offset = -30.0;
  NC_OK(nc_put_att_double(ncid, lat, "scale_factor", NC_DOUBLE, 1, &scale));
  NC_OK(nc_put_att_double(ncid, lat, "add_offset", NC_DOUBLE, 1, &offset));
  NC_OK(nc_def_var(ncid, "temp", NC_DOUBLE, 4, dims, &temp));
  NC_OK(nc_enddef(ncid));
  const double times[nt] = {0.5, 31.5, 62.5}, depths[nd] = {0.0, 1.0};
  NC_OK(nc_put_var_double(ncid, vars[0], times));
  NC_OK(nc_put_var_double(ncid, vars[1], depths));
  std::vector<float> lons;
  std::vector<short> lats;
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) {
      lons.push_back(y == 2 && x == 4 ? fill : static_cast<float>(10 * y + x - 15));
      // Packs by the inverse of raw * 0.01 - 30. For y 1, x 2 the latitude 1.2 becomes 31.2 * 100
      // = 3120. Rounding is needed because a plain cast would cut 3119.999 to 3119. The largest
      // raw value is 3340, well inside a short.
      lats.push_back(static_cast<short>(std::lround((y + 0.1 * x + 30.0) * 100.0)));
    }
  NC_OK(nc_put_var_float(ncid, lon, lons.data()));
  NC_OK(nc_put_var_short(ncid, lat, lats.data()));
  // The temperatures are all 1, since only station headers are compared for this grid.
  std::vector<double> t(static_cast<size_t>(nt) * nd * ny * nx, 1.0);
  NC_OK(nc_put_var_double(ncid, temp, t.data()));
  NC_OK(nc_close(ncid));
}

// Headers of a curvilinear grid, read in order (as a map pass reads them)
// and then backwards, through subsets with increments: positions from the
// two-dimensional variables with their fill value and scaling, dates from
// the time variable.
TEST_F(EmulationTest, CurvilinearPositionsFollowTheSubsetsInAnyOrder) {
  const std::string file = dir.file("curvilinear.nc");
  writeCurvilinearGrid(file);
  EmulationChoice choice;
  choice.primary = "depth";
  choice.header = {{kMetaDate, "time"}, {kMetaLon, "lon"}, {kMetaLat, "lat"}};
  choice.conversions = {{"time", 31}};
  choice.references = {{"time", referenceOf(2000, 1, 1)}};
  // Time and y both start at index 1, so a reader that took the position in the subset for the
  // file index would return wrong dates and positions.
  choice.subsets = {{"time", {1, 1, 2}}, {"y", {1, 1, 3}}, {"x", {0, 2, 4}}};
  dialogs.choice = std::make_unique<EmulationChoice>(choice);
  ASSERT_EQ(open(file), 0);
  ASSERT_EQ(collection->stationCount, 18);  // 2 times x 3 rows x 3 columns
  struct Expected {
    float lon, lat;
    int month, day;
  };
  auto expected = [](int n) {
    // Station 6 gives t = 1, y = 1 + 5 / 3 = 2 and x = 2 * 2 = 4, which is the cell with the fill
    // value. Station 15 meets the same cell at the later time.
    const int t = 1 + (n - 1) / 9, y = 1 + (n - 1) % 9 / 3, x = 2 * ((n - 1) % 3);
    const float lon = static_cast<float>(10 * y + x - 15);
    // The missing longitude must stay kMissing and not be shifted by 360. Row y 1 holds -5, -3 and
    // -1, expected as 355, 357 and 359. Time index 1 is 1 February and index 2 is 3 March.
    return Expected{y == 2 && x == 4 ? kMissing : (lon < 0.0f ? lon + 360.0f : lon),
                    static_cast<float>(std::lround((y + 0.1 * x + 30.0) * 100.0) * 0.01 - 30.0), t + 1,
                    t == 1 ? 1 : 3};
  };
  std::vector<int> order;
  for (int n = 1; n <= 18; ++n) order.push_back(n);
  // The way back visits 18, 15, 12, 9, 6 and 3, jumping over stations, so a header that still
  // depended on the station read before would show here.
  for (int n = 18; n >= 1; n -= 3) order.push_back(n);
  for (int n : order) {
    SCOPED_TRACE(n);
    StationHeader h;
    ASSERT_EQ(collection->readStationHeader(n, &h, nullptr), 0);
    const Expected e = expected(n);
    // Longitudes are whole numbers or kMissing and compare exactly. Latitudes went through the
    // packing, so they are compared with the float tolerance.
    EXPECT_EQ(h.lon, e.lon);
    EXPECT_FLOAT_EQ(h.lat, e.lat);
    EXPECT_EQ(h.month, e.month);
    EXPECT_EQ(h.day, e.day);
    EXPECT_EQ(h.year, 2000);
    EXPECT_EQ(h.hour, 12);
    EXPECT_EQ(std::string(h.station), std::to_string(n));
  }
}

TEST_F(EmulationTest, SlabsAreStridedScaledAndMarkMissingValues) {
  const std::string file = ncgen("ctd.nc", ctdCdl());
  // The source is opened directly and not through openFile, so no dialog runs and the test sets up
  // the emulation itself.
  NetCdfCollection source(*collection);
  collection->paths.setBasePath(dir.file("ctd"));
  ASSERT_TRUE(source.open(file));
  NetCdfEmulation& e = source.emulation();
  EmulationChoice choice;
  choice.primary = "pressure";
  choice.dimensions = {"station", "pressure"};
  applyChoice(e, choice);
  e.dimensions[1].start = 1;  // pressure 1:2:3, two samples
  e.dimensions[1].increment = 2;
  e.dimensions[1].end = 3;
  e.dimensions[1].count = 2;
  // applyChoice does not derive the station dimensions, so they are set here. With station as the
  // single one, the divisor is 1.
  e.stationDims = {0};
  e.stationDivisors = {1};
  size_t start[kMaxEmulatedVarDims], count[kMaxEmulatedVarDims];
  ptrdiff_t stride[kMaxEmulatedVarDims];
  double out[2];
  struct Row {
    const char* var;
    int station;
    int64_t refs;  // values the slab spans
    int present;
    double first, second;
  };
  // temp has its fill value at pressure index 2; sal its missing value at
  // index 0 and scale 0.001, offset 30; lon, without the sample dimension,
  // repeats; text is no number.
  for (const Row& r : {Row{"temp", 1, 2, 2, 2.0, 4.0}, Row{"temp", 2, 2, 2, 6.0, 8.0},
                       Row{"sal", 1, 2, 2, 30.1, 30.3}, Row{"lon", 3, 1, 2, 370.0, 370.0},
                       Row{"pressure", 1, 2, 2, 20.0, 40.0}, Row{"name", 1, 1, 0, -1.0e10, -1.0e10}}) {
    SCOPED_TRACE(std::string(r.var) + " " + std::to_string(r.station));
    const int v = variableIndex(e, r.var);
    // The three calls depend on their order: the station is set first, then turned into start,
    // count and stride, and the slab is read with these.
    setStationIndices(e, r.station);
    // The number of values spanned can differ from the number delivered. lon spans one stored
    // value that fills both outputs, while name delivers none and leaves the missing mark -1.0e10
    // in both.
    EXPECT_EQ(getEmulatedSampleRefs(e, v, start, count, stride), r.refs);
    EXPECT_EQ(readNetCdfSlab(e, v, start, count, stride, 2, out), r.present);
    EXPECT_DOUBLE_EQ(out[0], r.first);
    EXPECT_DOUBLE_EQ(out[1], r.second);
  }
  setStationIndices(e, 1);
  const int temp = variableIndex(e, "temp");
  getEmulatedSampleRefs(e, temp, start, count, stride);
  // Station 1 is index 0 with a single element, and the pressure subset passes through unchanged
  // as start 1, count 2, stride 2.
  EXPECT_EQ(start[0], 0u);
  EXPECT_EQ(count[0], 1u);
  EXPECT_EQ(start[1], 1u);
  EXPECT_EQ(count[1], 2u);
  EXPECT_EQ(stride[1], 2);
  e.dimensions[1].count = 3;  // index 1, 3, 5: past the end, reported by netCDF, read as missing
  e.dimensions[1].end = 5;
  getEmulatedSampleRefs(e, temp, start, count, stride);
  // The zeros make sure that the -1.0e10 found afterwards was written by the call. Indices 1 and 3
  // do exist, yet the failed read delivers no value at all.
  double three[3] = {0, 0, 0};
  EXPECT_EQ(readNetCdfSlab(e, temp, start, count, stride, 3, three), 0);
  EXPECT_EQ(three[2], -1.0e10);

  // One-dimensional variables come from their values read at opening.
  NetCdfEmulation detached = e;
  // With an invalid file id no value can be fetched from the file, so the 10.0 of station 2 has to
  // come from memory.
  detached.ncid = -1;
  const int lon = variableIndex(e, "lon");
  setStationIndices(detached, 2);
  getEmulatedSampleRefs(detached, lon, start, count, stride);
  EXPECT_EQ(readNetCdfSlab(detached, lon, start, count, stride, 1, out), 1);
  EXPECT_EQ(out[0], 10.0);
}

// The attribute is stored as a double while t is float, and -999.9 differs between the two
// precisions. The match succeeds only if the comparison is made in the precision of the variable.
TEST_F(EmulationTest, MissingValuesOfAnotherPrecisionAndNotANumberAreMissing) {
  const std::string file = ncgen("odd.nc", R"(netcdf odd {
dimensions:
	x = 3 ;
variables:
	float t(x) ;
		t:missing_value = -999.9 ;
	double x(x) ;
data:
 t = -999.9, NaNf, 1.5 ;
 x = 1, 2, 3 ;
}
)");
  NetCdfCollection source(*collection);
  collection->paths.setBasePath(dir.file("odd"));
  ASSERT_TRUE(source.open(file));
  size_t start[1] = {0}, count[1] = {3};
  ptrdiff_t stride[1] = {1};
  double out[3];
  // Variable 0 is t, the first one declared. Of its three values only 1.5 counts as present; the
  // NaN gets the same mark as the missing value.
  EXPECT_EQ(readNetCdfSlab(source.emulation(), 0, start, count, stride, 3, out), 1);
  EXPECT_EQ(out[0], -1.0e10);
  EXPECT_EQ(out[1], -1.0e10);
  EXPECT_EQ(out[2], 1.5);
}

// No data is given for v, so the unlimited dimension keeps length 0 while depth has its three
// values.
constexpr char kEmptyRecordCdl[] = R"(netcdf empty {
dimensions:
	record = UNLIMITED ;
	depth = 3 ;
variables:
	float depth(depth) ;
	float v(record, depth) ;
data:
 depth = 1, 2, 3 ;
}
)";

TEST_F(EmulationTest, AnEmptyUnlimitedDimensionGivesStationsWithoutValues) {
  const std::string file = ncgen("empty.nc", kEmptyRecordCdl);
  // Across stations: one station, nothing to read at it.
  dialogs.choice = std::make_unique<EmulationChoice>();
  // The stations would run along record, whose length is 0. The product of lengths would be 0, but
  // one station is expected.
  dialogs.choice->primary = "depth";
  ASSERT_EQ(open(file), 0);
  EXPECT_EQ(collection->stationCount, 1);
  RStation st;
  ASSERT_EQ(collection->readStation(1, &st, 0), 0);
  EXPECT_EQ(st.count[1], 3);
  EXPECT_EQ(st.getValue(1, 2, kMissing), 3.0f);
  // The depths are still delivered. v has no value, shown by a count of 0 together with a start of
  // -1.
  EXPECT_EQ(st.count[2], 0);
  EXPECT_EQ(st.start[2], -1);

  // Along the samples: stations without samples; the slab asks for nothing.
  collection->close(true);
  // The same choice object serves the second open, now with the roles exchanged: depth spans three
  // stations and record holds the samples.
  dialogs.choice->primary = "record";
  ASSERT_EQ(open(file), 0);
  EXPECT_EQ(collection->stationCount, 3);
  ASSERT_EQ(collection->readStation(2, &st, 0), 0);
  EXPECT_EQ(st.count[1], 0);
  EXPECT_EQ(st.header.valueCount, 0);
  const NetCdfEmulation& e = netCdfSource(*collection)->emulation();
  size_t start[2], count[2];
  ptrdiff_t stride[2];
  // With zero records the slab has a zero count, but its strides stay 1, since netCDF does not
  // accept a stride of zero.
  EXPECT_EQ(getEmulatedSampleRefs(e, variableIndex(e, "v"), start, count, stride), 0);
  EXPECT_EQ(count[0], 0u);
  EXPECT_EQ(stride[0], 1);
  EXPECT_EQ(stride[1], 1);
}

// The file breaks both limits: 60000 samples exceed 32767, and two variables make 120000 values. A
// refused open returns 1 and leaves no collection open.
TEST_F(EmulationTest, MoreThanAHundredThousandValuesPerStationAreRefused) {
  const std::string file = ncgen("long.nc", R"(netcdf long {
dimensions:
	depth = 60000 ;
variables:
	float depth(depth) ;
	float t(depth) ;
}
)");
  dialogs.choice = std::make_unique<EmulationChoice>();
  dialogs.choice->primary = "depth";
  EXPECT_EQ(open(file), 1);
  EXPECT_EQ(collection->isOpen, 0);
  ASSERT_FALSE(prompts.prompts().empty());
  EXPECT_EQ(prompts.prompts().back().caption, "Opening .nc file ...");
  EXPECT_EQ(prompts.prompts().back().text,
            "netCDF emulation gives 60000 samples of 2 variables per station, 120000 values;\n"
            "a station holds at most 100000 values of at most 32767 samples.\n"
            "Subset the profile dimensions or use fewer variables.");
}

// Leaving out record and namelen drops the count and name variables. The default date of 4 July
// 1999 differs from the dates in the file, so the tests can tell that the time variable takes
// precedence.
EmulationChoice ctdChoice() {
  EmulationChoice choice;
  choice.dimensions = {"station", "pressure"};
  choice.primary = "pressure";
  choice.header = {{kMetaDate, "time"}, {kMetaLon, "lon"}, {kMetaLat, "lat"}};
  choice.conversions = {{"time", 31}};
  choice.references = {{"time", referenceOf(2000, 1, 1)}};
  std::strcpy(choice.defaultHeader.cruise, "CTD-TEST");
  choice.defaultHeader.year = 1999;
  choice.defaultHeader.month = 7;
  choice.defaultHeader.day = 4;
  return choice;
}

TEST_F(EmulationTest, CtdStationsAreReadWithTheirHeaders) {
  const std::string file = ncgen("ctd.nc", ctdCdl());
  dialogs.choice = std::make_unique<EmulationChoice>(ctdChoice());
  ASSERT_EQ(open(file), 0);
  EXPECT_EQ(dialogs.sourceRuns, 0);  // no earlier emulation to offer
  ASSERT_EQ(collection->stationCount, 3);
  // pressure; temp, sal, lon, lat, time, flags and the made-up station, all over 3 stations.
  ASSERT_EQ(collection->variables().storedVarCount, 8);
  // The file has blanks after the long name and before the unit; both are trimmed in the label.
  EXPECT_STREQ(collection->variables().vars[1].label, "Pressure [dbar]");
  EXPECT_STREQ(collection->variables().vars[2].label, "Temperature [degC]");
  EXPECT_STREQ(collection->variables().vars[8].label, "station");
  EXPECT_EQ(collection->writable, 0);
  RStation st;
  ASSERT_EQ(collection->readStation(1, &st, 0), 0);
  EXPECT_EQ(st.count[1], 4);
  // The temperatures of station 1 are 1, 2, fill, 4. The fill value lowers the count to 3 but
  // keeps its place, so the 4 is still found at sample 3.
  EXPECT_EQ(st.count[2], 3);
  EXPECT_EQ(st.getValue(2, 2, kMissing), kMissing);
  EXPECT_EQ(st.getValue(2, 3, kMissing), 4.0f);
  EXPECT_EQ(st.count[3], 3);
  EXPECT_EQ(st.getValue(3, 0, kMissing), kMissing);
  // Raw value 100 becomes 100 * 0.001 + 30 = 30.1. The raw -1 before it is recognised as missing
  // and not scaled to 29.999.
  EXPECT_FLOAT_EQ(st.getValue(3, 1, kMissing), 30.1f);
  EXPECT_STREQ(st.header.cruise, "CTD-TEST");
  // The file has -30.5, which becomes 360 - 30.5 = 329.5.
  EXPECT_FLOAT_EQ(st.header.lon, 329.5f);
  EXPECT_EQ(st.header.lat, 45.0f);
  struct Date {
    int station, month, day, year, hour;
  };
  // 0.75, 1 and 366 days after 1 January 2000 (a leap year).
  for (const Date& d : {Date{1, 1, 1, 2000, 18}, Date{2, 1, 2, 2000, 0}, Date{3, 1, 1, 2001, 0}}) {
    StationHeader h;
    ASSERT_EQ(collection->readStationHeader(d.station, &h, nullptr), 0);
    EXPECT_EQ(h.month, d.month);
    EXPECT_EQ(h.day, d.day);
    EXPECT_EQ(h.year, d.year);
    EXPECT_EQ(h.hour, d.hour);
  }
  StationHeader h;
  ASSERT_EQ(collection->readStationHeader(3, &h, nullptr), 0);
  EXPECT_EQ(h.lon, 10.0f);  // 370 east
  // Only the variables to load are read.
  writableVariables(*collection).loadFlags[2] = 0;
  ASSERT_EQ(collection->readStation(2, &st, 0), 0);
  // With its load flag at 0, temp comes back empty although the file has four values for this
  // station. sal is still read, its first raw value 400 giving 30.4.
  EXPECT_EQ(st.count[2], 0);
  EXPECT_EQ(st.count[3], 4);
  EXPECT_FLOAT_EQ(st.getValue(3, 0, kMissing), 30.4f);
  // The inventory is the one record of an emulated collection.
  ASSERT_EQ(collection->cruiseCount, 1);
  EXPECT_STREQ(collection->cruises[0].label, "CTD-TEST");
}

TEST_F(EmulationTest, DummyAndDecimalTimeCoordinates) {
  const std::string file = ncgen("ctd.nc", ctdCdl());
  dialogs.choice = std::make_unique<EmulationChoice>(ctdChoice());
  // The name has to be cleared, because applyChoice looks at primaryCode only when primary is
  // empty.
  dialogs.choice->primary.clear();
  dialogs.choice->primaryCode = kPrimaryDummy;
  dialogs.choice->dummyLabel = "Dummy Variable [m]";
  dialogs.choice->dummyValue = 5.0f;
  ASSERT_EQ(open(file), 0);
  EXPECT_STREQ(collection->variables().vars[1].label, "Dummy Variable [m]");
  // A dummy coordinate takes no dimension for samples, so 3 stations x 4 pressures give 12
  // stations of one sample each.
  ASSERT_EQ(collection->stationCount, 12);  // every station and pressure
  RStation st;
  ASSERT_EQ(collection->readStation(2, &st, 0), 0);
  EXPECT_EQ(st.count[1], 1);
  EXPECT_EQ(st.getValue(1, 0, kMissing), 5.0f);
  const int temp = 2;
  ASSERT_STREQ(collection->variables().vars[temp].label, "Temperature [degC]");
  // Pressure runs fastest, so station 2 is the second pressure of the first cast with temperature
  // 2, and station 3 meets the fill value.
  EXPECT_EQ(st.getValue(temp, 0, kMissing), 2.0f);
  ASSERT_EQ(collection->readStation(3, &st, 0), 0);
  EXPECT_EQ(st.count[temp], 0);  // the fill value

  collection->close(true);
  // Without pressure only the variables over station alone remain. Decimal time uses the dimension
  // of the date variable for the samples, so the three casts become three samples of one station.
  dialogs.choice->dimensions = {"station"};
  dialogs.choice->primaryCode = kPrimaryDecimalTime;
  ASSERT_EQ(open(file), 0);
  EXPECT_STREQ(collection->variables().vars[1].label, "Time [yrs]");
  ASSERT_EQ(collection->stationCount, 1);
  ASSERT_EQ(collection->readStation(1, &st, 0), 0);
  ASSERT_EQ(st.count[1], 3);
  // Elapsed days are divided by the length of their year, 366 for 2000. The last time, 366 days,
  // fills that year exactly and gives 2001.0.
  EXPECT_FLOAT_EQ(st.getValue(1, 0, kMissing), 2000.0f + 0.75f / 366.0f);
  EXPECT_FLOAT_EQ(st.getValue(1, 1, kMissing), 2000.0f + 1.0f / 366.0f);
  EXPECT_FLOAT_EQ(st.getValue(1, 2, kMissing), 2001.0f);
}

TEST_F(EmulationTest, WithoutTheDialogsAFileCannotBeEmulated) {
  const std::string file = ncgen("ctd.nc", ctdCdl());
  // An opener without dialogs has nobody to ask for the set-up, so the open fails with a message
  // that has to name the file.
  collection->setNetCdfOpener(netCdfOpener(nullptr));
  EXPECT_EQ(open(file), 1);
  EXPECT_EQ(collection->isOpen, 0);
  ASSERT_FALSE(prompts.prompts().empty());
  EXPECT_EQ(prompts.prompts().back().caption, "Opening .nc file ...");
  EXPECT_NE(prompts.prompts().back().text.find("emulation wizard"), std::string::npos);
  EXPECT_NE(prompts.prompts().back().text.find(file), std::string::npos);
}

TEST_F(EmulationTest, APreviousEmulationIsOfferedAndTakenInsteadOfTheWizard) {
  const std::string file = ncgen("ctd.nc", ctdCdl());
  // A second data file with the same contents, so the emulations can differ only in the file they
  // belong to.
  ncgen("other.nc", ctdCdl());
  writeFile(dir.file("ctd.cfl"), "list");
  writeFile(dir.file("ctd.cfg"), "configuration");
  dialogs.choice = std::make_unique<EmulationChoice>(ctdChoice());
  ASSERT_EQ(open(file), 0);
  EXPECT_FALSE(fs::exists(dir.file("ctd.cfl")));  // an earlier configuration no longer fits
  EXPECT_FALSE(fs::exists(dir.file("ctd.cfg")));
  // Saving also clears the mark of a new emulation, as the next check shows.
  EXPECT_EQ(writeEmulationFile(*collection, dir.file("saved")), 1);
  EXPECT_EQ(netCdfSource(*collection)->emulation().isNewEmulation, 0);
  // An emulation of another file in the same directory is not offered.
  ASSERT_EQ(open(dir.file("other.nc")), 0);
  EXPECT_EQ(dialogs.sourceRuns, 0);
  // This leaves an emulation of other.nc beside the saved one. It must be missing from both lists
  // of offered names below.
  writeEmulationFile(*collection, dir.file("other"));

  // Put back after the first open removed it. It has to survive this time, because a restored
  // emulation keeps the configuration that belongs to it.
  writeFile(dir.file("ctd.cfg"), "configuration");
  dialogs.choice.reset();  // the wizard would be cancelled
  dialogs.sourceChoice = dir.file("saved");
  ASSERT_EQ(open(file), 0);
  EXPECT_EQ(dialogs.offered, std::vector<std::string>{"saved.nce"});
  // The two runs are the opens of ctd.nc and other.nc above; taking the saved emulation adds none.
  EXPECT_EQ(dialogs.wizardRuns, 2);
  EXPECT_TRUE(fs::exists(dir.file("ctd.cfg")));
  EXPECT_EQ(netCdfSource(*collection)->emulation().isNewEmulation, 0);
  EXPECT_EQ(collection->stationCount, 3);
  RStation st;
  ASSERT_EQ(collection->readStation(1, &st, 0), 0);
  EXPECT_FLOAT_EQ(st.header.lon, 329.5f);
  EXPECT_EQ(st.getValue(2, 3, kMissing), 4.0f);

  // Cancelling the choice leaves the file opened before open; a new
  // emulation runs the wizard.
  dialogs.sourceResult = 0;
  EXPECT_EQ(open(file), 1);
  EXPECT_EQ(collection->isOpen, 1);
  EXPECT_EQ(collection->stationCount, 3);
  // A result of 1 with an empty base name asks for a new emulation. The wizard then runs, and
  // without a scripted choice it counts as cancelled.
  dialogs.sourceResult = 1;
  dialogs.sourceChoice.clear();
  EXPECT_EQ(open(file), 1);  // the wizard is cancelled
  EXPECT_EQ(dialogs.wizardRuns, 3);
  // A chosen file that cannot be read falls back to the wizard.
  std::string head(48, '\0');
  // Only the start of an emulation file is filled: the version text at byte 0 and the data file
  // name at byte 8, the rest zero. That is enough for the file to be offered for ctd.nc, but not
  // to be read.
  head.replace(0, 7, "win1.00");
  head.replace(8, 6, "ctd.nc");
  writeFile(dir.file("broken.nce"), head);
  dialogs.sourceChoice = dir.file("broken");
  dialogs.choice = std::make_unique<EmulationChoice>(ctdChoice());
  EXPECT_EQ(open(file), 0);
  EXPECT_EQ(dialogs.wizardRuns, 4);
  // The unreadable file is listed too, so its failure shows only once it has been chosen.
  EXPECT_EQ(dialogs.offered, (std::vector<std::string>{"broken.nce", "saved.nce"}));
}

}  // namespace
}  // namespace qel::test
