// The variable file (.var): the collection's name, type, station count and
// stored variables with their print formats.
#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <string_view>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "platform/textfile.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_change.h"
#include "qelmp/collection/replace_file.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"

namespace qel {

namespace {

// The four header values start at this column: "Collection: " and the right-aligned "      Type: "
// in varFileText are both 12 characters long, so a changed prefix there must keep that width.
constexpr size_t kValueColumn = 12;
constexpr std::string_view kOldFirstLine = "Collection:";
constexpr char kRestoreVarFile[] =
    "\n\nThe collection is damaged: restore its variable file from a copy of the collection.";
// Width of the label field in a variable line, matching the %-60s in varFileText; the
// width.decimals pair begins right behind it.
constexpr size_t kLabelColumns = 60;

std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

std::string valueText(const std::string& line) { return line.size() > kValueColumn ? line.substr(kValueColumn) : ""; }

// ok tells a real 0 from text without a leading number, since value is 0 in both cases.
int leadingInt(const std::string& text, bool& ok) {
  int value = 0;
  ok = platform::csscanf(text.c_str(), "%d", &value) == 1;
  return value;
}

void refuse(const std::string& caption, const std::string& text) {
  platform::showMessage(platform::MessageIcon::Warning, caption, text);
}

}  // namespace

int RCollection::readVarFile(const std::string& path, const std::string& caption) {
  paths.setBasePath(path);
  return parseVarFile(path + ".var", caption);
}

// Returns 0 after reading, 1 when the file does not exist and -1 when it is refused. Everything is
// parsed into locals and assigned after the last check, so a refused file leaves the collection's
// type, counts and variables as they were.
int RCollection::parseVarFile(const std::string& file, const std::string& caption) {
  platform::LineReader reader(file);
  if (!reader.good() && reader.error() != ENOENT) {
    refuse(caption, "Collection variable file\n\n" + file + "\n\ncould not be opened: " +
                        platform::fileErrorText(reader.error()) + ".");
    return -1;
  }
  // An absent file is an answer of its own: an empty caption lets a caller probe for it silently,
  // whereas the refusals with -1 call refuse regardless.
  if (!reader.good()) {
    if (!caption.empty()) refuse(caption, "Collection " + file + " does not exist!");
    return 1;
  }
  std::string line;
  if (!reader.next(line)) {
    refuse(caption, "Collection variable file\n\n" + file + "\n\nis empty." + kRestoreVarFile);
    return -1;
  }
  if (line.compare(0, 3, "QEL") != 0) {
    // The older layout begins with the collection's name; anything else is
    // no variable file of a collection.
    if (line.compare(0, kOldFirstLine.size(), kOldFirstLine) == 0)
      refuse(caption, "Collection is of pre-QEL4.0 Format!");
    else
      refuse(caption, "File\n\n" + file + "\n\nis not the variable file of a collection: it does not begin with "
                      "\"QEL4.0\".\n\nOpen the collection's .var file; if this is it, it is damaged: restore it "
                      "from a copy of the collection.");
    return -1;
  }
  // Name, type, station count, variable count and the blank line before the variables; the fifth
  // is read just to step over it.
  std::string lines[5];
  for (std::string& l : lines) {
    if (!reader.next(l)) {
      refuse(caption, "Collection variable file " + file + " is incomplete!" + kRestoreVarFile);
      return -1;
    }
  }
  bool stationsRead = false;
  bool variablesRead = false;
  const int stations = leadingInt(valueText(lines[2]), stationsRead);
  const int variables = leadingInt(valueText(lines[3]), variablesRead);
  if (!stationsRead || !variablesRead || stations < 0 || variables < 0 || variables > kMaxVariables) {
    refuse(caption, platform::cformat("Collection variable file %s states %d stations and %d variables;\n"
                                      "a collection holds at most %d variables.",
                                      file.c_str(), stations, variables, kMaxVariables));
    return -1;
  }
  // One slot more than the maximum, because variables are numbered from 1 and slot 0 stays unused.
  std::array<VariableDef, kMaxVariables + 1> read{};
  for (int v = 1; v <= variables; ++v) {
    if (!reader.next(line)) {
      refuse(caption, "Collection variable file " + file + " is incomplete!" + kRestoreVarFile);
      return -1;
    }
    int width = 0;
    int decimals = 0;
    // A line without a format part leaves both at 0, which the limits below turn into width 3,
    // decimals 0. Decimals are limited first since the width's range depends on them: "4.3" gives
    // decimals 3 and a range of 6 to 18, so the width becomes 6.
    if (line.size() > kLabelColumns) platform::csscanf(line.c_str() + kLabelColumns, "%d.%d)", &width, &decimals);
    decimals = std::clamp(decimals, 0, 4);
    width = std::clamp(width, decimals + 3, decimals + 15);
    VariableDef& def = read[v];
    setVariableLabel(def, trimmed(line.substr(0, kLabelColumns)), width, decimals);
    def.position = v;
    def.kind = -1;
  }
  // The name makes the paths of the station files beside the variable
  // file: a name with a directory part would lead them elsewhere.
  const std::string storedName = trimmed(valueText(lines[0]));
  if (storedName.find('/') != std::string::npos) {
    refuse(caption, platform::cformat("Collection variable file %s names the collection \"%s\";\n"
                                      "a collection name cannot hold a '/'.",
                                      file.c_str(), storedName.c_str()));
    return -1;
  }
  paths.name = storedName;
  type = trimmed(valueText(lines[1]));
  stationCount = stations;
  variables_.storedVarCount = variables;
  variables_.varCount = variables;
  // The base path follows the name inside the file, not the file's own name: copy.var naming the
  // collection Atlantic leads to Atlantic in paths.directory.
  paths.basePath = paths.directory + paths.name;
  // The copies bring the identities drawn for read, so the loaded variables count as new ones even
  // under numbers used before.
  for (int v = 1; v <= variables; ++v) variables_.vars[v] = read[v];
  fileFormat.hobRecordSize = kStationHeaderSize + 2 * variables_.storedVarCount;
  return 0;
}

// Must stay in step with parseVarFile: six lines, then one per stored variable. A label has at
// most 60 characters, so padding alone places the format at column 60, such as " 8.3" for width 8
// and three decimals.
std::string RCollection::varFileText(int stations) const {
  std::string text = "QEL4.0\n";
  text += "Collection: " + paths.name + "\n";
  text += "      Type: " + type + "\n";
  text += platform::cformat("     Nstat: %d\n", stations);
  text += platform::cformat(" Variables: %d\n\n", variables_.storedVarCount);
  for (int v = 1; v <= variables_.storedVarCount; ++v)
    text += platform::cformat("%-60s%2i.%1i\n", variables_.vars[v].label, variables_.vars[v].width,
                              variables_.vars[v].decimals);
  return text;
}

// Returns 0 on success and 1 when the collection is not writable or the replacement failed.
int RCollection::writeVarFile(const std::string& path, bool durable) {
  if (writable != 1) return 1;
  // The count of an open change reaches the file only with its commit.
  const int stations = change_ ? change_->stations.committedCount() : stationCount;
  return replaceFile(path + ".var", varFileText(stations), durable) ? 0 : 1;
}

}  // namespace qel
