// WOCE current-meter records: one zipped netCDF file per instrument, each
// imported as one time-series station.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/files.h"
#include "platform/cnumeric.h"
#include "platform/number_scan.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/import_conversions.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_list.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/staging.h"
#include "qelmp/io/import/woce_netcdf.h"
#include "qelmp/io/import/woce_readers.h"

namespace qel {

namespace {

constexpr size_t kInfoLimit = 255;
// Descriptive values are cut to this length before they reach the header, and the cruise name with
// its depth suffix is fitted into it as well.
constexpr size_t kHeaderText = 20;
// Only the first 12 global attributes are looked at, both for the info text and for the header.
constexpr int kDescriptiveAttributes = 12;

// Source numbers of the current-meter set.
enum CurrentMeterSource { kCmTime = 1, kCmSpeed, kCmDirection, kCmU, kCmV, kCmPressure, kCmTemperature, kCmSalinity };

// The netCDF variable of each source after time, in source order.
constexpr const char* kCmVariables[] = {"speed", "direction", "u", "v", "pressure", "temperature", "salinity"};

// The result starts at 0, which is what remains when the scan stores nothing.
float parsedNumber(const std::string& text) {
  float value = 0.0f;
  platform::scanFloat(text, value);
  return value;
}

// Sets the header field a descriptive attribute stands for.
void setHeaderField(StationHeader& h, const std::string& name, const std::string& value) {
  if (name == "experiment_name") {
    setHeaderText(h.cruise, sizeof h.cruise, woce::stripped(value).c_str());
  } else if (name == "mooring_name") {
    setHeaderText(h.station, sizeof h.station, woce::stripped(value).c_str());
  } else if (name == "latitude") {
    h.lat = parsedNumber(value);
  } else if (name == "longitude") {
    h.lon = parsedNumber(value);
    // Brings western longitudes into the eastern count: -30 becomes 330.
    if (h.lon < 0.0f) h.lon += 360.0f;
  } else if (name == "instrument_depth") {
    // Kept here for appendInstrumentDepth, which reads it back once all attributes are known.
    h.deepestDepth = parsedNumber(value);
  } else if (name == "seafloor_depth") {
    h.bottomDepth = parsedNumber(value);
  }
}

// The experiment name with "_<instrument depth>m" appended, the name cut so
// that both fit the cruise field.
void appendInstrumentDepth(StationHeader& h) {
  // The cast drops the fraction: a depth of 1500.7 gives "_1500m". Those 6 characters leave room
  // for 14 of the name.
  const std::string suffix = platform::cformat("_%dm", static_cast<int>(h.deepestDepth));
  std::string cruise = h.cruise;
  // The sizes are unsigned, so a suffix longer than the field would wrap around without this test.
  const size_t room = suffix.size() < kHeaderText ? kHeaderText - suffix.size() : 0;
  if (cruise.size() > room) cruise.resize(room);
  cruise += suffix;
  setHeaderText(h.cruise, sizeof h.cruise, cruise.c_str());
}

}  // namespace

// Fills the station from one instrument file and returns 1, or 0 after a message when the file
// does not open or has no dated records. info receives the attribute texts joined by tabs, at most
// 255 characters.
int readCurrentMeterNetCdf(const std::string& path, std::string& info, CollectionImport& run, RStation& st) {
  ImportState& s = run.state;
  woce::resetStation(st);
  StationHeader& h = st.header;
  setHeaderText(h.type, sizeof h.type, "C");
  info.clear();

  woce::NetCdfInput nc(path, run.shownInput(path));
  if (!nc.isOpen()) {
    nc.reportOpenFailure();
    return 0;
  }
  const int attributes = std::min(nc.attributeCount(), kDescriptiveAttributes);
  for (int a = 0; a < attributes; ++a) {
    std::string name;
    std::string value;
    if (!nc.textAttributeAt(a, name, value)) continue;
    if (a != 0) info += '\t';
    info += value;
    // The cut comes after the text went into info, so info gets the long form and only the header
    // the short one.
    if (value.size() > kHeaderText) value.resize(kHeaderText);
    setHeaderField(h, name, value);
  }
  if (info.size() > kInfoLimit) info.resize(kInfoLimit);
  // Without a declared missing value every value is taken.
  std::optional<float> missing;
  double m = 0.0;
  // Narrowed to float because the samples are compared as floats; a double such as -999.9 would
  // not equal its float counterpart.
  if (nc.numberAttribute("missing_value", m)) missing = static_cast<float>(m);
  // Has to wait until the attribute loop is done, since experiment_name and instrument_depth may
  // come in either order.
  appendInstrumentDepth(h);

  size_t records = 0;
  std::vector<int> dates;
  std::vector<float> times;
  if (!nc.dimensionLength("time", records) || !nc.readInts("woce_date", records, dates) ||
      !nc.readFloats("woce_time", records, times) || records == 0) {
    nc.reportProblem("no records with woce_date and woce_time over the dimension time.");
    return 0;
  }
  const size_t fileVariables = static_cast<size_t>(std::max(nc.variableCount(), 1));
  std::vector<float> sources[std::size(kCmVariables)];
  // A variable that is absent or has another length leaves its vector empty, and hasData then
  // reports it as not available.
  for (size_t i = 0; i < std::size(kCmVariables); ++i) nc.readFloats(kCmVariables[i], records, sources[i]);
  nc.closeOrReport();

  const int nvar = std::clamp(run.variables().storedVarCount, 0, kStationVarSlots - 1);
  auto sourceOf = [&](int v) { return assocSource(s.sourceVariables[v]); };
  auto hasData = [&](int src) {
    // Time needs no vector of its own, as it is computed from woce_date and woce_time, which were
    // required above.
    return src == kCmTime || (src > kCmTime && src <= kCmSalinity && !sources[src - kCmSpeed].empty());
  };
  size_t blocks = 0;
  for (int v = 1; v <= nvar; ++v)
    if (hasData(sourceOf(v))) ++blocks;

  // Thinning keeps the station within its capacity and its sample count
  // within the range of the per-variable counts.
  const size_t perSample = std::max(fileVariables, blocks);
  // Keeps every step-th record. With 30000 records, 10 values per sample and a capacity of 100000
  // the step is 300000 / 100000 + 1 = 4, which leaves 7500 samples and 75000 values.
  size_t step = records * perSample / static_cast<size_t>(st.capacity) + 1;
  // Rounded up, so that the count fits an int16_t: 70000 records need a step of 3, giving 23333
  // samples, as a step of 2 would leave 35000.
  step = std::max(step, (records + INT16_MAX - 1) / INT16_MAX);
  // Rounded down, so the last index (samples - 1) * step stays inside the records.
  const size_t samples = records / step;

  woce::setHeaderDate(h, woce::splitDateTime(dates[0], times[0]));
  h.valueCount = 0;

  for (int v = 1; v <= nvar; ++v) {
    const int src = sourceOf(v);
    if (!hasData(src)) continue;
    const int at = woce::appendMissingBlock(st, v, static_cast<int>(samples));
    int valid = 0;
    for (size_t k = 0; k < samples; ++k) {
      const size_t r = k * step;
      if (src == kCmTime) {
        st.values[at + k] = woce::daysSince1900(woce::splitDateTime(dates[r], times[r]));
        ++valid;
        continue;
      }
      const float x = sources[src - kCmSpeed][r];
      // Compared before the scaling below, because the missing value is given in the units of the
      // file.
      if (missing && x == *missing) continue;
      const bool perSecondMetres = src == kCmSpeed || src == kCmU || src == kCmV;
      // Speed, u and v go from metres to centimetres per second, 0.25 becoming 25; the other
      // variables are taken as they are.
      st.values[at + k] = perSecondMetres ? x * 100.0f : x;
      ++valid;
    }
    // The first variable's count is the station's number of samples.
    st.count[v] = static_cast<int16_t>(v == 1 ? static_cast<int>(samples) : valid);
  }
  // The counters are kept here because this station does not pass through storeRecordStations,
  // which does it for record files.
  s.bytesRead += woce::fileSize(path);
  ++s.stationsRead;
  st.subsample(&run.variables(), s.subsampling());
  ImportConversions conversions = s.conversions(nvar);
  st.applyImportConversions(&run.variables(), conversions);
  return 1;
}

// Returns false at once when no inputs are given, and true when the options are declined.
bool CollectionImport::importWoceCurrentMeter(const std::string& path, int interactive, RStation& work, int menuId) {
  const bool single = menuId == cmd::ImportWoceCurrentMeterFile;
  const int summary = single ? interactive : 0;
  const std::string infoPath = paths().basePath + ".info";
  if (!inputsGiven(path, single, kZipImportArchives)) return false;
  useWoceSources(setCurrentMeterVariables, 1);
  if (!askImportOptions(menuId, interactive, {.subsampling = true})) return true;
  const ImportInputsEnd end = forEachImportInput(path, single, kZipImportArchives, [&](const ImportInput& input) {
    const std::string ncPath = withExtension(input.path, ".nc");
    if (beginImport(&ncPath, &input.listed, 0, menuId) == 0) return true;
    std::string info;
    // The && matters: a station is stored only after a successful read, and its info record is
    // appended only when storing returned 0. The .info file thus gets no line for a rejected
    // instrument.
    if (readCurrentMeterNetCdf(ncPath, info, *this, work) == 1 && storeImportedStation(work) == 0)
      bromlet::AppendRecord(infoPath.c_str(), info.c_str());
    // The .nc file is removed whether or not its station was stored, so nothing may need it after
    // this point.
    std::remove(ncPath.c_str());
    finishImport(summary);
    return true;
  });
  return endedByUser(end);
}

}  // namespace qel
