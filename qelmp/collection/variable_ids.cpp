/*
 * Remembers which variable answers a role, in a key=value file beside the collection, and asks the
 * installed dialogs when that file has no answer. identifyVariable looks in the file through
 * readIdFileKey, falls back to gQuestions and stores the choice with writeIdFileKey;
 * resetVariableIds puts the entries already there to the dialogs again. Reading, rewriting and
 * resetting all split lines with lineKey, so they agree on what a key is. Two separate helpers
 * match time units against conversion names and cut a variable set back to its stored variables.
 */
#include "qelmp/collection/variable_ids.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/regular_file.h"
#include "platform/textfile.h"
#include "qelmp/collection/collection_paths.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"

namespace qel {

namespace {

VariableQuestions* gQuestions = nullptr;

constexpr int kMaxIdEntries = 50;
constexpr char kDepthKey[] = "Depth [m]";

// The key of a key=value line; false for a line without '='.
bool lineKey(const std::string& line, std::string_view& key, std::string_view& value) {
  // Both views point into line, so they are valid while that string is unchanged. The value ends
  // at a second '=': "Depth [m]=3=x" gives key "Depth [m]" and value "3".
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = std::string_view(line).substr(0, eq);
  const size_t end = line.find('=', eq + 1);
  value = std::string_view(line).substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
  return true;
}

bool readInt(std::string_view text, int& value) {
  // csscanf needs a terminated string, which a view into the middle of a line does not provide.
  const std::string copy(text);
  return platform::csscanf(copy.c_str(), "%d", &value) == 1;
}

// Whether the identification file answers questions of this kind and key.
bool fileTakesPart(int kind, std::string_view key) {
  switch (kind) {
    case 9:
    case 48:
    case 49: return false;
    case 10:
    case 11:
    case 50: return key == kDepthKey;
    default: return true;
  }
}

std::string lowered(std::string_view text) {
  std::string s(text);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string withoutLineEnd(std::string_view text) {
  std::string s(text);
  if (const size_t end = s.find_first_of("\r\n"); end != std::string::npos) s.erase(end);
  return s;
}

}  // namespace

void setVariableQuestions(VariableQuestions* questions) { gQuestions = questions; }

VariableQuestions* variableQuestions() { return gQuestions; }

std::string idFilePath(const CollectionPaths& paths) { return paths.basePath + ".idv"; }

// The first matching line decides, even when its value is no number. A stored 0 looks the same as
// a missing key, so identifyVariable asks again.
int readIdFileKey(const std::string& path, std::string_view key) {
  platform::LineReader reader(path);
  if (!reader.good()) return 0;
  std::string line;
  while (reader.next(line)) {
    std::string_view k, v;
    if (!lineKey(line, k, v) || k != key) continue;
    int value = 0;
    return readInt(v, value) ? value : 0;
  }
  return 0;
}

int writeIdFileKey(const CollectionPaths& paths, const std::string& path, std::string_view key, int value) {
  std::vector<std::string> lines;
  std::error_code ec;
  {
    // The enclosing block ends the reader's life before the file is replaced further down.
    platform::LineReader reader(path);
    // A file that exists but cannot be read is never replaced by a new one.
    if (!reader.good() && std::filesystem::exists(path, ec)) return kIdFileNotWritten;
    for (std::string line; reader.good() && reader.next(line);) lines.push_back(line);
  }
  const std::string temporary = paths.basePath + ".id";
  std::FILE* out = platform::openRegularStream(temporary, "wb");
  if (!out) return kIdFileNotWritten;
  const std::string replacement = std::string(key) + "=" + std::to_string(value);
  bool found = false;
  for (const std::string& line : lines) {
    std::string_view k, v;
    const bool isKey = lineKey(line, k, v) && k == key;
    found = found || isKey;
    std::fputs((isKey ? replacement : line).c_str(), out);
    std::fputc('\n', out);
  }
  if (!found) {
    std::fputs(replacement.c_str(), out);
    std::fputc('\n', out);
  }
  // The error flag is read before fclose, which ends the stream; fclose itself can still fail
  // while flushing. The old file stays untouched until both checks have passed.
  const bool written = !std::ferror(out);
  if (std::fclose(out) != 0 || !written) {
    std::filesystem::remove(temporary, ec);
    return kIdFileNotWritten;
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return kIdFileNotWritten;
  }
  return found ? kIdKeyReplaced : kIdKeyAppended;
}

int identifyVariable(RCollection& collection, int kind, std::string_view caption, std::string_view role,
                     std::string_view key, int& variable) {
  variable = 0;
  const bool remembered = fileTakesPart(kind, key);
  const std::string path = idFilePath(collection.paths);
  if (remembered) {
    if (const int stored = readIdFileKey(path, key); stored != 0) {
      variable = stored;
      return 1;
    }
  }
  if (!gQuestions) return 0;
  const std::string dialogCaption =
      caption.empty() ? std::string()
                      : platform::cformat("%s - Identify %s", std::string(caption).c_str(), std::string(role).c_str());
  int chosen = -1;
  if (!gQuestions->identify(collection, dialogCaption, std::string(key), chosen)) return 0;
  if (chosen < 1 || chosen > collection.variables().varCount) return 0;
  variable = chosen;
  // A derived variable is returned but not stored: with 8 stored variables out of 10, choice 9
  // serves this call alone. A failed write does not void the answer.
  if (remembered && chosen <= collection.variables().storedVarCount) writeIdFileKey(collection.paths, path, key, chosen);
  return 1;
}

// The entries are gathered before the first question, because writeIdFileKey replaces the file
// during the second loop. Lines whose value is no number are passed over, and gathering stops at
// 50 entries.
int resetVariableIds(RCollection& collection) {
  const std::string path = idFilePath(collection.paths);
  std::vector<std::pair<std::string, int>> entries;
  for (const std::string& line : platform::readTextLines(path)) {
    std::string_view k, v;
    int value = 0;
    if (lineKey(line, k, v) && readInt(v, value)) entries.emplace_back(std::string(k), value);
    if (entries.size() == kMaxIdEntries) break;
  }
  int answered = 0;
  for (auto& [key, number] : entries) {
    if (!gQuestions) break;
    const std::string caption = "Resetting Variable IDs ... - Identify " + key;
    // The dialog starts from the remembered number; cancelling keeps that entry's line and goes on
    // to the next key.
    if (!gQuestions->chooseVariable(collection, caption, key, number)) continue;
    writeIdFileKey(collection.paths, path, key, number);
    ++answered;
  }
  return answered;
}

// The label is lower-cased but the names are not, so they must be in lower case to match. For
// "Time [Days since 1950-01-01]" the unit is "day", and of the names "hours since" and "days
// since" the second matches, giving 1.
int parseTimeUnits(std::string_view label, const std::string_view* names, int count) {
  const std::string text = lowered(label);
  static constexpr std::string_view kUnits[] = {"day", "hour", "minute", "second"};
  const auto unit = std::find_if(std::begin(kUnits), std::end(kUnits),
                                 [&](std::string_view u) { return text.find(u) != std::string::npos; });
  if (unit == std::end(kUnits) || text.find("since") == std::string::npos || !names) return -1;
  for (int k = 0; k < count; ++k)
    if (names[k].find(*unit) != std::string_view::npos && names[k].find("since") != std::string_view::npos) return k;
  return -1;
}

int resetForForeignConfig(RCollection& collection, std::string_view storedName, int storedVarCount) {
  if (lowered(withoutLineEnd(collection.paths.name)) == lowered(withoutLineEnd(storedName)) &&
      storedVarCount == collection.variables().storedVarCount)
    return 0;
  // The empty braces build the VariableSetKey, which this function may do as a friend of that
  // class.
  VariableSet& set = collection.variablesToWrite({});
  // The derived records stay in their slots; lowering the count is what drops them.
  set.varCount = set.storedVarCount;
  set.macroVarCount = 0;
  for (int v = 1; v <= std::min(set.storedVarCount, kMaxVariables); ++v) {
    VariableDef& def = set.vars[static_cast<size_t>(v)];
    def.position = v;
    def.rangeMin = 1.0e10f;
    def.rangeMax = -1.0e10f;
  }
  collection.initIsoSurfaceVariables();
  return 1;
}

}  // namespace qel
