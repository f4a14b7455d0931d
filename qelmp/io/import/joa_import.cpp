// The JOA spreadsheet import. Rows of one station label form a station; the
// station's header comes from its first row.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bromlet/paths.h"
#include "platform/cnumeric.h"
#include "platform/number_scan.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/joa_readers.h"
#include "qelmp/io/import/row_stations.h"
#include "qelmp/io/import/spreadsheet_settings.h"
#include "qelmp/io/import/whp_fields.h"
#include "qelmp/io/import/whp_readers.h"

namespace qel {

namespace {

constexpr int kJoaMaxFields = 107;
// Every row that reaches readJoaRowHeader has at least this many fields, which is why that
// function indexes f[1] to f[7] without a check of its own.
constexpr int kJoaMinRowFields = 10;
constexpr int kJoaFirstVariableColumn = 8;
// A data field equal to this value is skipped like an unreadable one, so neither its value nor its
// flag reaches the grid.
constexpr float kJoaMissing = -99.0f;
constexpr int kJoaCastRows = 200;  // from this many rows a station is a CTD cast

std::vector<std::string> joaFields(const std::string& line) { return splitSpreadsheetLine(line, "\t", kJoaMaxFields); }

bool isFlagLabel(const std::string& label) { return label.find("_FLAG_I") != std::string::npos; }

// A column beyond the end of a short row gives an empty view instead of an out-of-range access.
// The view points into f, so it must not outlive the row's fields.
std::string_view fieldAt(const std::vector<std::string>& f, int column) {
  return column >= 0 && column < static_cast<int>(f.size()) ? std::string_view(f[static_cast<size_t>(column)])
                                                            : std::string_view();
}

// Header of the station from its first row; false (after the message) for
// an impossible date.
bool readJoaRowHeader(const std::vector<std::string>& f, const std::string& prefix, int64_t line, StationHeader& h) {
  setHeaderText(h.cruise, sizeof h.cruise, (prefix + "_" + f[1]).c_str());
  // Trimmed here because readJoaStation compares the trimmed label of each later row with
  // h.station to find the end of the station.
  setHeaderText(h.station, sizeof h.station, whp::trimField(f[2]).c_str());
  whp::readFloat(f[4], h.lat);
  whp::readFloat(f[5], h.lon);
  whp::readFloat(f[7], h.bottomDepth);
  int day = 0, month = 0, year = 0, hour = 0;
  float minutes = 0.0f;
  // "dd-mm-yyyy hh:mm" with the minutes possibly decimal.
  platform::NumberScanner stamp(f[6]);
  // A stamp that stops converting early leaves the remaining parts at 0. A missing month is then
  // refused by the range check below, while a missing time is accepted as 00:00. "07-03-1995
  // 14:30.5" gives day 7, month 3, year 1995, hour 14 and minute 30, the fraction being cut.
  if (stamp.readInt(day) && stamp.literal('-') && stamp.readInt(month) && stamp.literal('-') && stamp.readInt(year)) {
    stamp.skipSpace();
    if (stamp.readInt(hour) && stamp.literal(':')) stamp.readFloat(minutes);
  }
  if (month < 1 || month > 12 || day < 1 || day > 31) {
    platform::showMessage(platform::MessageIcon::Warning, "QEL Data Import",
                          platform::cformat("Invalid date %d/%d/%d (m/d/y) on line %lld.\n\nImport will be aborted.",
                                            month, day, year, static_cast<long long>(line)));
    return false;
  }
  // Western longitudes move to the 0 to 360 range: -30 becomes 330.
  if (h.lon < 0.0f) h.lon += 360.0f;
  // Two-digit years belong to the 1900s: 95 becomes 1995.
  if (year < 100) year += 1900;
  // Clamping before the cast keeps a huge number from wrapping into a plausible one: 70000 is
  // stored as 32767.
  auto short16 = [](int x) { return static_cast<int16_t>(std::clamp(x, -32768, 32767)); };
  h.day = short16(day);
  h.month = short16(month);
  h.year = short16(year);
  h.hour = short16(hour);
  // The clamp works on the float, since converting a float outside the range of int is undefined.
  h.minute = short16(static_cast<int>(std::clamp(minutes, -32768.0f, 32767.0f)));
  return true;
}

// The values of one row into the last level of the grid.
void readJoaRow(const std::vector<std::string>& f, ImportState& s, int nvar, whp::LevelGrid& grid) {
  // The same array is read in two roles. If source 5 fills collection variable 3,
  // assocSource(src[3]) is 5, and the data and flag columns come from src[5].
  auto& src = s.sourceVariables;
  for (int v = 1; v <= nvar; ++v) {
    const int a = assocSource(src[v]);
    // Sources 0 (none) and -1 (default value) have no column in the file, so nothing is stored for
    // them here.
    if (a < 1 || a > s.sourceVariableCount) continue;
    float x = 0.0f;
    if (!whp::readFloat(fieldAt(f, assocDataColumn(src[a])), x) || x == kJoaMissing) continue;
    grid.store(v, x);
    int code = 0;
    // 0 can mean "no flag column" because readJoaHeader looks for flags only to the right of a
    // variable column, that is from index 9 on.
    const int flagColumn = assocFlagColumn(src[a]);
    // The flag columns carry WOCE quality codes.
    if (flagColumn > 0 && whp::readInt(fieldAt(f, flagColumn), code)) grid.flag(v) = whpBottleFlag(code);
  }
}

}  // namespace

int readJoaHeader(const std::string& path, AssociationRecord* vars, int32_t& count) {
  // Cleared first so that each failing return leaves no sources behind.
  count = 0;
  std::string line;
  {
    platform::LineReader in(path);
    if (!in.good() || !in.next(line)) return 0;
  }
  const std::vector<std::string> labels = joaFields(line);
  if (labels.empty() || labels[0] != "Section") {
    platform::showMessage(platform::MessageIcon::Warning, "Opening JOA SpreadSheet File ...",
                          "Not a JOA spreadsheet file!");
    return 0;
  }
  const int columns = static_cast<int>(labels.size());
  int n = 0;
  for (int i = kJoaFirstVariableColumn; i < columns && n < kSpreadsheetMaxVariables; ++i) {
    const std::string label = whp::trimField(labels[static_cast<size_t>(i)]);
    // Empty and flag labels use up a column but no source number, so record numbers and column
    // indexes drift apart. With SALNTY at 8, SALNTY_FLAG_I at 9 and OXYGEN at 10, record 1 gets
    // data column 8 and flag column 9, record 2 gets 10 and 0.
    if (label.empty() || isFlagLabel(label)) continue;
    AssociationRecord& r = vars[++n];
    // The records outlive a run, so the association of an earlier import is wiped before this one
    // is filled in.
    r = AssociationRecord{};
    setVariableLabel(r, label, 8, 2);
    assocDataColumn(r) = i;
    assocFlagColumn(r) = i + 1 < columns && isFlagLabel(labels[static_cast<size_t>(i) + 1]) ? i + 1 : 0;
  }
  count = n;
  return n;
}

std::string joaCruisePrefix(const std::string& path) {
  const bromlet::PathParts parts = bromlet::splitPath(path);
  // Base and extension are joined again so that the cut falls at the first dot of the whole name:
  // "a20.2003.txt" gives "a20". Without a dot, find returns npos and the limit of 17 decides.
  std::string name = parts.base + parts.ext;
  name = name.substr(0, std::min(name.find('.'), size_t{17}));
  return whp::trimField(name);
}

int readJoaStation(platform::LineReader& in, const std::string& cruisePrefix, CollectionImport& run, RStation& st) {
  ImportState& s = run.state;
  const int nvar = std::clamp(run.variables().storedVarCount, 0, kMaxVariables);
  int64_t bytes = 0;
  startRowStation(st);
  auto nextLine = [&]() {
    // At the end of the file the buffer must stay empty: the next call splits it, finds too few
    // fields and returns 0.
    s.lineBuffer.clear();
    if (!in.next(s.lineBuffer)) return false;
    bytes += static_cast<int64_t>(s.lineBuffer.size()) + 1;
    ++s.lineNumber;
    return true;
  };
  // Only the first call of a run reads its first row. Later calls start from the row that ended
  // the previous station, which is still in s.lineBuffer, so nothing else may change that buffer
  // between calls.
  if (s.stationsRead == 0 && !nextLine()) return 0;
  std::vector<std::string> f = joaFields(s.lineBuffer);
  if (static_cast<int>(f.size()) < kJoaMinRowFields) return 0;
  StationHeader& h = st.header;
  if (!readJoaRowHeader(f, cruisePrefix, s.lineNumber, h)) return 0;
  whp::LevelGrid grid(nvar);
  for (;;) {
    grid.addLevel();
    readJoaRow(f, s, nvar, grid);
    // Decided before the next row is read, so that row is kept as look-ahead. A station label with
    // more than kMaxStationRows rows goes on as a further station.
    const bool full = grid.levels() == kMaxStationRows;
    if (!nextLine()) {
      // The first row of a later station was counted in the call that read it ahead. A last
      // station of one row would thus have 0 bytes, which the caller would take for the end of
      // data.
      ++bytes;
      break;
    }
    if (full) break;
    f = joaFields(s.lineBuffer);
    // A short row also closes the station. It stays in the buffer, and the next call ends the
    // import on it.
    if (static_cast<int>(f.size()) < kJoaMinRowFields || whp::trimField(f[2]) != h.station) break;
  }
  // The type follows from the row count alone: 199 levels give "B", 200 give "C".
  setHeaderText(h.type, sizeof h.type, grid.levels() < kJoaCastRows ? "B" : "C");
  finishRowStation(grid, st, run);
  s.bytesRead += bytes;
  ++s.stationsRead;
  return static_cast<int>(std::clamp<int64_t>(bytes, 1, INT32_MAX));
}

bool CollectionImport::importJoaSpreadsheet(const std::string& path, int interactive, RStation& work, int menuId) {
  state.mode = kImportAddReplace;
  state.checkExisting = 0;
  // A file that cannot be read is told before its header is looked for.
  if (importFileSize(path, path) == 0 ||
      readJoaHeader(path, state.sourceVariables.data(), state.sourceVariableCount) == 0)
    return host().runStatus().abortFlag();
  if (!askImportOptions(menuId, interactive)) return host().runStatus().abortFlag();
  if (beginImport(&path, &path, 1, menuId) == 0) return host().runStatus().abortFlag();
  const std::string prefix = joaCruisePrefix(path);
  {
    platform::LineReader in(path);
    // Passes over the label line, already evaluated by readJoaHeader. The first readJoaStation
    // call replaces it with the first data row.
    if (in.next(state.lineBuffer)) {
      // The end of data and an invalid date both return 0, and finishImport runs in either case.
      while (readJoaStation(in, prefix, *this, work) > 0) {
        letEventsThrough();
        if (storeImportedStation(work) != 0) break;
      }
    }
  }
  // The caller's interactive setting counts only when the import came from its own menu command;
  // under any other menuId it is passed as 0.
  finishImport(menuId == cmd::ImportJoaSpreadsheet ? interactive : 0);
  return host().runStatus().abortFlag();
}

}  // namespace qel
