/*
 * Reads and writes patch polygons as text, one line for each axis variable (number, then label),
 * one for the point count, then a line per point. Reading takes over the variable numbers as the
 * file gives them; relinkPatchVariables then checks them against the collection by label and
 * decides whether the patch is valid, so it has to run after the patches are read.
 */
#include "qelmp/collection/patch_files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/cnumeric.h"
#include "platform/textfile.h"
#include "qelmp/collection/blank_trim.h"
#include "qelmp/collection/collection_paths.h"
#include "qelmp/collection/patch_definition.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/replace_file.h"
#include "qelmp/collection/variable_def.h"

namespace qel {
namespace {

constexpr size_t kLineLimit = 199;   // lines are read into 200 characters
constexpr size_t kPatchLabelColumn = 3;   // the label starts in the fourth column
// One less than the label fields' 61 characters, which leaves room for the terminating zero.
constexpr size_t kLabelLimit = 60;

bool nextLine(platform::LineReader& reader, std::string& line) {
  if (!reader.next(line)) return false;
  if (line.size() > kLineLimit) line.resize(kLineLimit);
  return true;
}

// The number in the first two columns of a line.
bool leadingNumber(const std::string& line, int& number) {
  const std::string head = line.substr(0, 2);
  return platform::csscanf(head.c_str(), "%d", &number) == 1;
}

// Clears the whole field first, so a shorter label leaves nothing of the previous one and is
// always terminated. From " 7 Depth" it takes "Depth"; a line of three characters or fewer gives
// an empty label.
void copyLabel(char* field, const std::string& line) {
  const std::string label = trimBlanks(line.size() > kPatchLabelColumn ? line.substr(kPatchLabelColumn) : std::string());
  const size_t n = std::min(label.size(), kLabelLimit);
  std::memset(field, 0, kLabelLimit + 1);
  std::memcpy(field, label.data(), n);
}

}  // namespace

int readPatchFile(const CollectionPaths& paths, PatchDefinition& patch) {
  platform::LineReader reader(paths.directory + patch.fileName);
  if (!reader.good()) return 1;
  // Parsing fills a copy, so a file refused halfway leaves the caller's patch as it was. The valid
  // flag is carried over unchanged.
  PatchDefinition read = patch;
  std::string line;
  int count = 0;
  if (!nextLine(reader, line) || !leadingNumber(line, read.xVar)) return 1;
  copyLabel(read.xLabel, line);
  if (!nextLine(reader, line) || !leadingNumber(line, read.yVar)) return 1;
  copyLabel(read.yLabel, line);
  if (!nextLine(reader, line) || !leadingNumber(line, count)) return 1;
  // A polygon of more points than a definition holds, or one that ends
  // early, would be a different polygon: refused.
  if (count < 0 || count > kPatchPoints) return 1;
  for (int i = 0; i < count; ++i) {
    if (!nextLine(reader, line) || platform::csscanf(line.c_str(), "%f %f", &read.x[i], &read.y[i]) != 2) return 1;
  }
  read.pointCount = count;
  patch = read;
  return 0;
}

int writePatchFile(const RCollection& collection, const std::string& path, int xVar, int yVar, int count,
                   const float* x, const float* y) {
  // A number outside the variable table gets an empty label; the sign is ignored, as in the number
  // written.
  const auto label = [&](int v) {
    const int n = std::abs(v);
    return n >= 0 && n < kVariableSlots ? collection.variables().vars[static_cast<size_t>(n)].label : "";
  };
  std::string text = platform::cformat("%2d %-20s\n", std::abs(xVar), label(xVar));
  text += platform::cformat("%2d %-20s\n", std::abs(yVar), label(yVar));
  text += platform::cformat("%2d\n", count);
  for (int i = 0; i < count; ++i) text += platform::cformat("%f %f\n", static_cast<double>(x[i]), static_cast<double>(y[i]));
  return replaceFile(path + ".ptc", text) ? 1 : 0;
}

void relinkPatchVariables(RCollection& collection, int count) {
  const int s = collection.variables().storedVarCount;
  const int t = std::min(collection.variables().varCount, kMaxVariables);
  const auto find = [&](int& number, const char* label) {
    // Stored variables keep their number; only those numbered after them are looked up by label.
    if (number <= s) return;
    const std::string wanted = trimBlanks(label);
    number = 0;
    for (int v = s + 1; v <= t && number == 0; ++v)
      if (wanted == collection.variables().vars[static_cast<size_t>(v)].label) number = v;
  };
  for (int p = 0; p < std::clamp(count, 0, kPatchSlots); ++p) {
    PatchDefinition& patch = collection.patches.entries[static_cast<size_t>(p)];
    // The search works on copies: when a label is not found, the patch keeps its old numbers and
    // is only marked invalid, so a later call can still find it.
    int xVar = patch.xVar, yVar = patch.yVar;
    find(xVar, patch.xLabel);
    find(yVar, patch.yLabel);
    patch.valid = xVar >= 1 && yVar >= 1 ? 1 : 0;
    if (patch.valid) {
      patch.xVar = xVar;
      patch.yVar = yVar;
    }
  }
}

}  // namespace qel
