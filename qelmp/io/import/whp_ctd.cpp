/*
 * Imports WHP CTD exchange files, which hold one cast each, alone or packed in a zip archive.
 * importWhpCtd settles the salinity and oxygen variables and the options once, then goes through
 * the staged folder of each input and stores one station per readable cast. readWhpCtdStation
 * reads a cast from start to end: readWhpCtdHeader fills the station header and the source
 * variables, these are associated with the collection variables, and the rows go through a level
 * grid into the station.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bromlet/constants.h"
#include "platform/archive.h"
#include "platform/cnumeric.h"
#include "platform/number_scan.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_list.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/staging.h"
#include "qelmp/io/import/whp_fields.h"
#include "qelmp/io/import/whp_readers.h"

namespace qel {

namespace {

using whp::lowerCase;
using whp::readFloat;
using whp::readInt;
using whp::splitFields;
using whp::trimField;

// Every listed file is copied into a staged folder; a zip archive is
// unzipped there, so that its casts are read as a plain cast file is.
constexpr ImportInputRule kCastInputs{".zip", ArchiveUnpacking::Zip, OtherImportLines::Copy};

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

// Returns the number of source variables and leaves the reader at the first data row; 0 means that
// the cast cannot be read. h is filled along the way and may be partly set even then.
int readWhpCtdHeader(platform::LineReader& in, CollectionImport& run, StationHeader& h, int& fieldCount) {
  ImportState& s = run.state;
  s.sourceVariableCount = 0;
  fieldCount = 0;
  std::string line;
  if (!in.next(line)) {
    whp::reportEmptyFile(run);
    return 0;
  }
  if (lowerCase(line.substr(0, 3)) != "ctd") {
    platform::showMessage(platform::MessageIcon::None, "Opening WHP exchange data file ...",
                          "Not a standard WHP CTD exchange data file!");
    return 0;
  }
  while (in.next(line) && !line.empty() && line[0] == '#') {
  }
  int headers = 0;
  const size_t eq = line.find('=');
  if (eq != std::string::npos) platform::scanInt(std::string_view(line).substr(eq + 1), headers);
  h = StationHeader{};
  setHeaderText(h.type, sizeof h.type, "C");
  std::string expocode;
  std::string section;
  // The count includes the line it stands on, so the loop starts at 1: a count of 10 leaves 9
  // lines to read. Without an equals sign the count stays 0 and the loop reads nothing.
  for (int i = 1; i < headers && in.next(line); ++i) {
    const size_t at = line.find('=');
    const std::string value = at == std::string::npos ? std::string() : trimmed(line.substr(at + 1));
    // Keys are searched in the whole line and in upper case only, and the first branch that
    // matches wins, so the order of the tests matters.
    auto has = [&](const char* key) { return line.find(key) != std::string::npos; };
    int a = 0, b = 0, c = 0;
    if (has("EXPOCODE")) {
      expocode = value;
    } else if (has("SECTION_ID") || has("SECT")) {
      section = value;
    } else if (has("STATION") || has("STNNBR")) {
      setHeaderText(h.station, sizeof h.station, value.c_str());
    } else if (has("DATE")) {
      platform::NumberScanner date(value);
      // The date is set only when all three parts were read; otherwise it stays as the fresh
      // header has it, never half filled.
      if (date.readInt(a, 4) && date.readInt(b, 2) && date.readInt(c, 2)) {
        h.year = static_cast<int16_t>(a);
        h.month = static_cast<int16_t>(b);
        h.day = static_cast<int16_t>(c);
      }
    } else if (has("TIME")) {
      if (whp::readTime(value, a, b)) {
        h.hour = static_cast<int16_t>(a);
        h.minute = static_cast<int16_t>(b);
      }
    } else if (has("LATITUDE")) {
      readFloat(value, h.lat);
    } else if (has("LONGITUDE")) {
      // A negative longitude keeps its sign here, where the bottle reader adds 360;
      // StoredStationIndex::find can compare either form with a stored one.
      readFloat(value, h.lon);
    } else if (has("BOTTOM") || has("DEPTH")) {
      readFloat(value, h.bottomDepth);
    }
  }
  const std::string cruise = section + "_" + expocode;
  setHeaderText(h.cruise, sizeof h.cruise, cruise.c_str());
  std::string names;
  std::string units;
  if (!in.next(names) || !in.next(units)) return 0;
  const std::vector<std::string_view> nameFields = splitFields(names);
  const std::vector<std::string_view> unitFields = splitFields(units);
  const int n = static_cast<int>(nameFields.size());
  fieldCount = n;
  // Flag columns are passed over, because addSourceVariable looks for the flags of a column in its
  // right neighbour.
  for (int i = 0; i < n; ++i)
    if (lowerCase(nameFields[i]).find("_flag_") == std::string::npos) whp::addSourceVariable(s, nameFields, unitFields, i);
  return s.sourceVariableCount;
}

// Returns the bytes read, or 0 when the cast gives no station: it cannot be opened, its header is
// unusable or it has no complete row.
int readWhpCtdStation(const std::string& path, int salinityVariable, int oxygenVariable, CollectionImport& run,
                      RStation& st) {
  ImportState& s = run.state;
  const int nvar = std::clamp(run.variables().storedVarCount, 0, kMaxVariables);
  st.clear();
  st.header = StationHeader{};
  platform::LineReader in(path);
  int columns = 0;
  if (!in.good() || readWhpCtdHeader(in, run, st.header, columns) == 0) return 0;
  // Needed for every cast, since the header reader has just rebuilt the source variables and casts
  // may differ in their columns.
  run.assocWhpVariables();
  auto& src = s.sourceVariables;
  const int nsrc = s.sourceVariableCount;

  // Levels by variables; a cast of any length as long as the station holds it.
  whp::LevelGrid grid(nvar);
  int64_t bytes = 0;
  std::string line;
  std::vector<std::string_view> f;  // the fields of the row, storage kept from row to row
  bool ended = false;
  while (in.next(line)) {
    if (line.find("END_DATA") != std::string::npos) {
      ended = true;
      break;
    }
    bytes += static_cast<int64_t>(line.size()) + 1;
    ++s.lineNumber;
    // Blank lines count for the bytes and the line number but make no level.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    splitFields(line, f);
    // Every short row is left out, wherever it stands; the bottle reader drops one only at the end
    // of the file.
    if (const int fields = static_cast<int>(f.size()); fields < columns) {
      whp::reportIncompleteRow(run, path, in.lineNumber(), fields, columns);
      continue;
    }
    // Tested before addLevel, for the worst case in which every variable gets a block: with 20
    // variables and room for 100000 values, 5000 levels fit and the next row stops the loop. The
    // product is formed in 64 bits so that it cannot overflow.
    if (grid.levels() >= INT16_MAX || int64_t{grid.levels() + 1} * std::max(nvar, 1) > st.capacity) {
      run.logProblem(" !ERROR: cast " + path + " has more levels than a station can hold; the rest is left out.");
      ended = true;  // the cast is complete, only too long
      break;
    }
    s.lineBuffer = line;
    grid.addLevel();
    for (int v = 1; v <= nvar; ++v) {
      // Salinity and oxygen take the CTD columns that the import state names; the other variables
      // go by their association. A source outside 1..nsrc leaves the cell missing.
      const int sv = v == salinityVariable ? s.ctdSalinitySource()
                     : v == oxygenVariable ? s.ctdOxygenSource()
                                           : assocSource(src[v]);
      if (sv >= 1 && sv <= nsrc) grid.read(f, src[sv], v, whpCtdFlag);
    }
  }
  // The complete rows read so far are still imported.
  if (!ended) whp::reportEarlyEnd(run, path);
  if (grid.levels() == 0) return 0;
  grid.fillStation(st);
  convertPressureToDepth(st);
  st.subsample(&run.variables(), s.subsampling());
  s.bytesRead += bytes;
  ++s.stationsRead;
  return static_cast<int>(std::clamp<int64_t>(bytes, 1, INT32_MAX));
}

void CollectionImport::importWhpCtd(const std::string& path, int interactive, RStation& work, int menuId) {
  const bool single = menuId == cmd::ImportWhpCtdFile;
  state.mode = kImportAddReplace;
  state.checkExisting = 1;
  int salinity = 0;
  int oxygen = 0;
  if (!identifyVariable(collection_, 1, "Importing WOCE data...", "Salinity [psu]", "Salinity [psu]", salinity))
    return;
  if (!identifyVariable(collection_, 1, "Importing WOCE data...", "Oxygen [umol/kg]", "Oxygen [umol/kg]", oxygen))
    return;
  // Asked once before the loop, so the answers hold for every input of the list.
  if (!askImportOptions(menuId, interactive, {.options = false, .subsampling = true})) return;
  forEachImportInput(path, single, kCastInputs, [&](const ImportInput& input) {
    const std::string& folder = input.staged->folder;
    int64_t castBytes = 0;
    const std::vector<std::string> casts = matchingFiles(folder, ".csv", &castBytes);
    if (casts.empty()) return true;
    beginImport(nullptr, &input.listed, 0, menuId);
    // beginImport gets no path here, as one input may hold many casts; the path and the size of
    // all casts together are set after it.
    state.inputPath = input.listed;
    state.fileSize = castBytes;
    for (const std::string& cast : casts) {
      if (host().runStatus().abortFlag()) break;
      // A cast that gives no station is passed over and the others are still read.
      if (readWhpCtdStation(folder + cast, salinity, oxygen, *this, work) == 0) continue;
      letEventsThrough();
      // The flag ends the loop at the test before the next cast, and finishImport still runs for
      // the stations already stored.
      if (storeImportedStation(work) != 0) host().runStatus().setAbortFlag(true);
    }
    finishImport(interactive && single);
    return true;
  });
}

}  // namespace qel
