#include "qelmp/collection/file_kinds.h"

#include <algorithm>
#include <cctype>

namespace qel {

FileKind fileTypeFromName(const std::string& name) {
  if (name.empty()) return kFileNone;
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  static const std::pair<const char*, FileKind> kinds[] = {
      {".var", kFileCollection}, {".q3x", kFileQ3x},         {".ol", kFileWoa94},    {".q4x", kFileQ4x},
      {".sum", kFileWhpSummary}, {".txt", kFileSpreadsheet}, {".cdf", kFileNetCdf}, {".nc", kFileNetCdf}};
  for (const auto& [ending, kind] : kinds)
    if (lower.find(ending) != std::string::npos) return kind;
  return kFileOther;
}

}  // namespace qel
