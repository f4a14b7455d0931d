/*
 * Lower-cases a file name and returns the kind of the first table entry it contains, without
 * opening the file.
 */
#include "qelmp/collection/file_kinds.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace qel {

namespace {

std::string lowered(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

}  // namespace

FileKind fileTypeFromName(const std::string& name) {
  if (name.empty()) return kFileNone;
  const std::string lower = lowered(name);
  // The order of the table decides between several matches: "data.old.txt" contains ".ol", which
  // stands before ".txt", and so gives kFileWoa94.
  static const std::pair<const char*, FileKind> kinds[] = {
      {".var", kFileCollection}, {".q3x", kFileQ3x},         {".ol", kFileWoa94},    {".q4x", kFileQ4x},
      {".sum", kFileWhpSummary}, {".txt", kFileSpreadsheet}, {".cdf", kFileNetCdf}, {".nc", kFileNetCdf}};
  for (const auto& [ending, kind] : kinds)
    if (lower.find(ending) != std::string::npos) return kind;
  return kFileOther;
}

}  // namespace qel
