/*
 * Works out which column of a separated text file carries which header item, and turns single rows
 * into station headers. The settings are first reset from the path, then the label line is split
 * and its columns associated, which also sets metaCount. Rows can be parsed only after that,
 * because the parser finds items through the association and rejects rows shorter than metaCount.
 * Parsing accepts impossible dates, times and positions, so the header is validated in a separate
 * step.
 */
#include "qelmp/io/import/spreadsheet_settings.h"

#include <algorithm>
#include <string_view>

#include "bromlet/paths.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/number_scan.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/io/import/whp_fields.h"

namespace qel {

namespace {

// The view points into fields and lasts only as long as they do; an item without a column (-1) or
// beyond the end of a short row gives empty text.
std::string_view fieldOf(const std::vector<std::string>& fields, int column) {
  return column >= 0 && column < static_cast<int>(fields.size()) ? std::string_view(fields[column])
                                                                  : std::string_view();
}

// A number of the header: value * factor + offset under the linear conversion.
float headerNumber(const SpreadsheetImportSettings& s, const std::vector<std::string>& f, int item, float fallback) {
  const int column = s.assoc.meta[item];
  if (column < 0) return fallback;
  float x = 0.0f;
  whp::readFloat(fieldOf(f, column), x);
  // Only values read from a column are converted, not the fallback. With factor -1 and offset 0, a
  // longitude of 30 becomes -30, which parseSpreadsheetRow then turns into 330.
  if (s.assoc.code[item] == kLinearMetaConversion) x = x * s.assoc.factor[item] + s.assoc.offset[item];
  return x;
}

}  // namespace

const char* SpreadsheetImportSettings::separator() const {
  // An index outside the table is pulled to its nearest end: -1 gives TAB, 9 the comma.
  return ColumnSeparatorTable[std::clamp(separatorIndex, 0, kColumnSeparatorCount - 1)].separator;
}

void initImportSettings(SpreadsheetImportSettings& s, const std::string& path) {
  s = SpreadsheetImportSettings{};
  std::string cruise = "unknown Cruise";
  if (!path.empty()) {
    std::string name = bromlet::splitPath(path).base + bromlet::splitPath(path).ext;
    // The order of the cuts matters: the prefix goes before the cut to 20, so "QEL_" and 30 more
    // characters keep the first 20 of those 30. Blanks are trimmed last, as the cut may leave one
    // at the end.
    name = name.substr(0, 35);
    if (name.rfind("QEL_", 0) == 0) name.erase(0, 4);
    name = name.substr(0, 20);
    const size_t first = name.find_first_not_of(' ');
    const size_t last = name.find_last_not_of(' ');
    cruise = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  }
  initHeaderAssociation(s.assoc, kSpreadsheetMaxColumns, cruise);
}

std::vector<std::string> splitSpreadsheetLine(const std::string& line, const char* sep, int maxFields) {
  // BreakLine gets a writable copy, and the fields it finds are copied into strings before that
  // buffer goes away.
  std::string buffer = line;
  buffer.push_back('\0');
  std::vector<char*> fields(static_cast<size_t>(std::max(maxFields, 1)));
  const int n = bromlet::BreakLine(buffer.data(), sep, fields.data(), static_cast<int>(fields.size()));
  return std::vector<std::string>(fields.begin(), fields.begin() + n);
}

int isMetaVariableHeader(const std::vector<std::string>& labels) {
  if (labels.size() < 8) return 0;
  size_t at = 0;
  int matched = 0;
  for (const char* meta : MetaVariableLabels) {
    // The position in labels moves on only at a match. One expected label may therefore be absent,
    // but a foreign column among them stops the matching: one in third place leaves only 2
    // matches.
    if (at < labels.size() && whp::lowerCase(labels[at]) == whp::lowerCase(meta)) {
      ++matched;
      ++at;
    }
  }
  return matched >= 7 ? 1 : 0;
}

int isQualityFlagLabel(const std::string& label) { return label == "QF" || label.rfind("QF:", 0) == 0 ? 1 : 0; }

int assocMetaVariables(SpreadsheetImportSettings& s, const std::vector<std::string>& labels, int standardLayout,
                       int interactive, int& needDialog) {
  std::vector<std::string> columns(labels.begin(), labels.begin() + std::min<size_t>(labels.size(),
                                                                                        kSpreadsheetMaxColumns));
  assocMetaVariables(s.assoc, columns, standardLayout != 0);
  // makeSpreadsheetSources looks up every label's column up to the limit, so the table is padded
  // with -1, meaning no header item.
  s.assoc.column.resize(kSpreadsheetMaxColumns, -1);
  s.metaCount = 0;
  for (int i = 0; i < kMetaVariables; ++i) {
    if (s.assoc.meta[i] >= 0) {
      ++s.metaCount;
    } else if (i != kMetaTime || (standardLayout == 0 && interactive != 0)) {
      needDialog = 1;
    }
  }
  return s.metaCount;
}

int parseSpreadsheetRow(const SpreadsheetImportSettings& s, const std::string& row, int stationNumber,
                        StationHeader& h, std::vector<std::string>& f) {
  f = splitSpreadsheetLine(row, s.separator());
  const int n = static_cast<int>(f.size());
  // The test for no fields is needed on its own because metaCount can be 0.
  if (n == 0 || n < s.metaCount) return 0;
  const auto& a = s.assoc;
  for (int c = 0; c < n && c < static_cast<int>(a.column.size()); ++c) {
    const int item = a.column[static_cast<size_t>(c)];
    // A decimal comma becomes a point in data columns and numeric header items, "12,5" reading as
    // 12.5. Cruise, station, type, date and time keep their text.
    if (item == -1 || item == kMetaLon || item == kMetaLat || item == kMetaBottomDepth) {
      const size_t comma = f[c].find(',');
      if (comma != std::string::npos) f[c][comma] = '.';
    }
  }
  const StationHeader& d = a.defaults;
  auto text = [&](int item) { return whp::trimField(fieldOf(f, a.meta[item])); };
  setHeaderText(h.cruise, sizeof h.cruise, a.meta[kMetaCruise] >= 0 ? text(kMetaCruise).c_str() : d.cruise);
  std::string station = a.meta[kMetaStation] >= 0 ? text(kMetaStation) : std::string(d.station);
  // The running number is used only without a station column; an empty field in such a column
  // stays empty.
  if (a.meta[kMetaStation] < 0 && station.empty()) station = std::to_string(stationNumber);
  setHeaderText(h.station, sizeof h.station, station.c_str());
  const std::string type = a.meta[kMetaType] >= 0 ? text(kMetaType).substr(0, 1) : std::string(d.type, 0, 1);
  setHeaderText(h.type, sizeof h.type, type.c_str());
  int month = d.month, day = d.day, year = d.year, hour = d.hour, minute = d.minute;
  if (a.meta[kMetaDate] >= 0) {
    // Zeroed so that an unreadable date does not pass for the default one: month 0 fails the
    // validation.
    month = day = year = 0;
    platform::NumberScanner date(fieldOf(f, a.meta[kMetaDate]));
    if (date.readInt(month) && date.literal('/') && date.readInt(day) && date.literal('/')) date.readInt(year);
  }
  if (year < 100) year += 1900;
  if (a.meta[kMetaTime] >= 0) {
    hour = minute = 0;
    platform::NumberScanner time(fieldOf(f, a.meta[kMetaTime]));
    if (time.readInt(hour) && time.literal(':')) time.readInt(minute);
  }
  // Clamped before narrowing: a month of 65537 would otherwise wrap to 1 and pass the validation.
  auto short16 = [](int x) { return static_cast<int16_t>(std::clamp(x, -32768, 32767)); };
  h.month = short16(month);
  h.day = short16(day);
  h.year = short16(year);
  h.hour = short16(hour);
  h.minute = short16(minute);
  h.lon = headerNumber(s, f, kMetaLon, d.lon);
  // Brings -30 and 330 to the same value, so that sameStation sees one position.
  if (h.lon < 0.0f) h.lon += 360.0f;
  h.lat = headerNumber(s, f, kMetaLat, d.lat);
  h.bottomDepth = headerNumber(s, f, kMetaBottomDepth, d.bottomDepth);
  return n;
}

bool validateStationHeader(StationHeader& h, std::string& message) {
  bool valid = true;
  if (h.month < 1 || h.month > 12 || h.day < 1 || h.day > 31) {
    message += platform::cformat("Invalid date %02d/%02d/%04d (mm/dd/yyyy).\n", h.month, h.day, h.year);
    valid = false;
  }
  // Must precede the range check, which rejects hour 24; 24:30 is still refused.
  if (h.hour == 24 && h.minute == 0) h.hour = 0;
  if (h.hour < 0 || h.hour > 23 || h.minute < 0 || h.minute > 59) {
    message += platform::cformat("Invalid time %02d:%02d (hh.sMM).\n", h.hour, h.minute);
    valid = false;
  }
  // Written as a negated "inside" test so that a NaN, for which every comparison is false, counts
  // as invalid.
  if (!(h.lon >= -360.0f && h.lon <= 360.0f && h.lat >= -90.0f && h.lat <= 90.0f)) {
    message += platform::cformat("Invalid location %g/%g (lon/lat).\n", static_cast<double>(h.lon),
                                 static_cast<double>(h.lat));
    valid = false;
  }
  if (!valid) message += "\n";
  return valid;
}

}  // namespace qel
