// The spreadsheet import: the preparation (layout, header association,
// columns as source variables) and the reader that groups consecutive rows
// of equal station identity into stations.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/collection_importer.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/row_stations.h"
#include "qelmp/io/import/spreadsheet_settings.h"
#include "qelmp/io/import/whp_fields.h"

namespace qel {

namespace {

// Makes the source variables of the data columns; quality-flag columns go
// with the variable made last.
int makeSpreadsheetSources(ImportState& s, const SpreadsheetImportSettings& settings,
                           const std::vector<std::string>& labels) {
  // Source variables are numbered from 1, so n is both the count and the index of the variable
  // made last.
  int n = 0;
  const int columns = std::min<int>(static_cast<int>(labels.size()), kSpreadsheetMaxColumns);
  for (int j = 0; j < columns; ++j) {
    if (settings.assoc.column[static_cast<size_t>(j)] != -1) continue;
    const std::string& label = labels[static_cast<size_t>(j)];
    if (isQualityFlagLabel(label)) {
      // A flag column ahead of the first data column has no variable to go with and is passed
      // over.
      if (n > 0) assocFlagColumn(s.sourceVariables[n]) = j;
      continue;
    }
    // Tested after the flag branch, so the last variable that fits can still get the flag column
    // following it.
    if (n == kSpreadsheetMaxVariables) break;
    const std::string trimmed = whp::trimField(label);
    if (trimmed.empty()) continue;
    AssociationRecord& r = s.sourceVariables[++n];
    r = AssociationRecord{};
    setVariableLabel(r, trimmed, 8, 2);
    assocDataColumn(r) = j;
    // Zero can mean "no flag column" because a flag column is accepted only after a data column,
    // so its index is at least 1.
    assocFlagColumn(r) = 0;
    assocDefaultValue(r) = 0.0f;
  }
  s.sourceVariableCount = n;
  return n;
}

// Time and bottom depth are left out of the comparison, so rows that differ only in these stay in
// one station. Position must match exactly.
bool sameStation(const StationHeader& a, const StationHeader& b) {
  return std::string_view(a.cruise) == b.cruise && std::string_view(a.station) == b.station &&
         std::string_view(a.type) == b.type && a.month == b.month && a.day == b.day && a.year == b.year &&
         a.lon == b.lon && a.lat == b.lat;
}

// The next station of the file; > 0 bytes read, 0 end of data.
int readSpreadsheetStation(platform::LineReader& in, CollectionImport& run, RStation& st) {
  ImportState& s = run.state;
  const SpreadsheetImportSettings& settings = run.spreadsheet;
  const int nvar = std::clamp(run.variables().storedVarCount, 0, kMaxVariables);
  int64_t bytes = 0;
  startRowStation(st);
  // Only the first call reads its starting row. Each later call finds it in lineBuffer, where the
  // previous call left the row that ended its station; that row's bytes and line number are
  // already counted.
  if (s.stationsRead == 0) {
    if (!in.next(s.lineBuffer)) return 0;
    bytes += static_cast<int64_t>(s.lineBuffer.size()) + 1;
    ++s.lineNumber;
  }
  std::vector<std::string> f;
  StationHeader& h = st.header;
  // A row with no field beyond the header columns ends the data: with a metaCount of 8, a row
  // needs at least 9 fields.
  if (parseSpreadsheetRow(settings, s.lineBuffer, s.stationsRead + 1, h, f) <= settings.metaCount) return 0;
  std::string reason;
  // The station keeps the header of its first row, so only that one is validated; later rows are
  // parsed into next just to be compared.
  if (!validateStationHeader(h, reason)) {
    platform::showMessage(platform::MessageIcon::Warning, "QEL Data Import",
                          platform::cformat("Line %lld: %s\nImport will be aborted.",
                                            static_cast<long long>(s.lineNumber), reason.c_str()));
    return 0;
  }
  whp::LevelGrid grid(nvar);
  auto& src = s.sourceVariables;
  const int nsrc = s.sourceVariableCount;
  // Captures f by reference: the parse at the end of the loop refills f, and the next pass stores
  // that row. A column the row does not reach reads as empty text.
  auto field = [&f](int c) { return c >= 0 && c < static_cast<int>(f.size()) ? std::string_view(f[c]) : ""; };
  StationHeader next;
  for (;;) {
    grid.addLevel();
    for (int v = 1; v <= nvar; ++v) {
      // The records serve two roles. Record v tells which source feeds collection variable v, and
      // record a tells which column that source reads: if variable 3 has source 5, its value comes
      // from the column of record 5. A source of -1 stores the default on every level.
      const int a = assocSource(src[v]);
      if (a == -1) {
        grid.store(v, assocDefaultValue(src[v]));
        continue;
      }
      if (a < 1 || a > nsrc) continue;
      float x = 0.0f;
      // An unreadable value or the missing mark stores nothing for this level, and its flag is not
      // looked at either.
      if (!whp::readFloat(field(assocDataColumn(src[a])), x) || x == settings.missingValue) continue;
      grid.store(v, x);
      int flag = 0;
      const int fc = assocFlagColumn(src[a]);
      if (fc != 0 && whp::readInt(field(fc), flag)) grid.flag(v) = static_cast<uint8_t>(flag);
    }
    // A full station still reads one row ahead, because the next call expects its first row in
    // lineBuffer. That row is not compared, so 40000 rows of equal identity become stations of
    // 32767 and 7233 rows.
    if (grid.levels() == kMaxStationRows) {
      s.lineBuffer.clear();
      if (!in.next(s.lineBuffer)) break;
      bytes += static_cast<int64_t>(s.lineBuffer.size()) + 1;
      ++s.lineNumber;
      break;
    }
    // Emptied before reading so that at the end of the file the last row does not stay behind as
    // the start of another station.
    s.lineBuffer.clear();
    if (!in.next(s.lineBuffer)) {
      ++bytes;
      break;
    }
    bytes += static_cast<int64_t>(s.lineBuffer.size()) + 1;
    ++s.lineNumber;
    next = StationHeader{};
    // Parsed with the current station's number: where rows are named by that number, a different
    // one would make each row look like a new station. The next call parses the row again under
    // its own number.
    if (parseSpreadsheetRow(settings, s.lineBuffer, s.stationsRead + 1, next, f) <= settings.metaCount) break;
    if (!sameStation(next, h)) break;
  }
  // Chosen only after the last row, when the level count is known: 250 levels give B, 251 give C.
  // Setting it earlier would also upset sameStation, which compares h.type with the type text of
  // each row.
  if (std::string_view(h.type).find('*') != std::string_view::npos || h.type[0] == '\0')
    setHeaderText(h.type, sizeof h.type, grid.levels() <= 250 ? "B" : "C");
  finishRowStation(grid, st, run);
  s.bytesRead += bytes;
  ++s.stationsRead;
  // The caller takes 0 as the end of the data, so the result is kept at 1 or more, and a huge byte
  // count cannot turn negative.
  return static_cast<int>(std::clamp<int64_t>(bytes, 1, INT32_MAX));
}

}  // namespace

int CollectionImport::prepareSpreadsheetImport(const std::string& path, int interactive) {
  SpreadsheetImportSettings& settings = spreadsheet;
  initImportSettings(settings, path);
  if (importFileSize(path, path) == 0) return 0;
  std::string first;
  {
    platform::LineReader in(path);
    if (!in.good() || !in.next(first)) return 0;
  }
  std::vector<std::string> labels = splitSpreadsheetLine(first, settings.separator());
  const int standard = isMetaVariableHeader(labels);
  // The first line is split at TAB, the default separator, which is enough to recognise this
  // system's own layout. Otherwise the dialog may choose another separator and label line, so the
  // labels are split again from state.lineBuffer, which must hold the label line by then.
  if (!standard) {
    if (!spreadsheetPropertiesDialog) return 0;
    if (!spreadsheetPropertiesDialog(settings, state, path)) return kSpreadsheetSetUpCancelled;
    labels = splitSpreadsheetLine(state.lineBuffer, settings.separator());
  }
  int needDialog = 0;
  assocMetaVariables(settings, labels, standard, interactive, needDialog);
  if (needDialog) {
    if (!headerAssociationDialog) return 0;
    if (!headerAssociationDialog(labels, settings)) return kSpreadsheetSetUpCancelled;
    // Rows that cannot hold every associated header column are no data rows.
    settings.metaCount = static_cast<int32_t>(std::count_if(
        std::begin(settings.assoc.meta), std::end(settings.assoc.meta), [](int32_t c) { return c >= 0; }));
  }
  const int n = makeSpreadsheetSources(state, settings, labels);
  // A collection that is not open yet takes its variables from the file, source k becoming
  // variable k; an open one keeps its own list.
  if (!collection_.isOpen) {
    VariableSet& variables = collection_.variablesToWrite({});
    variables.storedVarCount = variables.varCount = n;
    for (int k = 1; k <= n; ++k) variables.vars[k] = state.sourceVariables[k];
  }
  if (n < 1) {
    platform::showMessage(platform::MessageIcon::Warning, "Importing Station-Data ...",
                          "File\n\n" + path + "\n\nhas no data column to import: each of its columns is a station "
                                               "header, a quality flag or has no label.");
    return 0;
  }
  state.mode = kImportAddReplace;
  state.checkExisting = 1;
  if (!askImportOptions(cmd::ImportSpreadsheet, interactive)) return kSpreadsheetSetUpCancelled;
  return n;
}

void CollectionImport::importSpreadsheet(const std::string& path, int interactive, int prepare, RStation& work) {
  const std::string displayName = path;
  // Once beginImport has succeeded, finishImport runs on every path, also when the preparation
  // fails or is cancelled. With prepare 0 the settings and source variables must already be in
  // place.
  if (beginImport(&path, &displayName, 0, cmd::ImportSpreadsheet) != 0) {
    if (!prepare || prepareSpreadsheetImport(path, interactive) > 0) {
      platform::LineReader in(path);
      state.lineNumber = std::max(spreadsheet.firstDataLine, 1) - 1;
      std::string skipped;
      for (int i = 1; i < spreadsheet.firstDataLine && in.next(skipped); ++i)
        state.bytesRead += static_cast<int64_t>(skipped.size()) + 1;
      // The same work station is reused for each round, so it must be stored before the next read
      // clears it.
      while (readSpreadsheetStation(in, *this, work) > 0) {
        letEventsThrough();
        if (storeImportedStation(work) != 0) break;
      }
    }
    finishImport(interactive);
  }
}

}  // namespace qel
