// WOCE subsurface floats: zipped fixed-column text files, one line per float
// position; every line becomes a one-sample station.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/dates.h"
#include "platform/cnumeric.h"
#include "platform/number_scan.h"
#include "platform/textfile.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/import_conversions.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_list.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/staging.h"
#include "qelmp/io/import/whp_fields.h"
#include "qelmp/io/import/woce_netcdf.h"
#include "qelmp/io/import/woce_readers.h"

namespace qel {

namespace {

// Longer lines are cut to this many characters, and the byte counts use the cut length.
constexpr size_t kLineLimit = 1999;
constexpr float kMissingVelocity = -9999.0f;
constexpr float kMissingValue = -999.0f;

// The numbers are the ones assocSource gives; 7 is the source record that the importer labels as
// pressure.
enum FloatSource { kFlTime = 1, kFlLongitude, kFlLatitude, kFlU, kFlV, kFlTemperature, kFlPressure };

// The line from column (1-based) on; empty past its end.
const char* fromColumn(const std::string& line, size_t column) {
  // Points into the line itself, so it is valid only while the line is unchanged.
  return column - 1 < line.size() ? line.c_str() + column - 1 : "";
}

// Columns first..last (1-based) of the line.
std::string columns(const std::string& line, size_t first, size_t last) {
  // Columns 10 to 19 are the 10 characters from index 9; a shorter line gives what there is of
  // them.
  return first - 1 < line.size() ? line.substr(first - 1, last - first + 1) : std::string();
}

}  // namespace

int64_t readFloatTextStation(const std::string& path, CollectionImport& run, RStation& st) {
  ImportState& s = run.state;
  const int day1900 = bromlet::GregorianDay(1, 1, 1900);
  const int nvar = std::clamp(run.variables().storedVarCount, 0, kStationVarSlots - 1);
  // Time of the last station handed over for storing, in days from the first line's date; xmiss
  // until there is one.
  float tLast = bromlet::xmiss;
  int firstDay = 0;
  int lineNumber = 0;
  int64_t read = 0;
  platform::LineReader in(path);
  if (!in.good()) return 0;
  std::string line;
  while (in.next(line)) {
    if (line.size() > kLineLimit) line.resize(kLineLimit);
    s.lineBuffer = line;
    read += static_cast<int64_t>(line.size()) + 1;
    s.bytesRead += static_cast<int64_t>(line.size()) + 1;
    ++lineNumber;
    // Every line starts from an empty station, so nothing of the line before is carried over.
    woce::resetStation(st);
    StationHeader& h = st.header;

    int yy = 0, month = 0, day = 0, hour = 0, minute = 0;
    const std::string stampText = columns(line, 10, 19);
    platform::NumberScanner stamp(stampText);
    int stampFields = 0;
    // The stamp is five two-digit fields: "9803151230" is 1998-03-15 12:30. Reading stops at the
    // first field that fails, and hour and minute then stay 0.
    for (int* field : {&yy, &month, &day, &hour, &minute}) {
      if (!stamp.readInt(*field, 2)) break;
      ++stampFields;
    }
    // Without a full date the whole file ends here, not just this line.
    if (stampFields < 3) break;
    // Two-digit years turn at 51: 50 is 2050 and 51 is 1951.
    const int year = yy < 51 ? 2000 + yy : 1900 + yy;
    const int d = bromlet::GregorianDay(month, day, year);
    woce::setHeaderDate(h, {year, month, day, hour, minute});
    if (lineNumber == 1) firstDay = d;

    bool keep = true;
    // Days since midnight of the first line's date, the scale the subsampling works on: two days
    // later at 12:00 is about 2.5.
    const long double t = static_cast<long double>(d - firstDay) +
                          static_cast<long double>((hour + minute * 0.016666668f) * 0.041666668f);
    // The distance must exceed the offset: with offset 5 and the last station at 10, a line at 15
    // is dropped and one at 15.5 is kept.
    if (s.subsample) keep = t - static_cast<long double>(tLast) > static_cast<long double>(s.subsampleOffset);

    setHeaderText(h.type, sizeof h.type, "C");
    // Lines that are dropped or skipped still count, so station labels can have gaps but always
    // lead back to the line in the file.
    setHeaderText(h.station, sizeof h.station, std::to_string(lineNumber).c_str());
    std::string cruise = woce::stripped(columns(line, 1, 3));
    int number = 0;
    // "ABC" with number 12 gives "ABC_12"; an unreadable or negative number leaves the text of the
    // first three columns alone.
    if (platform::scanInt(columns(line, 4, 9), number) && number >= 0) {
      cruise += '_';
      cruise += std::to_string(number);
    }
    setHeaderText(h.cruise, sizeof h.cruise, cruise.c_str());

    float lat = 0.0f, lon = 0.0f;
    platform::NumberScanner position(fromColumn(line, 20));
    // An unreadable position skips this line only, whereas the fill values tested next end the
    // file.
    if (!position.readFloat(lat, 7) || !position.readFloat(lon, 7)) continue;
    if (lon == -999.0f || lat == -99.0f) break;
    h.lat = lat;
    h.lon = lon < 0.0f ? lon + 360.0f : lon;

    float u = kMissingVelocity, v = kMissingVelocity;
    // Two fields of ten columns, 41 to 50 and 51 to 60. The second is read only after the first
    // succeeded; what is not read keeps the missing code.
    platform::NumberScanner velocity(fromColumn(line, 41));
    if (velocity.readFloat(u, 10)) velocity.readFloat(v, 10);
    float temperature = bromlet::xmiss, pressure = bromlet::xmiss;
    // From column 61 on, each group of ten columns is a one-letter code and a nine-character
    // value, so a line of 80 characters has two. Other letters are ignored, and a repeated code
    // replaces the earlier value.
    for (size_t col = 61; col <= line.size(); col += 10) {
      // Room for the letter and its terminating NUL.
      char code[2] = {};
      float value = 0.0f;
      platform::NumberScanner coded(fromColumn(line, col));
      if (!coded.readWord(code, sizeof code, 1) || !coded.readFloat(value, 9) || value == kMissingValue) continue;
      if (code[0] == 'T') temperature = value;
      if (code[0] == 'P') pressure = value;
    }

    for (int k = 1; k <= nvar; ++k) {
      float value = bromlet::xmiss;
      switch (assocSource(s.sourceVariables[k])) {
        case kFlTime:
          // Days since 1900 with the time as a fraction: 1900-01-02 12:00 gives 1.5.
          value = static_cast<float>(static_cast<float>(d - day1900) + (hour + minute / 60.0) / 24.0);
          break;
        case kFlLongitude: value = h.lon; break;
        case kFlLatitude: value = h.lat; break;
        case kFlU: value = u == kMissingVelocity ? bromlet::xmiss : u; break;
        case kFlV: value = v == kMissingVelocity ? bromlet::xmiss : v; break;
        case kFlTemperature: value = temperature; break;
        case kFlPressure: value = pressure; break;
        default: break;
      }
      // A missing value gets no block at all, so the variable's count stays 0 for this station.
      if (value == bromlet::xmiss) continue;
      st.values[woce::appendMissingBlock(st, k, 1)] = value;
      st.count[k] = 1;
    }
    ImportConversions conversions = s.conversions(nvar);
    st.applyImportConversions(&run.variables(), conversions);
    // Comes before the keep test so that events are also handled during long runs of dropped
    // lines.
    run.letEventsThrough();
    if (!keep) continue;
    ++s.stationsRead;
    if (run.storeImportedStation(st) == 1) break;
    // Moves on only for lines that were kept; dropped lines do not shift the start of the
    // interval.
    tLast = static_cast<float>(t);
  }
  return read;
}

bool CollectionImport::importWoceSubsurfaceFloats(const std::string& path, int interactive, RStation& work,
                                                  int menuId) {
  const bool single = menuId == cmd::ImportWoceSubsurfaceFloatFile;
  if (!inputsGiven(path, single, kZipImportArchives)) return false;
  useWoceSources(setDrifterVariables, 0, 7);
  // The seventh source is renamed before the options are asked for, and its variable name is
  // derived only after the label is in place.
  AssociationRecord& pressure = state.sourceVariables[7];
  std::snprintf(pressure.label, sizeof pressure.label, "%s", "Pressure [dbar]");
  labelToVarName(pressure);
  if (!askImportOptions(menuId, interactive, {.subsampling = true})) return true;
  const ImportInputsEnd end = forEachImportInput(path, single, kZipImportArchives, [&](const ImportInput& input) {
    const std::string& folder = input.staged->folder;
    int64_t size = 0;
    const std::vector<std::string> files = matchingFiles(folder, "", &size);
    if (size == 0) return true;
    beginImport(nullptr, &input.listed, 0, menuId);
    state.fileSize = size;
    for (const std::string& name : files) {
      // Tests for ".nc" anywhere in the name, not just at its end; such files are not read as
      // text.
      if (name.find(".nc") == std::string::npos) readFloatTextStation(folder + name, *this, work);
      // An abort leaves the remaining files unread, but finishImport still runs for the stations
      // already stored.
      if (host().runStatus().abortFlag()) break;
    }
    finishImport(single ? interactive : 0);
    return true;
  });
  return endedByUser(end);
}

}  // namespace qel
