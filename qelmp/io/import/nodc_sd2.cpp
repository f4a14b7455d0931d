// NODC SD2 station data: 80-column records, the record type in column 80
// (1 master, 2 second, 3 one observed level), values in fixed columns with
// implied decimals.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "platform/number_scan.h"
#include "qelmp/collection/import_conversions.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/nodc_common.h"
#include "qelmp/io/import/nodc_readers.h"
#include "qelmp/io/import/reader_result.h"

namespace qel {

namespace {

constexpr int kSd2RecordWidth = 80;
constexpr int kSd2Rows = 200;  // the last row takes every level beyond the kept ones
// Fields taken from a level record; slot k feeds source variable k + 1.
constexpr int kSd2Slots = 8;

// Columns count from 1. With decimalsColumn 0 the fixed decimals apply; otherwise the digit in
// that column decides and decimals is only the fallback.
struct Sd2Field {
  int column;
  int width;
  int decimalsColumn;
  int decimals;
};
// The order is that of the source variables, not of the columns: slot 6 stands at column 68, slot
// 7 at column 64. Slot 0 is taken as the depth.
constexpr Sd2Field kSd2LevelFields[kSd2Slots] = {
    {1, 5, 0, 0},   {8, 5, 13, 0},  {15, 5, 20, 0}, {33, 4, 0, 2},
    {49, 4, 53, 0}, {59, 4, 63, 0}, {68, 3, 71, 0}, {64, 3, 67, 0},
};

// The record cut to 80 columns and padded with blanks, so that every column
// of the layout exists.
std::string sd2Record(const std::string& line) {
  std::string r(kSd2RecordWidth, ' ');
  const std::string_view kept = std::string_view(line).substr(0, kSd2RecordWidth);
  std::copy(kept.begin(), kept.end(), r.begin());
  return r;
}

std::string columns(const std::string& record, int first, int width) {
  return record.substr(static_cast<size_t>(first - 1), static_cast<size_t>(width));
}

// The view points into record, so it must not outlive it.
std::string_view columnsView(const std::string& record, int first, int width) {
  return std::string_view(record).substr(static_cast<size_t>(first - 1), static_cast<size_t>(width));
}

// A blank or unreadable field gives 0, which callers cannot tell from a written 0.
int intField(const std::string& record, int first, int width) {
  int v = 0;
  if (!platform::scanInt(columnsView(record, first, width), v)) return 0;
  return v;
}

char hemisphere(const std::string& record, int column, char none) {
  const char c = record[static_cast<size_t>(column - 1)];
  return c == ' ' ? none : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Degrees, two columns of minutes and one of tenths stand side by side: 45, 30 and 6 give 45 +
// 30.6 / 60 = 45.51.
float position(const std::string& r, int degreesColumn, int degreesWidth) {
  const int degrees = intField(r, degreesColumn, degreesWidth);
  const int minutes = intField(r, degreesColumn + degreesWidth, 2);
  const int tenths = intField(r, degreesColumn + degreesWidth + 2, 1);
  return static_cast<float>(degrees) + (static_cast<float>(minutes) + 0.1f * static_cast<float>(tenths)) / 60.0f;
}

void readMasterRecord(const std::string& r, StationHeader& h) {
  std::string joined(columnsView(r, 3, 2));
  joined += columnsView(r, 50, 2);
  joined += columnsView(r, 6, 4);
  // Trimmed only after joining, so blanks between the three parts stay in the cruise name.
  const std::string cruise = nodc::trimSpaces(joined);
  setHeaderText(h.cruise, sizeof h.cruise, cruise.c_str());
  float lat = position(r, 28, 2);
  if (hemisphere(r, 27, 'N') == 'S') lat = -lat;
  float lon = position(r, 34, 3);
  // West is turned into 0..360 at once: 30.5 W becomes 329.5.
  if (hemisphere(r, 33, 'E') == 'W') lon = 360.0f - lon;
  h.lat = lat;
  h.lon = lon;
  // The year has two digits, so 87 gives 1987 and a blank field 1900.
  h.year = static_cast<int16_t>(1900 + std::clamp(intField(r, 41, 2), -9, 99));
  h.month = static_cast<int16_t>(std::clamp(intField(r, 43, 2), -9, 99));
  h.day = static_cast<int16_t>(std::clamp(intField(r, 45, 2), -9, 99));
  int tenths = 0;
  if (platform::scanInt(columnsView(r, 47, 3), tenths)) {
    // The field holds tenths of an hour: 137 is 13 h and 7 * 6 = 42 min. If it cannot be read,
    // hour and minute keep what the fresh header gave them.
    h.hour = static_cast<int16_t>(tenths / 10);
    h.minute = static_cast<int16_t>((tenths % 10) * 6);
  }
  float bottom = 0.0f;
  if (!platform::scanFloat(columnsView(r, 75, 4), bottom)) bottom = 0.0f;
  h.bottomDepth = bottom;
}

}  // namespace

// The digit in decimalsColumn, when there is one, overrides defaultDecimals: the text 12345 with
// digit 2 gives 123.45. The caller must set value beforehand, because an unreadable field leaves
// both it and the counter alone.
void readFixedField(const char* record, int firstColumn, int width, int decimalsColumn, int defaultDecimals,
                    float* value, int* counter) {
  const size_t length = std::strlen(record);
  int decimals = defaultDecimals;
  if (decimalsColumn > 0 && static_cast<size_t>(decimalsColumn) <= length &&
      std::isdigit(static_cast<unsigned char>(record[decimalsColumn - 1])))
    decimals = record[decimalsColumn - 1] - '0';
  if (firstColumn < 1 || static_cast<size_t>(firstColumn) > length) return;
  const std::string_view text(record + firstColumn - 1,
                              std::min<size_t>(static_cast<size_t>(width), length - firstColumn + 1));
  float x = 0.0f;
  // Nothing readable: the value stays as it was (missing in a fresh row).
  if (!platform::scanFloat(text, x)) return;
  // Tested before scaling, so -9 means missing whatever number of decimals is implied.
  if (x == -9.0f) {
    *value = bromlet::xmiss;
    return;
  }
  for (int i = 0; i < decimals; ++i) x *= 0.1f;
  *value = x;
  ++*counter;
}

// A station ends only when the next record of type 1 or 2 is seen, so that record is already
// consumed. It waits in s.lineBuffer and serves as the master of the next call; the buffer must
// survive between calls.
int readSd2Station(std::FILE* in, CollectionImport& run, RStation& st) {
  ImportState& s = run.state;
  const float miss = bromlet::xmiss;
  std::array<std::array<float, kSd2Slots>, kSd2Rows> table;
  // Fields that cannot be read are left untouched later, so each cell has to start as missing.
  for (auto& row : table) row.fill(miss);
  std::array<int, kSd2Slots> slotCount{};
  st.clear();
  st.header = StationHeader{};
  int64_t bytes = 0;
  std::string line;
  bool terminated = false;
  // Every record goes through here, which keeps the byte count and the run's line number in step
  // with the file.
  auto nextRecord = [&]() {
    if (!nodc::readLine(in, line, terminated)) return false;
    bytes += static_cast<int64_t>(line.size()) + (terminated ? 1 : 0);
    ++s.lineNumber;
    return true;
  };

  // Only the first station has no master waiting from the call before.
  if (s.stationsRead == 0) {
    if (!nextRecord()) return kReaderEnd;
    s.lineBuffer = line;
    if (sd2Record(line)[kSd2RecordWidth - 1] != '1') return kReaderBadHeaderLine;
  }
  const std::string master = sd2Record(s.lineBuffer);
  StationHeader& h = st.header;
  readMasterRecord(master, h);

  // After the last station no further record follows, so this read is what reports the end of the
  // file.
  if (!nextRecord()) return kReaderEnd;
  s.lineBuffer = line;
  const std::string second = sd2Record(line);
  if (second[kSd2RecordWidth - 1] != '2') return kReaderBadHeaderLine;
  std::string label = nodc::trimSpaces(columns(second, 18, 9));
  if (label.empty()) label.push_back('0');
  setHeaderText(h.station, sizeof h.station, label.c_str());
  setHeaderText(h.type, sizeof h.type, "B");
  h.deepestDepth = miss;

  // Level records up to the next master (or second) record.
  int rows = 0;
  int type = 3;  // an unreadable type counts as the type of the record before
  bool endedByRecord = false;
  while (nextRecord()) {
    const std::string r = sd2Record(line);
    int t = 0;
    if (platform::scanInt(std::string_view(r).substr(kSd2RecordWidth - 1), t, 1)) type = t;
    if (type < 3) {
      s.lineBuffer = line;
      endedByRecord = true;
      break;
    }
    // The type is carried over, so records with an unreadable type after such a record are skipped
    // too.
    if (type > 3) continue;
    auto& row = table[static_cast<size_t>(rows)];
    for (int k = 0; k < kSd2Slots; ++k) {
      const Sd2Field& f = kSd2LevelFields[k];
      readFixedField(r.c_str(), f.column, f.width, f.decimalsColumn, f.decimals, &row[k], &slotCount[k]);
    }
    if (row[0] != miss && (h.deepestDepth == miss || row[0] > h.deepestDepth)) h.deepestDepth = row[0];
    // The index stops at 199, so row 199 is overwritten by each further level and never counted: a
    // station keeps at most 199 levels.
    if (rows < kSd2Rows - 1) ++rows;
  }
  // Header records at the very end without any level make no station; the same records followed by
  // another station do.
  if (!endedByRecord && rows == 0) return 0;

  // One block per associated collection variable 1..8, the levels in order.
  slotCount[0] = rows;
  const int nsrc = std::min(s.sourceVariableCount, kSd2Slots);
  const int nvar = std::clamp(run.variables().storedVarCount, 0, kMaxVariables);
  int32_t at = 0;
  for (int v = 1; v <= std::min(nvar, kSd2Slots); ++v) {
    const int src = assocSource(s.sourceVariables[v]);
    if (src < 1 || src > nsrc || slotCount[src - 1] <= 0) continue;
    int present = 0;
    for (int i = 0; i < rows; ++i) {
      // Missing values keep their place, so entry i is the same level in each block.
      st.values[at + i] = table[i][src - 1];
      if (table[i][src - 1] != miss) ++present;
    }
    st.start[v] = at;
    st.count[v] = static_cast<int16_t>(v == 1 ? rows : present);
    at += rows;
  }
  h.valueCount = at;
  ImportConversions conversions = s.conversions(nvar);
  st.applyImportConversions(&run.variables(), conversions);
  // No quality digit is read from these records, so the flags are set to unknown, after the
  // conversions.
  std::fill(st.flags.begin(), st.flags.begin() + h.valueCount, uint8_t{kFlagUnknown});
  s.bytesRead += bytes;
  ++s.stationsRead;
  // At least 1, because 0 would tell the caller that the file has ended.
  return static_cast<int>(std::clamp<int64_t>(bytes, 1, INT32_MAX));
}

}  // namespace qel
