// The spreadsheet export: one tab-separated line per kept sample, the
// station's metadata first, then a value and a flag per chosen variable.
#include <QInputDialog>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/export/export_support.h"
#include "qelmp/io/export/exports.h"
#include "qelmp/io/export/spreadsheet_fields.h"

namespace qel {
namespace {

constexpr char kSpreadsheetExportCaption[] = "Exporting Station-Data ...";
constexpr char kMissingCaption[] = "SpreadSheet Export - Set Missing Value String";
// The missing-value text "\t%s\t8" lives in 32 bytes with its terminator.
constexpr size_t kMissingStringMax = 28;

// "Cruise" ... "Bot. Depth [m]", the degree signs as Latin-1 bytes.
std::string headerLine(const RCollection& c, const std::vector<int>& chosen) {
  std::string line = "Cruise\tStation\tType\tmon/day/yr\thh:mm\tLon (";
  line += platform::kDegreeSign;
  line += "E)\tLat (";
  line += platform::kDegreeSign;
  line += "N)\tBot. Depth [m]";
  for (int v : chosen) {
    line += '\t';
    line += c.variables().vars[v].label;
    line += "\tQF";
  }
  line += '\n';
  return line;
}

// The missing-value string the user enters (trimmed; empty: empty cells).
std::string askMissingValueString() {
  QInputDialog dialog;
  dialog.setWindowTitle(kMissingCaption);
  dialog.setLabelText(QString());
  dialog.setTextValue(QString());
  if (!platform::prompter().runDialog(dialog)) return {};
  std::string text = platform::fromQString(dialog.textValue()).substr(0, 255);
  std::array<char, 256> buffer{};
  std::memcpy(buffer.data(), text.data(), text.size());
  std::string trimmed = bromlet::Tstrip(buffer.data());
  if (trimmed.size() > kMissingStringMax) trimmed.resize(kMissingStringMax);
  return trimmed;
}

// Appends the data lines of one station: each value as the station holds it.
void appendStationLines(std::string& out, const RStation& st, const std::vector<int>& chosen,
                        const std::string& missingText) {
  const std::string head = exporting::spreadsheetStationFields(st.header);
  for (int i = 0; i < st.count[1]; ++i) {
    out += head;
    for (int v : chosen) {
      const float value = st.getValue(v, i, bromlet::xmiss);
      if (value == bromlet::xmiss) {
        out += missingText;
        continue;
      }
      out += '\t';
      platform::appendFloat(out, value);
      out += '\t';
      platform::appendInt(out, st.getFlag(v, i));
    }
    out += '\n';
  }
}

}  // namespace

int exportSpreadsheet(RCollection& c, const std::string& file, RStation* station) {
  if (!station) return 0;
  exporting::ExportScope scope(c);
  const int n = std::clamp(c.variables().varCount, 0, kMaxVariables);
  // Every derived variable is computed, so that a chosen one finds its inputs.
  auto flags = c.variables().loadFlags;
  for (int v = 1; v <= n; ++v) flags[v] = 1;
  c.setLoadFlags(flags);

  const bool interactive = c.host().runStatus().batchMode() != 2;
  std::array<int32_t, kVariableSlots> output{};
  std::string missingText = "\t\t";
  if (interactive) {
    if (c.confirmSampleSelection(exporting::kSampleSelectionNote) != 0) return 0;
    if (exporting::chooseExportVariables(c, output.data()) == 0) return 0;
    const std::string missing = askMissingValueString();
    if (!missing.empty()) missingText = "\t" + missing + "\t8";
  } else {
    for (int v = 1; v <= std::min(c.variables().storedVarCount, n); ++v) output[v] = 1;
  }
  const std::vector<int> chosen = exporting::chosenVariables(c, output.data());

  exporting::ExportFile out(file);
  scope.reloadAtEnd();
  // A file that cannot be made is not told, save as the reason a command
  // file stops; what stands at the name and is refused always is.
  if (!out.open()) {
    if (out.refusedWhatIsThere() || !interactive)
      platform::showMessage(platform::MessageIcon::Warning, kSpreadsheetExportCaption,
                            exporting::notWrittenText(file, out.cause()));
    return 0;
  }

  out.write(headerLine(c, chosen));
  std::string lines;
  RCollection::DamagePass damage(c);
  std::optional<StationListEntry> unread;
  // Every value is written with its own flag.
  const exporting::StationLoopResult run = exporting::forEachExportedStation(
      c, kSpreadsheetExportCaption, exporting::kAbortFileQuestion, station, 8, unread, [&](const RStation& read) {
        lines.clear();
        appendStationLines(lines, read, chosen, missingText);
        out.write(lines);
        return true;
      });
  if (run.aborted) {
    out.discard();
    return run.processed;
  }
  if (run.stopped) {
    out.discard();
    platform::showMessage(platform::MessageIcon::Warning, kSpreadsheetExportCaption,
                          exporting::notWrittenText(file, exporting::unreadStationText(damage, *unread)));
    return 0;
  }
  if (!out.commit()) {
    platform::showMessage(platform::MessageIcon::Warning, kSpreadsheetExportCaption,
                          exporting::notWrittenText(file, out.cause()));
    return 0;
  }
  if (interactive)
    platform::showMessage(
        platform::MessageIcon::None, kSpreadsheetExportCaption,
        platform::cformat("%d Stations Exported to File\n\n%s", c.selection.validCount, file.c_str()));
  return run.processed;
}

}  // namespace qel
