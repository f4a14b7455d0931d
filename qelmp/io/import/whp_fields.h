#pragma once
// Splitting and reading the comma-separated fields of WHP exchange lines.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel::whp {

// Every field between commas (empty ones included).
std::vector<std::string_view> splitFields(std::string_view line);
// The same into fields, whose storage is kept from row to row.
void splitFields(std::string_view line, std::vector<std::string_view>& fields);
// Field without surrounding blanks and, in a number, without trailing zeros
// after its decimal point (the trimming of labels).
std::string trimField(std::string_view field);
std::string lowerCase(std::string_view text);
// The field read as "%f" / "%d"; false when it does not start with a number.
bool readFloat(std::string_view field, float& value);
bool readInt(std::string_view field, int& value);
// A TIME field, the hours and minutes of hhmm: the files leave out leading
// zeros ("19" is 00:19, "704" is 07:04). false when it holds no number.
bool readTime(std::string_view field, int& hour, int& minute);

}  // namespace qel::whp

#include "qelmp/io/import/import_state.h"

namespace qel {
class CollectionImport;
class RStation;
}  // namespace qel

namespace qel::whp {

// Adds source variable (count + 1) for column i of the names: label
// "name [unit]" (then label, when not empty), its data column and the flag
// column beside it. false when the records are full.
bool addSourceVariable(ImportState& state, const std::vector<std::string_view>& names,
                       const std::vector<std::string_view>& units, int i, const std::string& label = {});

// The label "name [unit]" of column i.
std::string columnLabel(const std::vector<std::string_view>& names, const std::vector<std::string_view>& units, int i);

// A data line with fewer fields than the column names: the row the file
// was cut short in. Told in the problem log; the row is left out.
void reportIncompleteRow(CollectionImport& run, const std::string& file, long line, int fields, int columns);
// A file that ends without its END_DATA line was cut short: its complete
// rows are kept, and the problem log and the import summary say so.
void reportEarlyEnd(CollectionImport& run, const std::string& file);
// An input file without a single line: the user is told.
void reportEmptyFile(CollectionImport& run);

// Samples gathered level by level for collection variables 1..variables.
class LevelGrid {
 public:
  explicit LevelGrid(int variables) : variables_(variables), provisional_(static_cast<size_t>(variables) + 1, 0) {}
  int levels() const { return levels_; }
  // Starts the next level with every cell missing and flag 1.
  void addLevel();
  float& value(int v) { return values_[cell(v)]; }
  uint8_t& flag(int v) { return flags_[cell(v)]; }
  // Reads the source's field of the row into the cell of variable v of the
  // last level (-999 is missing), with the flag its code maps to when the
  // value is present; false when the field is absent or no number.
  bool read(const std::vector<std::string_view>& row, AssociationRecord& source, int v, uint8_t (*flagOf)(int));
  // Puts x into the cell of variable v of the last level and counts it.
  void store(int v, float x) {
    value(v) = x;
    ++provisional_[v];
  }
  // The first variable whose block would not fit below capacity values
  // (0: all fit); dropFrom(v) leaves v and every later variable out.
  int firstOverflow(int capacity) const;
  void dropFrom(int v) { std::fill(provisional_.begin() + std::clamp(v, 0, variables_ + 1), provisional_.end(), 0); }
  // Puts every variable that was read into the station, one block per
  // variable (counts: the levels for variable 1, the present values for the
  // others), and sets the station's value count.
  void fillStation(RStation& station) const;

 private:
  size_t cell(int v) const { return static_cast<size_t>(levels_ - 1) * variables_ + (v - 1); }
  int variables_;
  int levels_ = 0;
  std::vector<float> values_;
  std::vector<uint8_t> flags_;
  std::vector<int> provisional_;
};

}  // namespace qel::whp
