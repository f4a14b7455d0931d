/*
 * Reads a macro text file from top to bottom in one pass: first line, ruler, label and format
 * line, numbered inputs, then the formula. The definition passed in is filled along the way, so
 * after a failure it may be half written. The formula slot and the print format are written only
 * after the last check that can fail, and the slot count is raised at the very end.
 */
#include "qelmp/collection/macro_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/derived_data.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/common/run_status.h"

namespace qel {

namespace {

constexpr char kMagic[] = "QEL4.0";
constexpr char kRuler[] = ">|--->";
constexpr size_t kLabelColumn = 5;    // 0-based: columns 6..65
constexpr size_t kLabelWidth = 60;
constexpr size_t kFormatColumn = 65;  // column 66
constexpr size_t kInputLabelColumn = 5;
constexpr int kMacroPurpose = 12;
// One less than the buffer, so that a terminating zero remains after the longest text.
constexpr size_t kMacroTextLimit = kMacroTextSize - 1;

// Strips blanks and tabs only; a carriage return stays, which is why the formula loop erases it
// first.
std::string trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The length test is needed because substr throws when the column lies beyond the end of the line.
std::string columnsFrom(const std::string& line, size_t column, size_t width = std::string::npos) {
  return column < line.size() ? line.substr(column, width) : std::string();
}

// Cuts the text to size - 1 bytes and zeroes the rest, so the field is terminated and holds no old
// bytes. The size must be at least 1.
void copyField(char* field, size_t size, const std::string& text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, size - n);
}

}  // namespace

int loadMacroFile(RCollection& collection, const std::string& path, VariableDef& def, int choice) {
  const std::string caption = platform::cformat("Loading Macro %s ...", path.c_str());
  collection.host().runStatus().setStatusText(caption);
  copyField(def.source, sizeof def.source, path);
  platform::LineReader reader(path);
  if (!reader.good()) return 1;
  std::string line;
  if (!reader.next(line) || line.compare(0, std::strlen(kMagic), kMagic) != 0) {
    platform::showMessage(platform::MessageIcon::Warning, caption, "Not a valid QEL macro!");
    return 1;
  }
  bool ruler = false;
  while (!ruler && reader.next(line)) ruler = line.find(kRuler) != std::string::npos;
  if (!ruler || !reader.next(line)) return 1;

  int width = 0, decimals = 0;
  const std::string format = columnsFrom(line, kFormatColumn);
  // Both numbers are required: "8.2" gives width 8 and 2 decimals, while "8" alone converts one
  // number and fails.
  if (platform::csscanf(format.c_str(), "%d.%d", &width, &decimals) != 2) return 1;
  // Slots fill from 0, so the present count is also the index of the next free one.
  const int slot = collection.variables().macroVarCount;
  if (choice < 0 || choice >= kDerivedVarChoiceCount || slot < 0 || slot >= kMacroSlots) return 1;
  copyField(def.label, sizeof def.label, trimmed(columnsFrom(line, kLabelColumn, kLabelWidth)));

  // Input lines "#n   label"; the highest number is the input count, so a
  // formula's #n always lies within it.
  int inputCount = 0;
  // Cleared first because the input numbers may leave gaps: #1 and #3 alone give a count of 3 with
  // deps[1] still 0.
  std::fill(std::begin(def.deps), std::end(def.deps), 0);
  bool more = reader.next(line);
  for (; more && !line.empty() && line[0] == '#'; more = reader.next(line)) {
    int n = 0;
    // Two characters hold the number: "#3   Salinity" yields "3 ", so n is 3, the label starts at
    // column 5 and the variable goes to deps[2].
    const std::string number = line.substr(1, 2);
    if (platform::csscanf(number.c_str(), "%d", &n) != 1 || n < 1 || n > kVariableDeps) return 1;
    VariableDef input;
    copyField(input.label, sizeof input.label, trimmed(columnsFrom(line, kInputLabelColumn)));
    labelToVarName(input);
    int variable = 0;
    if (!identifyVariable(collection, kMacroPurpose, "Loading Macro", input.plainLabel, input.plainLabel, variable))
      return 1;
    def.deps[n - 1] = variable;
    inputCount = std::max(inputCount, n);
  }
  if (!more) return 1;  // the line after the inputs (empty in the editor's files) is skipped

  DerivedVarChoices[static_cast<size_t>(choice)].width = width;
  DerivedVarChoices[static_cast<size_t>(choice)].decimals = decimals;
  def.depCount = inputCount;
  auto& text = collection.variablesToWrite({}).derived.macroTexts[static_cast<size_t>(slot)];
  text.fill('\0');
  size_t length = 0;
  while (reader.next(line)) {
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    const std::string token = trimmed(line);
    // Lines that would bring the text to its limit are left out.
    if (token.empty() || length + token.size() + 1 >= kMacroTextLimit) continue;
    std::memcpy(text.data() + length, token.data(), token.size());
    length += token.size();
    // The blank separates the tokens of joined lines: "#1" and "#2 +" become "#1 #2 + ".
    text[length++] = ' ';
  }
  collection.variablesToWrite({}).macroVarCount = slot + 1;
  def.param = slot;
  return 0;
}

}  // namespace qel
