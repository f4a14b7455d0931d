// Emulated stations read in blocks of many stations: a pass forward gives
// the same stations and headers as reading each station on its own, through
// subsets with increments, fill values, scaling and variables without the
// sample dimension; header values larger than their block follow a pass.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <netcdf.h>

#include <string>
#include <vector>

#include "bromlet/dates.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/netcdf_header_values.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/time_conversions.h"
#include "tests/qelmp/collection/netcdf/netcdf_fixture.h"

namespace qel::test {
namespace {

constexpr int kTimes = 3, kDepths = 4, kRows = 5, kColumns = 7;
constexpr float kFill = -999.0f;

float lonAt(int y, int x) { return 0.5f * static_cast<float>(x + kColumns * y) - 10.0f; }
float latAt(int y, int x) { return static_cast<float>(y) + 0.25f * static_cast<float>(x); }
bool tempFilled(int t, int d, int y, int x) { return (t + d + y + x) % 11 == 0; }
float tempAt(int t, int d, int y, int x) { return static_cast<float>(1000 * t + 100 * d + 10 * y + x); }

// temp(time, depth, y, x) float with fill values, sal(time, depth, y, x)
// short with scale and offset, sst(time, y, x) without the depth, the
// positions lon(y, x) and lat(y, x) (a fill value at y 2, x 3).
void writeBlockGrid(const std::string& path) {
  int ncid = -1, dims[4];
  NC_OK(nc_create(path.c_str(), NC_CLOBBER | NC_64BIT_OFFSET, &ncid));
  const char* names[4] = {"time", "depth", "y", "x"};
  const int lengths[4] = {kTimes, kDepths, kRows, kColumns};
  for (int i = 0; i < 4; ++i) NC_OK(nc_def_dim(ncid, names[i], static_cast<size_t>(lengths[i]), &dims[i]));
  int time = -1, depth = -1, lon = -1, lat = -1, temp = -1, sal = -1, sst = -1;
  NC_OK(nc_def_var(ncid, "time", NC_DOUBLE, 1, &dims[0], &time));
  NC_OK(nc_put_att_text(ncid, time, "units", 30, "days since 2000-01-01 00:00:00"));
  NC_OK(nc_def_var(ncid, "depth", NC_DOUBLE, 1, &dims[1], &depth));
  NC_OK(nc_def_var(ncid, "lon", NC_FLOAT, 2, &dims[2], &lon));
  NC_OK(nc_def_var(ncid, "lat", NC_FLOAT, 2, &dims[2], &lat));
  NC_OK(nc_put_att_float(ncid, lat, "_FillValue", NC_FLOAT, 1, &kFill));
  NC_OK(nc_def_var(ncid, "temp", NC_FLOAT, 4, dims, &temp));
  NC_OK(nc_put_att_float(ncid, temp, "_FillValue", NC_FLOAT, 1, &kFill));
  NC_OK(nc_def_var(ncid, "sal", NC_SHORT, 4, dims, &sal));
  const double scale = 0.001, offset = 30.0;
  NC_OK(nc_put_att_double(ncid, sal, "scale_factor", NC_DOUBLE, 1, &scale));
  NC_OK(nc_put_att_double(ncid, sal, "add_offset", NC_DOUBLE, 1, &offset));
  const int sstDims[3] = {dims[0], dims[2], dims[3]};
  NC_OK(nc_def_var(ncid, "sst", NC_DOUBLE, 3, sstDims, &sst));
  NC_OK(nc_enddef(ncid));
  const double times[kTimes] = {0.5, 31.5, 62.5}, depths[kDepths] = {0.0, 10.0, 20.0, 50.0};
  NC_OK(nc_put_var_double(ncid, time, times));
  NC_OK(nc_put_var_double(ncid, depth, depths));
  std::vector<float> lons, lats, temps;
  std::vector<short> sals;
  std::vector<double> ssts;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) {
      lons.push_back(lonAt(y, x));
      lats.push_back(y == 2 && x == 3 ? kFill : latAt(y, x));
    }
  for (int t = 0; t < kTimes; ++t)
    for (int d = 0; d < kDepths; ++d)
      for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
          temps.push_back(tempFilled(t, d, y, x) ? kFill : tempAt(t, d, y, x));
          sals.push_back(static_cast<short>(4000 + 100 * t + 10 * d + 3 * y + x));
          if (d == 0) ssts.push_back(20.0 + t + 0.1 * y + 0.01 * x);
        }
  NC_OK(nc_put_var_float(ncid, lon, lons.data()));
  NC_OK(nc_put_var_float(ncid, lat, lats.data()));
  NC_OK(nc_put_var_float(ncid, temp, temps.data()));
  NC_OK(nc_put_var_short(ncid, sal, sals.data()));
  NC_OK(nc_put_var_double(ncid, sst, ssts.data()));
  NC_OK(nc_close(ncid));
}

// Every time, rows 0..4 and the columns 1, 3, 5: 45 stations of 4 depths.
EmulationChoice blockChoice() {
  EmulationChoice choice;
  choice.primary = "depth";
  choice.header = {{kMetaDate, "time"}, {kMetaLon, "lon"}, {kMetaLat, "lat"}};
  choice.conversions = {{"time", 31}};
  ReferenceDate reference;
  reference.year = 2000;
  reference.month = reference.day = 1;
  reference.instant = bromlet::GregorianDay(1, 1, 2000);
  choice.references = {{"time", reference}};
  choice.subsets = {{"x", {1, 2, 5}}};
  return choice;
}
constexpr int kSubsetColumns = 3;
constexpr int kStations = kTimes * kRows * kSubsetColumns;

struct Place {
  int t, y, x;
};
Place placeOf(int n) {
  const int i = n - 1;
  return {i / (kRows * kSubsetColumns), i / kSubsetColumns % kRows, 1 + 2 * (i % kSubsetColumns)};
}

// What a station read gives, to be compared whole.
struct StationRead {
  int result = -1;
  StationHeader header;
  std::vector<int16_t> counts;
  std::vector<int32_t> starts;
  std::vector<float> values;
  std::vector<uint8_t> flags;
};

class NetCdfBlockTest : public NetCdfTest {
 protected:
  void SetUp() override {
    file_ = dir.file("blocks.nc");
    writeBlockGrid(file_);
  }
  // The stations in the order given, read by a collection opened afresh.
  std::vector<StationRead> readInOrder(const std::vector<int>& order) {
    dialogs.choice = std::make_unique<EmulationChoice>(blockChoice());
    EXPECT_EQ(open(file_), 0);
    EXPECT_EQ(collection->stationCount, kStations);
    std::vector<StationRead> reads(kStations + 1);
    RStation st;
    for (int n : order) {
      StationRead& r = reads[static_cast<size_t>(n)];
      r.result = collection->readStation(n, &st, 0);
      r.header = st.header;
      r.counts.assign(st.count, st.count + kStationVarSlots);
      r.starts.assign(st.start, st.start + kStationVarSlots);
      r.values.assign(st.values.begin(), st.values.begin() + std::max(st.header.valueCount, 0));
      r.flags.assign(st.flags.begin(), st.flags.begin() + std::max(st.header.valueCount, 0));
    }
    return reads;
  }
  std::string file_;
};

std::vector<int> stationsFrom(int first, int last, int step) {
  std::vector<int> order;
  for (int n = first; step > 0 ? n <= last : n >= last; n += step) order.push_back(n);
  return order;
}

// Backwards every station is read on its own; forwards, one by one or
// every third, they come from blocks.
TEST_F(NetCdfBlockTest, BlocksGiveWhatSingleReadsGive) {
  const std::vector<StationRead> alone = readInOrder(stationsFrom(kStations, 1, -1));
  for (const int step : {1, 3}) {
    SCOPED_TRACE("every " + std::to_string(step));
    const std::vector<StationRead> passed = readInOrder(stationsFrom(1, kStations, step));
    for (int n = 1; n <= kStations; n += step) {
      SCOPED_TRACE(n);
      const StationRead &a = alone[static_cast<size_t>(n)], &b = passed[static_cast<size_t>(n)];
      ASSERT_EQ(b.result, 0);
      ASSERT_EQ(a.result, 0);
      EXPECT_EQ(b.header.valueCount, a.header.valueCount);
      EXPECT_STREQ(b.header.station, std::to_string(n).c_str()) << "the station's number";
      EXPECT_STREQ(a.header.station, std::to_string(n).c_str());
      EXPECT_EQ(b.header.lon, a.header.lon);
      EXPECT_EQ(b.header.lat, a.header.lat);
      EXPECT_EQ(b.counts, a.counts);
      EXPECT_EQ(b.starts, a.starts);
      EXPECT_EQ(b.values, a.values);
      EXPECT_EQ(b.flags, a.flags);
    }
  }
  // The values themselves: temp with its fill values missing, sst repeated
  // at every depth.
  const std::vector<StationRead> passed = readInOrder(stationsFrom(1, kStations, 1));
  int tempVar = 0, sstVar = 0;
  for (int v = 2; v <= collection->variables().storedVarCount; ++v) {
    if (std::string(collection->variables().vars[v].name) == "temp") tempVar = v;
    if (std::string(collection->variables().vars[v].name) == "sst") sstVar = v;
  }
  ASSERT_GT(tempVar, 0);
  ASSERT_GT(sstVar, 0);
  for (int n = 1; n <= kStations; ++n) {
    SCOPED_TRACE(n);
    const Place p = placeOf(n);
    const StationRead& r = passed[static_cast<size_t>(n)];
    const int temp = r.starts[static_cast<size_t>(tempVar)], sst = r.starts[static_cast<size_t>(sstVar)];
    ASSERT_GE(temp, 0);
    ASSERT_GE(sst, 0);
    int present = 0;
    for (int d = 0; d < kDepths; ++d) {
      const bool filled = tempFilled(p.t, d, p.y, p.x);
      present += filled ? 0 : 1;
      EXPECT_EQ(r.values[static_cast<size_t>(temp + d)], filled ? kMissing : tempAt(p.t, d, p.y, p.x)) << d;
      EXPECT_FLOAT_EQ(r.values[static_cast<size_t>(sst + d)], static_cast<float>(20.0 + p.t + 0.1 * p.y + 0.01 * p.x));
    }
    EXPECT_EQ(r.counts[static_cast<size_t>(tempVar)], present);
    EXPECT_EQ(r.header.lon, lonAt(p.y, p.x) + (lonAt(p.y, p.x) < 0.0f ? 360.0f : 0.0f));
    EXPECT_EQ(r.header.lat, p.y == 2 && p.x == 3 ? kMissing : latAt(p.y, p.x));
  }
}

// Positions in blocks of 8 values (two rows of three stations), read
// through a pass forward: every station's from its block, then backwards
// each either still in the block or to be read alone.
TEST_F(NetCdfBlockTest, HeaderValuesLargerThanABlockFollowThePass) {
  dialogs.choice = std::make_unique<EmulationChoice>(blockChoice());
  ASSERT_EQ(open(file_), 0);
  const NetCdfEmulation& e = netCdfSource(*collection)->emulation();
  NetCdfHeaderValues values;
  values.load(
      e, [](double) { return HeaderDate{}; }, [](double) { return HeaderTime{}; },
      [](int, const double* x, size_t n, float* out) { std::transform(x, x + n, out, [](double v) { return static_cast<float>(v); }); },
      8);
  int alone = 0;
  for (const int step : {1, -1}) {
    for (const int n : step > 0 ? stationsFrom(1, kStations, 1) : stationsFrom(kStations, 1, -1)) {
      SCOPED_TRACE(n);
      const Place p = placeOf(n);
      values.moveTo(n);
      for (const int meta : {kMetaLon, kMetaLat}) {
        const int64_t i = values.at(meta);
        if (step > 0) {
          ASSERT_GE(i, 0) << "a pass forward finds every station in a block";
        }
        if (i < 0) {
          ++alone;
          continue;
        }
        const float expected = meta == kMetaLon ? lonAt(p.y, p.x) : p.y == 2 && p.x == 3 ? kFill : latAt(p.y, p.x);
        EXPECT_EQ(values.position(meta, i), meta == kMetaLat && expected == kFill ? kMissing : expected);
      }
    }
  }
  EXPECT_GT(alone, 0) << "backwards, stations behind the block are read alone";
}

// A pass forward takes whole rows of stations along the last station
// dimension from memory: each row ends where the dimension or a field's
// block along it ends, and gives every station of it its own values.
TEST_F(NetCdfBlockTest, RowsOfHeaderValuesEndWithTheirDimensionOrBlock) {
  dialogs.choice = std::make_unique<EmulationChoice>(blockChoice());
  ASSERT_EQ(open(file_), 0);
  const NetCdfEmulation& e = netCdfSource(*collection)->emulation();
  // Blocks of one and two columns end within a row of three; larger ones hold whole rows.
  const struct {
    int64_t budget;
    int rows;
  } cases[] = {{1, kStations}, {2, kTimes * kRows * 2}, {3, kTimes * kRows}, {8, kTimes * kRows}, {1000, kTimes * kRows}};
  const double times[kTimes] = {0.5, 31.5, 62.5};
  for (const auto& c : cases) {
    SCOPED_TRACE("blocks of " + std::to_string(c.budget));
    NetCdfHeaderValues values;
    values.load(
        e, [](double x) { return HeaderDate{static_cast<int16_t>(x)}; }, [](double) { return HeaderTime{}; },
        [](int, const double* x, size_t n, float* out) {
          std::transform(x, x + n, out, [](double v) { return static_cast<float>(v); });
        },
        c.budget);
    NetCdfHeaderValues::Row row;
    int rows = 0;
    for (int n = 1; n <= kStations; ++n) {
      SCOPED_TRACE(n);
      if (!row.holds(n)) {
        values.moveTo(n);
        row = values.row();
        ++rows;
        ASSERT_TRUE(row.holds(n)) << "a pass forward finds every station in a block";
      }
      ASSERT_NE(row.lon, nullptr);
      ASSERT_NE(row.lat, nullptr);
      ASSERT_NE(row.date, nullptr);
      EXPECT_EQ(row.time, nullptr) << "no variable fills the time";
      const Place p = placeOf(n);
      const int64_t k = n - row.first;
      EXPECT_EQ(row.lon[k * row.lonStep], lonAt(p.y, p.x));
      EXPECT_EQ(row.lat[k * row.latStep], p.y == 2 && p.x == 3 ? kMissing : latAt(p.y, p.x));
      EXPECT_EQ(row.date[k * row.dateStep].day, static_cast<int16_t>(times[p.t]));
    }
    EXPECT_EQ(rows, c.rows);
  }
}

}  // namespace
}  // namespace qel::test
