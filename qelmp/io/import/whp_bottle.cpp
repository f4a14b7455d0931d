/*
 * Imports WHP bottle exchange files, in which the rows of many stations follow each other under
 * one header. readWhpBottleHeader turns the name and unit lines into source variables and the
 * positions of the metadata columns; readWhpBottleStation then gathers rows into one station until
 * the label or position changes. The row that ends a station is already read by then, so it stays
 * in the import state's line buffer as the first row of the next call. importWhpBottle runs this
 * for the listed files and stores each station before it reads the next.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bromlet/constants.h"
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
#include "qelmp/io/import/reader_result.h"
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

// Views, not C strings: every column of a header is compared with each of
// these names, and a view of another length is told apart without reading it.
constexpr std::string_view kWhpMetaNames[8] = {"expocode", "sect_id",  "stnnbr", "date",
                                               "latitude", "longitude", "depth",  "time"};

// Labels of parameters that cruises wrote in other ways, and the label the
// collection variables carry.
struct LabelAlias {
  const char* canonical;
  std::vector<std::string_view> aliases;
};
// Aliases have to be in lower case, since the column's label is lowered before it is compared,
// units included: a column "TCO2" in "UMOL/KG" becomes "TCARBN [UMOL/KG]".
const LabelAlias kWhpLabelAliases[] = {
    {"NITRAT [UMOL/KG]", {"no2+no3 [umol/kg]", "nitrat [mol/kg u]"}},
    {"PCO2TMP [DEG C]", {"pco2tmp [deg_c]", "pco2tmp [dec c]"}},
    {"O18/O16 [/MILLE]", {"o16/o16 [mille]", "o18o16 [/mille]"}},
    {"PH []", {"ph [@25_deg]", "ph [25_deg]"}},
    {"CFC-11 [PMOL/KG]", {"cfc-11 [pm/kg]", "cfc-11 [pm/k]", "cfc-11 [pmol.kg]"}},
    {"CFC-12 [PMOL/KG]", {"cfc-12 [pm/kg]", "cfc-12 [pm/k]"}},
    {"DELHE3 [PERCNT]", {"delhe3 [%]"}},
    {"PHTEMP [DEG C]", {"phtemp [dec c]"}},
    {"TRITUM [TU]", {"tritum [[tu]]"}},
    {"TCARBN [UMOL/KG]", {"tco2 [umol/kg]"}},
    {"CHLORA [UG/KG]", {"chla [ug/l]"}},
};

// Indexed by the flag digit of the file, so each table needs its ten entries; the two differ only
// at digit 8.
constexpr uint8_t kWhpQualityMap[10] = {1, 1, 0, 4, 8, 1, 1, 1, 4, 1};
constexpr uint8_t kWhpCtdQualityMap[10] = {1, 1, 0, 4, 8, 1, 1, 1, 1, 1};

// A column of -1, or one beyond the end of a short row, gives an empty field, so callers need not
// check either case.
std::string_view field(const std::vector<std::string_view>& fields, int column) {
  return column >= 0 && column < static_cast<int>(fields.size()) ? fields[column] : std::string_view();
}

// Position of a row, a negative longitude turned into 0..360.
void readPosition(const std::vector<std::string_view>& f, const WhpMetaColumns& meta, float& lon, float& lat) {
  lon = lat = 0.0f;
  readFloat(field(f, meta[kWhpLongitude]), lon);
  readFloat(field(f, meta[kWhpLatitude]), lat);
  if (lon < 0.0f) lon += 360.0f;
}

}  // namespace

// The range is tested before the lookup, because the code comes straight from the file.
uint8_t whpBottleFlag(int code) { return code >= 0 && code <= 9 ? kWhpQualityMap[code] : uint8_t{kFlagUnknown}; }
uint8_t whpCtdFlag(int code) { return code >= 0 && code <= 9 ? kWhpCtdQualityMap[code] : uint8_t{kFlagUnknown}; }

// Returns the number of source variables, or 0 when the header cannot be used. On success the
// reader stands at the first data row.
int readWhpBottleHeader(platform::LineReader& in, CollectionImport& run, WhpMetaColumns& meta) {
  ImportState& s = run.state;
  s.sourceVariableCount = 0;
  // -1 stands for a column that the header does not name.
  meta.columns.fill(-1);
  std::string line;
  if (!in.next(line)) {
    whp::reportEmptyFile(run);
    return 0;
  }
  if (lowerCase(line.substr(0, 6)) != "bottle") {
    run.logProblem(" !ERROR: Not a standard WHP bottle exchange data file.");
    return 0;
  }
  std::string names;
  std::string units;
  while (in.next(names) && !names.empty() && names[0] == '#') {
  }
  // The loop above also ends when the input runs out, so a name line that is empty or still a
  // comment means that the header is not there.
  if (names.empty() || names[0] == '#' || !in.next(units)) {
    run.logProblem(" !ERROR: Not a standard WHP bottle exchange data file.");
    return 0;
  }
  s.lineNumber = in.lineNumber();
  const std::vector<std::string_view> nameFields = splitFields(names);
  const std::vector<std::string_view> unitFields = splitFields(units);
  const int n = static_cast<int>(nameFields.size());
  // Counts metadata and flag columns too, because rows are checked for completeness against the
  // whole name line.
  meta.fieldCount = n;
  std::string dropped;
  for (int i = 0; i < n; ++i) {
    const std::string lower = lowerCase(nameFields[i]);
    const auto metaName = std::find(std::begin(kWhpMetaNames), std::end(kWhpMetaNames), lower);
    if (metaName != std::end(kWhpMetaNames)) {
      // The place of a name in kWhpMetaNames is its index in meta, so the order of that array must
      // agree with the kWhp column constants.
      meta[static_cast<size_t>(metaName - std::begin(kWhpMetaNames))] = i;
      continue;
    }
    // A flag column is no variable of its own: addSourceVariable ties it to the column on its
    // left.
    if (lower.find("_flag_") != std::string::npos) continue;
    std::string label = whp::columnLabel(nameFields, unitFields, i);
    const std::string lowerLabel = lowerCase(label);
    for (const LabelAlias& row : kWhpLabelAliases)
      for (const std::string_view alias : row.aliases)
        if (lowerLabel == alias) label = row.canonical;
    if (!whp::addSourceVariable(s, nameFields, unitFields, i, label)) dropped += " " + label + ",";  // records full
  }
  if (!dropped.empty()) run.logProblem(" >Too many parameters, not read:" + dropped);
  return s.sourceVariableCount;
}

// Reads one station and returns its bytes, at least 1; 0 means that no station is left, and
// importWhpBottle stops at any result of 0 or less. The header must have been read from the same
// reader before.
int readWhpBottleStation(platform::LineReader& in, const WhpMetaColumns& meta, int salinityVariable,
                         CollectionImport& run, RStation& st, std::string& sectionId) {
  ImportState& s = run.state;
  const int nvar = std::clamp(run.variables().storedVarCount, 0, kMaxVariables);
  const float miss = bromlet::xmiss;
  int64_t bytes = 0;

  // The first row of the station: read now, or left by the previous call.
  auto isEnd = [](const std::string& line) { return line.find("END_DATA") != std::string::npos; };
  auto blank = [](const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; };
  // The next row that is not blank and holds every field, split into f.
  std::vector<std::string_view> f;
  auto nextRow = [&](std::string& line) {
    while (in.next(line)) {
      bytes += static_cast<int64_t>(line.size()) + 1;
      s.lineNumber = in.lineNumber();
      if (blank(line)) continue;
      splitFields(line, f);
      // A row may leave out its last fields; only the last line of a file
      // that ends early is cut inside a field and left out.
      if (const int fields = static_cast<int>(f.size()); fields < meta.fieldCount && !isEnd(line) && in.atEnd()) {
        whp::reportIncompleteRow(run, s.displayName, in.lineNumber(), fields, meta.fieldCount);
        continue;
      }
      return true;
    }
    // The empty buffer tells the next call that the input has run out, as opposed to a row or an
    // END_DATA line left in it.
    line.clear();
    return false;
  };
  // stationsRead has to be 0 when a file starts; otherwise whatever the buffer holds would be
  // taken for the first row.
  if (s.stationsRead == 0 && !nextRow(s.lineBuffer)) return 0;
  if (s.lineBuffer.empty() || isEnd(s.lineBuffer)) return 0;

  st.clear();
  st.header = StationHeader{};
  std::fill(std::begin(st.count), std::end(st.count), int16_t{0});
  std::fill(std::begin(st.start), std::end(st.start), -1);
  whp::LevelGrid grid(nvar);
  auto& src = s.sourceVariables;

  // The first row may have been read by the previous call.
  splitFields(s.lineBuffer, f);
  StationHeader& h = st.header;
  setHeaderText(h.type, sizeof h.type, "B");
  if (meta[kWhpSectId] >= 0) sectionId = trimField(field(f, meta[kWhpSectId]));
  // Section "P06" and a first field "X1" give "P06_X1"; a section of one character or none is left
  // out together with the underscore.
  const std::string cruise = (sectionId.size() > 1 ? sectionId + "_" : std::string()) + trimField(field(f, 0));
  setHeaderText(h.cruise, sizeof h.cruise, cruise.c_str());
  // Copied into a string, since the views in f point into the line buffer, which nextRow
  // overwrites while the label is still needed.
  const std::string label = meta[kWhpStnnbr] >= 0 ? trimField(field(f, meta[kWhpStnnbr])) : std::string();
  setHeaderText(h.station, sizeof h.station, label.c_str());
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  platform::NumberScanner date(field(f, meta[kWhpDate]));
  // Fixed widths split "20030115" into 2003, 1 and 15. When the year or month cannot be read, the
  // parts after it stay 0 and the range check below refuses the date.
  if (date.readInt(year, 4) && date.readInt(month, 2)) date.readInt(day, 2);
  whp::readTime(field(f, meta[kWhpTime]), hour, minute);
  readFloat(field(f, meta[kWhpLongitude]), h.lon);
  readFloat(field(f, meta[kWhpLatitude]), h.lat);
  if (meta[kWhpDepth] >= 0) readFloat(field(f, meta[kWhpDepth]), h.bottomDepth);
  if (month < 1 || month > 12 || day < 1 || day > 31) {
    run.logProblem(platform::cformat(
        " !ERROR: invalid date %02d/%02d/%04d (mm/dd/yyyy) on line %lld. import aborted after %d stations.", month,
        day, year, static_cast<long long>(s.lineNumber), s.stationsRead));
    return kReaderBadHeaderLine;
  }
  // The same range as readPosition gives, so that later rows can be compared with the header:
  // -30.5 becomes 329.5 in both.
  if (h.lon < 0.0f) h.lon += 360.0f;
  // A year written with two digits is taken for the 1900s: 97 becomes 1997.
  if (year < 100) year += 1900;
  h.year = static_cast<int16_t>(std::clamp(year, -32768, 32767));
  h.month = static_cast<int16_t>(month);
  h.day = static_cast<int16_t>(day);
  h.hour = static_cast<int16_t>(std::clamp(hour, -32768, 32767));
  h.minute = static_cast<int16_t>(std::clamp(minute, -32768, 32767));

  const int nsrc = s.sourceVariableCount;
  // An index outside 1..nsrc means that the collection variable has no column in this file; its
  // cell then keeps the missing value set by addLevel.
  auto readCell = [&](int sourceIndex, int v) {
    return sourceIndex >= 1 && sourceIndex <= nsrc && grid.read(f, src[sourceIndex], v, whpBottleFlag);
  };
  const int salinitySource = s.ctdSalinitySource();
  for (;;) {
    // A station must fit the station object: its samples in int16 counts,
    // every variable's block within its capacity.
    if (grid.levels() >= INT16_MAX || int64_t{grid.levels() + 1} * std::max(nvar, 1) > st.capacity) {
      run.logProblem(platform::cformat(" !ERROR: station %s has more samples than a station can hold on line %lld.",
                                       label.c_str(), static_cast<long long>(s.lineNumber)));
      // The station is given up as a whole and the file ends here, unlike in the CTD reader, which
      // keeps the levels that fit.
      return -1;
    }
    grid.addLevel();
    for (int v = 1; v <= nvar; ++v) {
      // CTD salinity stands in only where the salinity cell was read and holds the missing value;
      // a cell that cannot be read makes readCell return false and gets no substitute. A
      // salinityVariable of -1 matches no v and turns this off.
      if (readCell(assocSource(src[v]), v) && v == salinityVariable && grid.value(v) == miss && salinitySource > 0)
        readCell(salinitySource, v);
    }
    // A row that is read here but not taken below stays in the line buffer for the next call.
    if (!nextRow(s.lineBuffer) || isEnd(s.lineBuffer)) break;
    float lon = 0.0f, lat = 0.0f;
    readPosition(f, meta, lon, lat);
    const std::string rowLabel = meta[kWhpStnnbr] >= 0 ? trimField(field(f, meta[kWhpStnnbr])) : std::string();
    // Rows are compared with the first row, not with the one before, so a slow drift still ends
    // the station: after 10.00 and 10.04, a row at 10.08 starts a new one. The negated form also
    // breaks when a difference is NaN.
    if (rowLabel != label || !(std::abs(lon - h.lon) < 0.05f) || !(std::abs(lat - h.lat) < 0.05f)) break;
  }
  grid.fillStation(st);
  convertPressureToDepth(st);
  run.convertImportedStation(st, nvar);
  ++s.stationsRead;
  // The row read ahead is counted here and not by the next call, which starts its count at 0.
  s.bytesRead += bytes;
  // A last station whose single row came from the previous call reads no bytes of its own; the
  // lower bound of 1 keeps it from looking like the end of the file.
  return static_cast<int>(std::clamp<int64_t>(bytes, 1, INT32_MAX));
}

void CollectionImport::importWhpBottle(const std::string& path, int interactive, RStation& work, int menuId) {
  const bool single = menuId == cmd::ImportWhpBottleFile;
  if (!(interactive && single) &&
      platform::prompter().ask(platform::MessageIcon::Question, "Importing WOCE data...",
                               "Multi-file import of WOCE WHP bottle data requires that\ncollection variable labels "
                               "match WHP labels!\n\nProceed with import?",
                               {"&Yes", "&No", "&Cancel"}, 0, 2) != 0)
    return;
  // Gathered over the whole list, so that the question about the report comes once, after the last
  // file.
  bool problems = false;
  forEachImportInput(path, single, kPlainImportFiles, [&](const ImportInput& listed) {
    const std::string& name = listed.listed;
    const LineEndConvertedInput input(host().temporaryDirectory(), name);
    if (input.failed()) {
      host().runStatus().setAbortFlag(true);
      return false;
    }
    if (beginImport(&input.path(), &name, 0, menuId) == 0) return true;
    std::string sectionId;
    std::string previousCruise;
    platform::LineReader in(input.path());
    appendProblemLog("\n" + name);
    WhpMetaColumns meta{};
    if (readWhpBottleHeader(in, *this, meta) > 0) {
      int salinity = 0;
      // Without a salinity variable the import goes on, only without the CTD substitute.
      if (!identifyVariable(collection_, 1, " ", "Salinity [psu]", "Salinity [psu]", salinity)) salinity = -1;
      state.mode = kImportAddReplace;
      state.checkExisting = 1;
      if (!askImportOptions(menuId, interactive && single)) {
        host().runStatus().setAbortFlag(true);
        abandonImport();
        return false;
      }
      reportUnusedVariables();
      for (;;) {
        if (readWhpBottleStation(in, meta, salinity, *this, work, sectionId) <= 0) break;
        letEventsThrough();
        if (storeImportedStation(work) != 0) break;
        if (previousCruise != work.header.cruise) {
          previousCruise = work.header.cruise;
          appendProblemLog(" >>" + previousCruise);
        }
        // The reader has met the end line while looking for the next station, so nothing is left
        // to read.
        if (state.lineBuffer.find("END_DATA") != std::string::npos) break;
      }
      // Only the end of the file leaves the line buffer empty.
      if (state.lineBuffer.empty() && !host().runStatus().abortFlag()) whp::reportEarlyEnd(*this, name);
    }
    if (state.problemsOccurred) problems = true;
    finishImport(interactive && single);
    return true;
  });
  if (problems && platform::prompter().ask(platform::MessageIcon::Question, "Import Problems Occurred...",
                                           "Click 'Yes' to see a problem report.", {"&Yes", "&No", "&Cancel"}, 0,
                                           2) == 0 &&
      showTextFile)
    showTextFile(state.problemLogPath, "Import problems of " + path);
}

}  // namespace qel
