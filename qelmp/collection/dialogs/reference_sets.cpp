/*
 * Finds exported gridding sets in a folder and binds one of them to a difference variable. The
 * set-up loads field and layout first, then asks for the variables behind the value, x and y
 * titles, and only at the end installs the field and its projection in the collection's variable
 * set. A failure or cancel returns 1 before a slot is filled or the count raised, though the
 * caller's definition may already be partly written by then.
 */
#include "qelmp/collection/dialogs/reference_sets.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include "bromlet/oa_files.h"
#include "bromlet/objective_analysis.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "platform/textfile.h"
#include "qelmp/collection/blank_trim.h"
#include "qelmp/collection/derived_data.h"
#include "qelmp/collection/oa_reference_field.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/reference_field.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/selectavar.h"

namespace qel {
namespace {

constexpr int kDifferenceKind = 18;

// The variable of one role: an iso-surface variable picked in the SURFACE
// view mode, else the identification question (answered from the
// identification file when it can). 0 when cancelled.
int identifyRole(RCollection& c, const std::string& title, bool compared, int& variable) {
  std::string label = trimBlanks(title);
  // For the compared value the title is cut after its first ']', so "Temp [C] mean" becomes "Temp
  // [C]"; axis titles are kept whole.
  if (compared) {
    if (const size_t end = label.find(']'); end != std::string::npos) label.erase(end + 1);
  }
  // A scratch definition, used only to get the plain form of the label for the question.
  VariableDef named;
  setVariableLabel(named, label, 8, 2);
  const std::string plain = named.plainLabel;
  DlgParamBlock.setCaption("Setting up Difference Variable - Identify " + plain);
  DlgParamBlock.setText(plain);
  // Starts at -1 so that an index the dialog leaves alone fails the range check below.
  DlgParamBlock.index = -1;
  DlgParamBlock.mode = 1;
  if (c.host().runStatus().viewMode() != kViewSurface)
    return identifyVariable(c, kDifferenceKind, "", plain, plain, variable);
  DlgParamBlock.ptr1 = &c;
  selectavarDlg dialog;
  platform::prompter().runDialog(dialog);
  const int picked = DlgParamBlock.index;
  if (DlgParamBlock.result != 1 || picked < 0 || picked >= c.variables().isoVarCount) return 0;
  // The compared role takes the variable behind the chosen iso-surface entry, while the axis roles
  // take the position in the list itself.
  variable = compared ? c.variables().isoVars[static_cast<size_t>(picked)].variable : picked;
  return 1;
}

// Type and parameter of a set's "map.prj"; type 0 and 0 when the file is
// missing or does not hold both.
DerivedVariableData::ReferenceProjection readReferenceProjection(const std::string& path) {
  DerivedVariableData::ReferenceProjection projection;
  platform::LineReader in(path);
  std::string line;
  int type = 0;
  float parameter = 0.0f;
  // Both numbers must come from the first line; a line holding just "3" gives one conversion and
  // leaves the projection at its defaults.
  if (in.next(line) && platform::csscanf(line.c_str(), "%d %f", &type, &parameter) == 2) {
    projection.type = type;
    projection.parameter = parameter;
  }
  return projection;
}

}  // namespace

// A file with nothing but white space also gives an empty id, and setupDifferenceVariable then
// fails.
std::string readExportId(const std::string& path) {
  std::string text;
  platform::readRegularFile(path, text);
  std::istringstream in(text);
  std::string word;
  if (!(in >> word)) return {};
  return word;
}

std::vector<std::string> listReferenceSets(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms keep folder errors from throwing: a folder that cannot be opened gives an
  // empty list, and an error midway ends the loop with the names found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    std::string lower = file;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    // The size test comes first because size() - 4 would wrap around for shorter names; it also
    // drops a file called just ".oal", whose set name would be empty.
    if (lower.size() <= 4 || lower.compare(lower.size() - 4, 4, ".oal") != 0) continue;
    // Cut from the original spelling, not the lower-cased copy, so "Sal.OAL" is listed as "Sal".
    const std::string name = file.substr(0, file.size() - 4);
    bromlet::OASet layout;
    if (bromlet::OALoadLayout((folder + name).c_str(), &layout) == 0 && layout.title[0] != '\0')
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int setupDifferenceVariable(RCollection& c, const std::string& referenceFolder, const std::string& relative,
                            VariableDef& def, int isNew) {
  const std::filesystem::path full = std::filesystem::path(referenceFolder) / relative;
  const std::string base = full.lexically_normal().string();
  // The stored source is relative to the reference folder and normalised: with the folder "/ref/",
  // "a/../b/set" is kept as "b/set".
  const std::string source =
      std::filesystem::path(base).lexically_relative(std::filesystem::path(referenceFolder)).string();
  // The slash is needed because file names are appended to this string directly.
  const std::string folder = full.parent_path().string() + "/";
  const std::string exportId = readExportId(folder + "ExportID.txt");
  if (exportId.empty()) return 1;
  // A slot still held by another difference variable is never reused, also
  // after difference variables before it were removed.
  const int slot = firstFreeReferenceSlot(c.variables(), &def);
  if (slot < 0) return 1;
  std::unique_ptr<ReferenceField> field = loadReferenceField(base);
  bromlet::OASet layout;
  if (!field || bromlet::OALoadLayout(base.c_str(), &layout) != 0) return 1;
  std::memset(def.source, 0, sizeof def.source);
  // Copies at most one byte less than the array holds, so the zeros written before it always leave
  // a terminator; a longer path is cut.
  std::memcpy(def.source, source.data(), std::min(source.size(), sizeof def.source - 1));
  // A stored definition without inputs (isNew 0 and depCount 0) skips the questions and keeps its
  // label and inputs.
  if (isNew != 0 || def.depCount > 0) {
    int z = 0, x = 0, y = 0;
    if (!identifyRole(c, layout.title, true, z)) return 1;
    std::string label = trimBlanks(layout.title);
    if (const size_t end = label.find(']'); end != std::string::npos) label.erase(end + 1);
    setVariableLabel(def, platform::cformat("%s -{%s}", label.c_str(), exportId.c_str()), def.width, def.decimals);
    if (!identifyRole(c, layout.xtitle, false, x) || !identifyRole(c, layout.ytitle, false, y)) return 1;
    def.depCount = 3;
    // The value was asked for first but is stored last.
    def.deps[0] = x;
    def.deps[1] = y;
    def.deps[2] = z;
  }
  def.param = slot;
  // No check or question follows from here on, so slot, projection and count change together.
  VariableSet& variables = c.variablesToWrite({});
  variables.derived.referenceFields[static_cast<size_t>(slot)] = std::move(field);
  variables.derived.referenceProjections[static_cast<size_t>(slot)] = readReferenceProjection(folder + "map.prj");
  ++variables.differenceVarCount;
  return 0;
}

}  // namespace qel
