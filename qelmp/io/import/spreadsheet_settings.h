#pragma once
// The layout of a spreadsheet file (one row per sample, separated columns):
// which line holds the column labels, where the data begin, the separator,
// the missing-value mark, and which columns carry the eight station header
// items with their conversions and defaults. Also the splitting and header
// parsing of one row, shared by the spreadsheet reader.
#include <cstdint>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/collection/meta_conversions.h"
#include "qelmp/collection/station_header.h"

namespace qel {

inline constexpr int kSpreadsheetMaxColumns = 108;
inline constexpr int kSpreadsheetMaxVariables = 50;

struct ColumnSeparator {
  int32_t code;
  char separator[2];
  char name[10];
};
// The comma closes the table: comma-separated files are the commonest
// foreign spreadsheets.
inline constexpr int kColumnSeparatorCount = 5;
inline constexpr ColumnSeparator ColumnSeparatorTable[kColumnSeparatorCount] = {
    {0, "\t", "TAB"}, {1, ";", ";"}, {2, " ", "SPACE"}, {3, "/", "/"}, {4, ",", ","}};

struct SpreadsheetImportSettings {
  int32_t separatorIndex = 0;
  int32_t headerLine = 1;
  int32_t firstDataLine = 2;
  // column (0..107) -> header item, header item -> column, conversions and
  // the defaults of the items no column carries.
  HeaderAssociation assoc;
  int32_t metaCount = 0;
  float missingValue = bromlet::xmiss;

  const char* separator() const;
};

// Resets the settings for the file at path (may be empty): nothing
// associated, TAB, labels on line 1, data from line 2, default cruise from
// the file name.
void initImportSettings(SpreadsheetImportSettings& s, const std::string& path);

// The fields of a line split at sep (at most maxFields, the last keeping the
// rest of the line); the line ends at its first CR or LF. With the blank
// separator runs of blanks separate.
std::vector<std::string> splitSpreadsheetLine(const std::string& line, const char* sep,
                                              int maxFields = kSpreadsheetMaxColumns);

// 1 when the labels are the header of this system's own spreadsheet layout
// (7 of its 8 header labels in order, case ignored).
int isMetaVariableHeader(const std::vector<std::string>& labels);
// 1 for "QF" and labels beginning with "QF:".
int isQualityFlagLabel(const std::string& label);

// Associates header items with columns by label; sets needDialog when the
// user must complete the association (never clears it). Returns the number
// of items that have a column.
int assocMetaVariables(SpreadsheetImportSettings& s, const std::vector<std::string>& labels, int standardLayout,
                       int interactive, int& needDialog);

// Splits one row and fills the header from it; returns the number of
// fields, 0 (header untouched) when there are fewer than the metaCount or
// none. stationNumber names the station when no column or default does.
int parseSpreadsheetRow(const SpreadsheetImportSettings& s, const std::string& row, int stationNumber,
                        StationHeader& h, std::vector<std::string>& fields);

// Checks date, time (24:00 becomes 0:00) and position; the reasons of a
// failure are appended to message.
bool validateStationHeader(StationHeader& h, std::string& message);

}  // namespace qel
