/*
 * Holds what the bottle and CTD readers share: splitting a line into fields, reading numbers,
 * times and labels from them, reporting faults of a file, and collecting rows into a station.
 * splitFields yields views into the caller's line, so they are valid only while that line is
 * unchanged. addSourceVariable records which column holds a variable and which its flags;
 * LevelGrid::read uses that record to fill cells level by level, and fillStation finally lays them
 * out variable by variable.
 */
#include "qelmp/io/import/whp_fields.h"

#include <bit>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "bromlet/constants.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/number_scan.h"
#include "platform/prompter.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"

namespace qel::whp {

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  splitFields(line, fields);
  return fields;
}

// Gives one field more than there are commas: "a,,b" gives three, the middle one empty, and an
// empty line gives one empty field. The vector is cleared but keeps its storage for the next row.
void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  const char* from = line.data();
  const char* const end = from + line.size();
  const char* p = from;
  // Fields are a few characters long: rather than a library search per
  // field, eight characters at a time are tested for commas at once.
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kCommas = 0x2c2c2c2c2c2c2c2cull, kLow7 = 0x7f7f7f7f7f7f7f7full;
    for (; end - p >= 8; p += 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      const uint64_t x = word ^ kCommas;  // a zero byte where a comma is
      // Marks the top bit of each zero byte in x: adding 0x7f to the low seven bits sets the top
      // bit unless they are all 0. The sum is at most 0xfe, so no carry reaches the next byte and
      // no false comma appears.
      uint64_t commas = ~(((x & kLow7) + kLow7) | x) & ~kLow7;
      for (; commas != 0; commas &= commas - 1) {
        // In little-endian order the lowest mark is the first comma: one in byte 2 sets bit 23,
        // and 23 >> 3 is 2.
        const char* comma = p + (std::countr_zero(commas) >> 3);
        fields.emplace_back(from, static_cast<size_t>(comma - from));
        from = comma + 1;
      }
    }
  }
  // Takes the up to 7 characters left over, or the whole line on a big-endian machine. from may
  // lie well before p, as a field can span several words.
  for (; p != end; ++p) {
    if (*p != ',') continue;
    fields.emplace_back(from, static_cast<size_t>(p - from));
    from = p + 1;
  }
  fields.emplace_back(from, static_cast<size_t>(end - from));
}

void reportIncompleteRow(CollectionImport& run, const std::string& file, long line, int fields, int columns) {
  run.logProblem(platform::cformat(" !ERROR: %s line %ld holds %d of its %d fields; the row is left out.", file.c_str(),
                                   line, fields, columns));
}

void reportEarlyEnd(CollectionImport& run, const std::string& file) {
  run.logProblem(" !ERROR: " + file + " ended before its END_DATA line: the file was cut short.");
  run.state.summaryNote = std::filesystem::path(file).filename().string() +
                          " ended early, without its END_DATA line:\nonly its complete rows were imported.";
}

void reportEmptyFile(CollectionImport& run) {
  run.logProblem(" !ERROR: the file is empty.");
  platform::showMessage(platform::MessageIcon::Warning, "Opening WHP exchange data file ...",
                        "The file is empty: there is nothing to import.");
}

std::string trimField(std::string_view field) {
  std::string buffer(field);
  return bromlet::Tstrip(buffer.data());
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, which a plain char above 127 may be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool readFloat(std::string_view field, float& value) { return platform::scanFloat(field, value); }

bool readInt(std::string_view field, int& value) { return platform::scanInt(field, value); }

// Splits a number of up to four digits: 1345 gives 13 and 45, 930 gives 9 and 30. On failure hour
// and minute stay as they were.
bool readTime(std::string_view field, int& hour, int& minute) {
  int hhmm = 0;
  if (!platform::NumberScanner(field).readInt(hhmm, 4)) return false;
  hour = hhmm / 100;
  minute = hhmm % 100;
  return true;
}

}  // namespace qel::whp

namespace qel::whp {

std::string columnLabel(const std::vector<std::string_view>& names, const std::vector<std::string_view>& units, int i) {
  return trimField(names[i]) + " [" + trimField(i < static_cast<int>(units.size()) ? units[i] : std::string_view()) +
         "]";
}

bool addSourceVariable(ImportState& s, const std::vector<std::string_view>& names,
                       const std::vector<std::string_view>& units, int i, const std::string& label) {
  // Slot 0 is never filled, since records are numbered from 1; that leaves one slot fewer than the
  // array has.
  if (s.sourceVariableCount >= kVariableSlots - 1) return false;
  const int n = static_cast<int>(names.size());
  AssociationRecord& r = s.sourceVariables[++s.sourceVariableCount];
  r = AssociationRecord{};
  setVariableLabel(r, label.empty() ? columnLabel(names, units, i) : label, 8, 2);
  assocDataColumn(r) = i;
  assocFlagColumn(r) = i + 1 < n && lowerCase(names[i + 1]).find("_flag_") != std::string::npos ? i + 1 : -1;
  return true;
}

void LevelGrid::addLevel() {
  ++levels_;
  values_.resize(values_.size() + variables_, bromlet::xmiss);
  flags_.resize(values_.size(), uint8_t{kFlagUnknown});
}

// Returns whether the cell held a number. A missing value counts as one, so its variable still
// gets a block in the station, but its flag stays unknown.
bool LevelGrid::read(const std::vector<std::string_view>& row, AssociationRecord& source, int v,
                     uint8_t (*flagOf)(int)) {
  const int column = assocDataColumn(source);
  float x = 0.0f;
  if (column < 0 || column >= static_cast<int>(row.size()) || !readFloat(row[column], x)) return false;
  if (x == -999.0f) x = bromlet::xmiss;
  value(v) = x;
  ++provisional_[v];
  const int flagColumn = assocFlagColumn(source);
  int code = 0;
  if (x != bromlet::xmiss && flagColumn >= 0 && flagColumn < static_cast<int>(row.size()) &&
      readInt(row[flagColumn], code))
    flag(v) = flagOf(code);
  return true;
}

int LevelGrid::firstOverflow(int capacity) const {
  int64_t total = 0;
  for (int v = 1; v <= variables_; ++v) {
    if (provisional_[v] == 0) continue;
    // Reaching the capacity already counts as overflow: with 500 levels and room for 1000, the
    // second variable is reported.
    if (total + levels_ >= capacity) return v;
    total += levels_;
  }
  return 0;
}

// Turns the grid from level order into one block per variable; the station must have room, which
// the readers check before each level. With 3 levels and only variables 1 and 3 read, the blocks
// start at 0 and 3 and valueCount is 6.
void LevelGrid::fillStation(RStation& st) const {
  st.count[1] = static_cast<int16_t>(levels_);
  int at = 0;
  for (int v = 1; v <= variables_; ++v) {
    if (provisional_[v] == 0) continue;
    st.start[v] = at;
    int present = 0;
    for (int l = 0; l < levels_; ++l) {
      const size_t c = static_cast<size_t>(l) * variables_ + (v - 1);
      st.values[at + l] = values_[c];
      st.flags[at + l] = flags_[c];
      if (values_[c] != bromlet::xmiss) ++present;
    }
    // Variable 1 counts every level, even where its value is missing; the others count only the
    // values present.
    st.count[v] = static_cast<int16_t>(v == 1 ? levels_ : present);
    at += levels_;
  }
  st.header.valueCount = at;
}

}  // namespace qel::whp
