// WOCE Surface Velocity Programme drifters: a zipped netCDF file of drifter
// records; every fourth record becomes a one-sample station, so that the
// station map shows the tracks.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/import_conversions.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_list.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/staging.h"
#include "qelmp/io/import/woce_netcdf.h"
#include "qelmp/io/import/woce_readers.h"

namespace qel {

namespace {

constexpr size_t kRecordStep = 4;

// Source numbers as assocSource gives them for a stored variable. makeDrifterRecordStation
// computes kDrTime itself and looks the rest up in columnOf, so a new source without a case there
// is passed over.
enum DrifterSource {
  kDrTime = 1,
  kDrLongitude,
  kDrLatitude,
  kDrU,
  kDrV,
  kDrTemperature,
  kDrLongitudeError,
  kDrLatitudeError,
  kDrDrogue
};

// A dimension's length; an absent one counts as 1.
size_t lengthOr1(const woce::NetCdfInput& nc, const char* name) {
  size_t n = 1;
  return nc.dimensionLength(name, n) ? n : 1;
}

// The array of a source with its missing-value test and scale.
struct DrifterColumn {
  const std::vector<float>* values;
  // Tests the raw value, before the scale is applied.
  bool (*missing)(float);
  float scale;
};

// Links a source number to its array in r, which must outlive the result because only a pointer is
// kept. The missing markers differ by quantity: a velocity of 999.999, a temperature of 900 or
// more, an error of 9999.999, a drogue value of 9. An unknown source gets a null array, which
// tells the caller to leave the variable out.
DrifterColumn columnOf(int src, const DrifterRecords& r) {
  static constexpr auto never = [](float) { return false; };
  static constexpr auto velocity = [](float x) { return x == 999.999f; };
  static constexpr auto temperature = [](float x) { return x >= 900.0f; };
  static constexpr auto error = [](float x) { return x == 9999.999f; };
  static constexpr auto drogue = [](float x) { return x == 9.0f; };
  switch (src) {
    case kDrLongitude: return {&r.longitudes, never, 1.0f};
    case kDrLatitude: return {&r.latitudes, never, 1.0f};
    // Velocities are stored a hundredfold: 0.25 in the file becomes 25.
    case kDrU: return {&r.u, velocity, 100.0f};
    case kDrV: return {&r.v, velocity, 100.0f};
    case kDrTemperature: return {&r.temperatures, temperature, 1.0f};
    case kDrLongitudeError: return {&r.longitudeErrors, error, 1.0f};
    case kDrLatitudeError: return {&r.latitudeErrors, error, 1.0f};
    case kDrDrogue: return {&r.drogue, drogue, 1.0f};
    default: return {nullptr, never, 1.0f};
  }
}

}  // namespace

// Fills a local record set and moves it into r as the last step, so that after a failure r stays
// freshly reset rather than half filled.
void readSvpNetCdf(const std::string& path, const std::string& shownName, DrifterRecords& r) {
  r = DrifterRecords{};
  woce::NetCdfInput nc(path, shownName);
  if (!nc.isOpen()) {
    nc.reportOpenFailure();
    return;
  }
  DrifterRecords read;
  const size_t platforms = lengthOr1(nc, "plat_num");
  const size_t times = lengthOr1(nc, "time");
  const size_t depths = lengthOr1(nc, "depth");
  // One value for each platform, time and depth: 2 platforms with 100 times and no depth dimension
  // give 200. All arrays are asked for this length, so that one index names the same record in
  // each.
  const size_t n = platforms * times * depths;
  if (!nc.readInts("plat_num", n, read.platforms) || !nc.readInts("exp_num", n, read.experiments) ||
      !nc.readInts("woce_date", n, read.dates) || !nc.readFloats("woce_time", n, read.times) ||
      !nc.readFloats("latitude", n, read.latitudes) || !nc.readFloats("longitude", n, read.longitudes)) {
    nc.reportProblem("not a drifter file: it needs plat_num, exp_num, woce_date, woce_time, latitude and longitude "
                     "for every record.");
    return;
  }
  read.platformCount = static_cast<int32_t>(platforms);
  read.timeCount = static_cast<int32_t>(times);
  read.depthCount = static_cast<int32_t>(depths);
  // These variables are optional, so the results are not looked at: makeDrifterRecordStation
  // leaves out a variable whose array is empty.
  nc.readFloats("temperature", n, read.temperatures);
  nc.readFloats("v", n, read.v);
  nc.readFloats("u", n, read.u);
  nc.readFloats("error_latitude", n, read.latitudeErrors);
  nc.readFloats("error_longitude", n, read.longitudeErrors);
  nc.readFloats("drogue", n, read.drogue);
  nc.closeOrReport();
  r = std::move(read);
}

// Builds the station of record k in st and returns 1, or returns 0 with st untouched when the
// platform number is 0. The arrays are indexed without a check, so k must be below the record
// count.
int makeDrifterRecordStation(size_t k, const DrifterRecords& r, CollectionImport& run, RStation& st) {
  if (r.platforms[k] == 0) return 0;
  ImportState& s = run.state;
  const VariableSet& variables = run.variables();
  woce::resetStation(st);
  StationHeader& h = st.header;
  const std::string cruise = std::to_string(r.platforms[k]) + "_" + std::to_string(r.experiments[k]);
  setHeaderText(h.cruise, sizeof h.cruise, cruise.c_str());
  setHeaderText(h.station, sizeof h.station, std::to_string(k).c_str());
  setHeaderText(h.type, sizeof h.type, "B");
  woce::WoceDateTime when = woce::splitDateTime(r.dates[k], r.times[k]);
  // The header gets the day alone; when keeps the hour and minute for the time variable below.
  woce::WoceDateTime day = when;
  day.hour = day.minute = 0;
  woce::setHeaderDate(h, day);
  h.lat = r.latitudes[k];
  // Negative longitudes move up by a full circle: -30 becomes 330.
  h.lon = r.longitudes[k] < 0.0f ? r.longitudes[k] + 360.0f : r.longitudes[k];
  const int nvar = std::clamp(variables.storedVarCount, 0, kStationVarSlots - 1);
  for (int v = 1; v <= nvar; ++v) {
    const int src = assocSource(s.sourceVariables[v]);
    float value = bromlet::xmiss;
    bool stored = false;
    if (src == kDrTime) {
      value = woce::daysSince1900(when);
      stored = true;
    } else {
      const DrifterColumn col = columnOf(src, r);
      // Here no block is appended at all, whereas a missing value in an existing array still takes
      // a slot, filled with xmiss.
      if (!col.values || col.values->empty()) continue;
      const float x = (*col.values)[k];
      stored = !col.missing(x);
      if (stored) value = x * col.scale;
    }
    st.values[woce::appendMissingBlock(st, v, 1)] = value;
    // The first variable's count is the station's one sample.
    st.count[v] = static_cast<int16_t>(stored || v == 1 ? 1 : 0);
  }
  ImportConversions conversions = s.conversions(nvar);
  st.applyImportConversions(&variables, conversions);
  return 1;
}

int splitDrifterStations(const DrifterRecords& r, CollectionImport& run, RStation& st) {
  // st is reused for every record, which is why makeDrifterRecordStation resets it before filling
  // it.
  return woce::storeRecordStations(run, st, r.records(), kRecordStep, [&](size_t k) {
    return makeDrifterRecordStation(k, r, run, st) == 1;
  });
}

bool CollectionImport::importWoceSvp(const std::string& path, int interactive, RStation& work, int menuId) {
  const bool single = menuId == cmd::ImportWoceSvpFile;
  if (!inputsGiven(path, single, kZipImportArchives)) return false;
  useWoceSources(setDrifterVariables, 0);
  if (!askImportOptions(menuId, interactive)) return true;
  const ImportInputsEnd end = forEachImportInput(path, single, kZipImportArchives, [&](const ImportInput& input) {
    const std::string ncPath = withExtension(input.path, ".nc");
    // A file that is missing or empty has been told: nothing to read.
    if (beginImport(&ncPath, &input.listed, 0, menuId) == 0) return true;
    DrifterRecords records;
    readSvpNetCdf(ncPath, shownInput(ncPath), records);
    splitDrifterStations(records, *this, work);
    // Runs even when the file could not be read, since beginImport has already been called. The
    // interactive flag is passed on only for a single file.
    finishImport(single ? interactive : 0);
    return true;
  });
  return endedByUser(end);
}

}  // namespace qel
