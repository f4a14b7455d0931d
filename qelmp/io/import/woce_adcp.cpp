// WOCE shipboard ADCP files: every hourly mean velocity profile of a cruise
// becomes one station at the ship's position, one sample per depth bin.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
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
#include "qelmp/io/import/woce_netcdf.h"
#include "qelmp/io/import/woce_readers.h"

namespace qel {

namespace {

// The numbers start at 1 and are compared with assocSource() in buildAdcpStation; a variable with
// any other source number gets no block in the station.
enum AdcpSource { kAdcpDepth = 1, kAdcpEastward, kAdcpNorthward };

constexpr size_t kLabelLength = 20;
// Only this many words of the attribute text are searched, so a woce_tag or EXPOCODE beyond the
// 20th word leaves its half of the label empty.
constexpr size_t kCruiseFields = 20;

// The text behind "=", cut at the first ",".
std::string rightHandSide(const std::string& field) {
  const size_t eq = field.find('=');
  if (eq == std::string::npos) return {};
  const std::string value = field.substr(eq + 1);
  return value.substr(0, value.find(','));
}

// An empty result differs from a fill of 0: without a declared _FillValue no velocity is treated
// as missing.
std::optional<float> fillValue(const woce::NetCdfInput& nc, const char* variable) {
  int var = -1;
  float fill = 0.0f;
  if (nc_inq_varid(nc.id(), variable, &var) != NC_NOERR ||
      nc_get_att_float(nc.id(), var, "_FillValue", &fill) != NC_NOERR)
    return std::nullopt;
  return fill;
}

}  // namespace

// Two forms of text are understood. With "woce_tag=P00, EXPOCODE=ABC1," among the words the label
// is "P00_ABC1"; without EXPOCODE= the second word is taken, so "CRUISE_NAME: ab01" gives "ab01".
// The result is cut to 20 characters.
std::string adcpCruiseLabel(const std::string& text) {
  std::vector<std::string> fields;
  std::istringstream words(text);
  for (std::string w; fields.size() < kCruiseFields && words >> w;) fields.push_back(w);
  std::string label;
  if (text.find("EXPOCODE=") != std::string::npos) {
    std::string tag;
    std::string code;
    // Each value has to follow its "=" without a blank, since the text was split at blanks; when a
    // key occurs twice the last one counts.
    for (const std::string& f : fields) {
      if (f.find("woce_tag") != std::string::npos) tag = rightHandSide(f);
      if (f.find("EXPOCODE") != std::string::npos) code = rightHandSide(f);
    }
    label = tag + "_" + code;
  } else if (fields.size() >= 2) {
    label = fields[1];
  } else {
    return "unknown cruise";
  }
  return label.substr(0, kLabelLength);
}

// Everything is gathered in a local record and moved into r at the end, so after a failure r holds
// its defaults and never a half-read file. Dates, times and positions are required; depth, u and v
// may be missing.
void readAdcpNetCdf(const std::string& path, const std::string& shownName, AdcpRecords& r) {
  r = AdcpRecords{};
  woce::NetCdfInput nc(path, shownName);
  if (!nc.isOpen()) {
    nc.reportOpenFailure();
    return;
  }
  size_t bins = 0;
  size_t profiles = 0;
  // The profile dimension is looked up as dtg first, and as time only when dtg is not there.
  const bool sized = nc.dimensionLength("depth", bins) &&
                     (nc.dimensionLength("dtg", profiles) || nc.dimensionLength("time", profiles));
  AdcpRecords read;
  // Every sample of a station must fit its counts and its capacity of three
  // variables.
  if (!sized || bins == 0 || bins > kStationCapacity / 3 || profiles > INT_MAX ||
      !nc.readInts("woce_date", profiles, read.dates) || !nc.readFloats("woce_time", profiles, read.times) ||
      !nc.readFloats("latitude", profiles, read.latitudes) || !nc.readFloats("longitude", profiles, read.longitudes)) {
    nc.reportProblem("not a shipboard ADCP file: it needs the dimension depth of 1 to " +
                     std::to_string(kStationCapacity / 3) +
                     " bins and woce_date, woce_time, latitude and longitude for every profile.");
    return;
  }
  read.depthCount = static_cast<int32_t>(bins);
  read.profileCount = static_cast<int32_t>(profiles);
  // The result is not checked: a depth variable that is absent or of another size leaves depths
  // empty, and buildAdcpStation then makes no depth block.
  nc.readInts("depth", bins, read.depths);
  // u and v must hold one value per profile and bin; 200 profiles of 50 bins need exactly 10000
  // values.
  if (nc.readFloats("u", profiles * bins, read.eastward)) read.eastwardFill = fillValue(nc, "u");
  if (nc.readFloats("v", profiles * bins, read.northward)) read.northwardFill = fillValue(nc, "v");
  // The first global text attribute that mentions CRUISE_NAME: decides the label.
  for (int a = 0, n = nc.attributeCount(); a < n; ++a) {
    std::string name;
    std::string text;
    if (nc.textAttributeAt(a, name, text) && text.find("CRUISE_NAME:") != std::string::npos) {
      read.cruise = adcpCruiseLabel(text);
      break;
    }
  }
  nc.closeOrReport();
  r = std::move(read);
}

// Turns profile i, counted from 0, into a station: the header first, then one block of bins values
// for each collection variable with a source in the file, then the import conversions. The
// station's earlier content is discarded.
int buildAdcpStation(int i, const AdcpRecords& r, CollectionImport& run, RStation& st) {
  ImportState& s = run.state;
  const VariableSet& variables = run.variables();
  woce::resetStation(st);
  StationHeader& h = st.header;
  const size_t p = static_cast<size_t>(i);
  setHeaderText(h.cruise, sizeof h.cruise, r.cruise.c_str());
  // Stations are numbered from 1, so profile 0 becomes station "1".
  setHeaderText(h.station, sizeof h.station, std::to_string(i + 1).c_str());
  setHeaderText(h.type, sizeof h.type, "B");
  woce::setHeaderDate(h, woce::splitDateTime(r.dates[p], r.times[p]));
  h.lat = r.latitudes[p];
  // Western longitudes are moved to the eastern count: -150.5 becomes 209.5.
  h.lon = r.longitudes[p] < 0.0f ? r.longitudes[p] + 360.0f : r.longitudes[p];
  const int bins = r.depthCount;
  // v indexes the per-variable slots of the station from 1, so the last usable one is
  // kStationVarSlots - 1.
  const int nvar = std::clamp(variables.storedVarCount, 0, kStationVarSlots - 1);
  for (int v = 1; v <= nvar; ++v) {
    const int src = assocSource(s.sourceVariables[v]);
    const bool depth = src == kAdcpDepth && !r.depths.empty();
    const std::vector<float>* velocity = src == kAdcpEastward ? &r.eastward : src == kAdcpNorthward ? &r.northward
                                                                                                    : nullptr;
    if (!depth && (!velocity || velocity->empty())) continue;
    // valueCount grows with each appended block, so this has to be tested before appending; the
    // first block that does not fit ends the loop and leaves out the later variables too.
    if (h.valueCount + bins > st.capacity) break;
    // For a depth variable this choice has no effect, because the depth branch below goes on
    // before fill is used.
    const std::optional<float>& fill = src == kAdcpEastward ? r.eastwardFill : r.northwardFill;
    const int at = woce::appendMissingBlock(st, v, bins);
    int valid = 0;
    for (int k = 0; k < bins; ++k) {
      if (depth) {
        st.values[at + k] = static_cast<float>(r.depths[static_cast<size_t>(k)]);
        ++valid;
        continue;
      }
      // The values lie profile after profile: with 50 bins, bin 3 of profile 2 is element 2 * 50 +
      // 3 = 103.
      const float x = (*velocity)[p * static_cast<size_t>(bins) + static_cast<size_t>(k)];
      // A skipped cell keeps the missing value that appendMissingBlock put there and is not
      // counted as valid.
      if (fill && x == *fill) continue;
      st.values[at + k] = x;
      ++valid;
    }
    // The first variable's count is the station's number of samples.
    st.count[v] = static_cast<int16_t>(v == 1 ? bins : valid);
  }
  ImportConversions conversions = s.conversions(nvar);
  st.applyImportConversions(&variables, conversions);
  return 1;
}

// Each profile is one record, hence the step of 1. The same station object is refilled for each
// profile, so storeRecordStations has to store it before the next one is built.
int splitAdcpStations(const AdcpRecords& r, CollectionImport& run, RStation& st) {
  return woce::storeRecordStations(run, st, static_cast<size_t>(std::max(r.profileCount, 0)), 1, [&](size_t i) {
    return buildAdcpStation(static_cast<int>(i), r, run, st) == 1;
  });
}

bool CollectionImport::importWoceAdcp(const std::string& path, int interactive, RStation& work, int menuId) {
  const bool single = menuId == cmd::ImportWoceAdcpFile;
  useWoceSources(setAdcpVariables, 1);
  if (!askImportOptions(menuId, interactive)) return true;
  const ImportInputsEnd end = forEachImportInput(path, single, kPlainImportFiles, [&](const ImportInput& input) {
    // A file that is missing or empty has been told: nothing to read.
    if (beginImport(&input.path, &input.listed, 0, menuId) == 0) return true;
    AdcpRecords records;
    readAdcpNetCdf(input.path, shownInput(input.path), records);
    splitAdcpStations(records, *this, work);
    // The caller's interactive setting is passed on only for a single file; a list of files
    // finishes each input with 0.
    finishImport(single ? interactive : 0);
    return true;
  });
  return endedByUser(end);
}

}  // namespace qel
