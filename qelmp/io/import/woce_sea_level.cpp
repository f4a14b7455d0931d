// WOCE sea-level series of tide gauges: fast-delivery netCDF files and
// delayed-mode zip archives of netCDF files. A gauge record becomes a series
// of stations of at most 19000 consecutive records each.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bromlet/constants.h"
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

// Keeps a chunk's sample count within the int16_t of the station's count, whose largest value is
// 32767.
constexpr size_t kChunkRecords = 19000;

enum SeaLevelSource { kSlTime = 1, kSlLevel };

// What tells the two products apart.
struct SeaLevelProduct {
  // Selects the attribute search, the reading of quality characters, the form of the station label
  // and whether the header keeps the time of day.
  bool delayed;
  const char* levelVariable;
  // Compared with the samples for exact equality, so it must be the very float the files hold.
  float missing;
};
constexpr SeaLevelProduct kFast{false, "sea_level", 1.0e35f};
constexpr SeaLevelProduct kDelayed{true, "sea_level_1", -99.0f};

// Up to n characters behind the first ':' at or after from, trimmed.
std::string fieldBehindColon(const std::string& text, size_t from, size_t n) {
  // For "GLOSS : 108" with from 5, the colon is found at 6 and the text behind it gives "108". No
  // colon from there on gives an empty string.
  const size_t colon = from < text.size() ? text.find(':', from) : std::string::npos;
  return colon == std::string::npos ? std::string() : woce::stripped(text.substr(colon + 1, n));
}

// Quality characters that mark a record questionable.
bool isQuestionable(char q) { return q == 'K' || q == 'L' || q == 'M' || q == 'O'; }

// Reads the whole gauge record into memory, closes the file, then builds and stores one station
// per chunk. Unlike the profile reader it stores the stations itself, so its callers only begin
// and finish the import.
int readSeaLevelNetCdf(const std::string& path, CollectionImport& run, RStation& st, const SeaLevelProduct& product) {
  ImportState& s = run.state;
  const VariableSet& variables = run.variables();
  st.header = StationHeader{};
  woce::NetCdfInput nc(path, run.shownInput(path));
  if (!nc.isOpen()) {
    nc.reportOpenFailure();
    return 0;
  }
  std::string gauge = "unknown_cruise";
  std::string gloss;
  for (int a = 0, n = nc.attributeCount(); a < n; ++a) {
    std::string name;
    std::string text;
    if (!nc.textAttributeAt(a, name, text)) continue;
    // Fast delivery takes the first attribute holding this exact text and stops; the 11 added
    // below is the length of that text. Delayed mode goes through all attributes, so a later match
    // replaces an earlier one.
    if (!product.delayed) {
      const size_t at = text.find("Station  : ");
      if (at == std::string::npos) continue;
      gauge = woce::stripped(text.substr(at + 11, 20));
      break;
    }
    if (const size_t at = text.find("Station"); at != std::string::npos) {
      const std::string found = fieldBehindColon(text, at + 8, 20);
      // An empty field does not overwrite a name found earlier or the default.
      if (!found.empty()) gauge = found;
    }
    if (const size_t at = text.find("GLOSS"); at != std::string::npos) gloss = fieldBehindColon(text, at + 5, 6);
  }

  size_t records = 0;
  std::vector<int> dates;
  std::vector<float> times;
  // Both arrays are required to have exactly one element per record, which the unchecked indexing
  // in the chunk loop relies on. With zero records no station is made, yet the file counts as
  // read.
  if (!nc.dimensionLength("time", records) || !nc.readInts("woce_date", records, dates) ||
      !nc.readFloats("woce_time", records, times)) {
    nc.reportProblem("no records with woce_date and woce_time over the dimension time.");
    return 0;
  }
  std::vector<float> level;
  // The result is not needed: a missing or wrongly sized level variable leaves the vector empty,
  // and the stations then carry time only.
  nc.readFloats(product.levelVariable, records, level);
  // One quality character per record.
  std::vector<char> quality;
  // Stays empty for fast delivery or when the variable is absent, and the samples then keep flag
  // 1.
  if (product.delayed) nc.readChars("sea_level_quality_flag_1", records, quality);
  std::vector<float> lon;
  std::vector<float> lat;
  // Held apart from the station because each chunk resets the station's header.
  StationHeader position{};
  if (nc.readFloats("latitude", 1, lat)) position.lat = lat[0];
  if (nc.readFloats("longitude", 1, lon)) position.lon = lon[0] < 0.0f ? lon[0] + 360.0f : lon[0];
  nc.closeOrReport();

  const int nvar = std::clamp(variables.storedVarCount, 0, kStationVarSlots - 1);
  // A record of 45000 samples gives chunks of 19000, 19000 and 7000, starting at offsets 0, 19000
  // and 38000.
  for (size_t offset = 0, chunk = 1; offset < records; offset += kChunkRecords, ++chunk) {
    const size_t m = std::min(records - offset, kChunkRecords);
    woce::resetStation(st);
    StationHeader& h = st.header;
    h.lon = position.lon;
    h.lat = position.lat;
    setHeaderText(h.cruise, sizeof h.cruise, gauge.c_str());
    // With the number "108" the chunks are labelled "108_1", "108_2" and so on; without one, or
    // for fast delivery, "1", "2".
    const std::string label = product.delayed && !gloss.empty() ? gloss + "_" + std::to_string(chunk)
                                                                  : std::to_string(chunk);
    setHeaderText(h.station, sizeof h.station, label.c_str());
    setHeaderText(h.type, sizeof h.type, "C");
    woce::WoceDateTime first = woce::splitDateTime(dates[offset], times[offset]);
    // Affects the station's header only; the time samples below are computed from the record again
    // and keep their hours.
    if (!product.delayed) first.hour = first.minute = 0;
    woce::setHeaderDate(h, first);
    for (int v = 1; v <= nvar; ++v) {
      const int src = assocSource(s.sourceVariables[v]);
      // Variables of other sources, and the level when the file has none, get no block and take up
      // no room in the station.
      if (src != kSlTime && !(src == kSlLevel && !level.empty())) continue;
      // The block starts out as missing values, so a missing level can simply be skipped below.
      const int at = woce::appendMissingBlock(st, v, static_cast<int>(m));
      // Counts the samples that are not missing. It becomes the variable's count except for
      // variable 1, which stores the chunk length m whatever its source.
      int valid = 0;
      for (size_t k = 0; k < m; ++k) {
        const size_t r = offset + k;
        if (src == kSlTime) {
          st.values[at + k] = woce::daysSince1900(woce::splitDateTime(dates[r], times[r]));
          ++valid;
          continue;
        }
        // Set before the test for a missing level, so a missing sample can also carry the
        // questionable flag.
        if (!quality.empty() && isQuestionable(quality[r])) st.flags[at + k] = kFlagQuestionable;
        if (level[r] == product.missing) continue;
        st.values[at + k] = level[r];
        ++valid;
      }
      // The first variable's count is the station's number of samples.
      st.count[v] = static_cast<int16_t>(v == 1 ? static_cast<int>(m) : valid);
    }
    // Made afresh for each chunk and applied once its values are all in place.
    ImportConversions conversions = s.conversions(nvar);
    st.applyImportConversions(&variables, conversions);
    ++s.stationsRead;
    // Any result other than 0 ends the record; the bytes are still added and 1 is returned.
    if (run.storeImportedStation(st) != 0) break;
  }
  s.bytesRead += woce::fileSize(path);
  return 1;
}

}  // namespace

int readSeaLevelFastNetCdf(const std::string& path, CollectionImport& run, RStation& station) {
  return readSeaLevelNetCdf(path, run, station, kFast);
}

int readSeaLevelDelayedNetCdf(const std::string& path, CollectionImport& run, RStation& station) {
  return readSeaLevelNetCdf(path, run, station, kDelayed);
}

bool CollectionImport::importWoceSeaLevelFast(const std::string& path, int interactive, RStation& work, int menuId) {
  const bool single = menuId == cmd::ImportWoceSeaLevelFastFile;
  useWoceSources(setSeaLevelVariables, 1);
  if (!askImportOptions(menuId, interactive)) return true;
  const ImportInputsEnd end = forEachImportInput(path, single, kPlainImportFiles, [&](const ImportInput& input) {
    // A file whose import cannot begin is neither read nor finished.
    if (beginImport(&input.path, &input.listed, 0, menuId) <= 0) return true;
    readSeaLevelFastNetCdf(input.path, *this, work);
    finishImport(single ? interactive : 0);
    return true;
  });
  return endedByUser(end);
}

bool CollectionImport::importWoceSeaLevelDelayed(const std::string& path, int interactive, RStation& work,
                                                 int menuId) {
  const bool single = menuId == cmd::ImportWoceSeaLevelDelayedFile;
  if (!inputsGiven(path, single, kZipImportArchives)) return false;
  useWoceSources(setSeaLevelVariables, 1);
  if (!askImportOptions(menuId, interactive)) return true;
  const ImportInputsEnd end = forEachImportInput(path, single, kZipImportArchives, [&](const ImportInput& input) {
    int64_t size = 0;
    const std::vector<std::string> files = matchingFiles(input.staged->folder, ".nc", &size);
    // An archive without .nc files is passed over before an import is begun.
    if (size == 0) return true;
    beginImport(nullptr, &input.listed, 0, menuId);
    // Each member file adds its own size to bytesRead, so the total has to be their sum.
    state.fileSize = size;
    // The reader's result is not looked at: a file it cannot use has been reported and the next
    // one follows.
    for (const std::string& name : files) readSeaLevelDelayedNetCdf(input.staged->folder + name, *this, work);
    finishImport(single ? interactive : 0);
    return true;
  });
  return endedByUser(end);
}

}  // namespace qel
