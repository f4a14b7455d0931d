#include "qelmp/collection/replace_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/files.h"
#include "qelmp/collection/binary_file.h"

namespace qel {

namespace fs = std::filesystem;

bool replaceFile(const std::string& path, std::string_view content) {
  const fs::path dir = fs::path(path).parent_path();
  const std::string temporary = platform::createUniqueFile(dir.empty() ? "." : dir.string(), ".qelnew", ".tmp");
  if (temporary.empty()) return false;
  fileStep("write", temporary);
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  bool ok = f && std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // The new content is on the disk before its name is.
  ok = ok && std::fflush(f) == 0 && platform::syncToDisk(fileno(f));
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok || !renameFile(temporary, path)) {
    removeFile(temporary);
    return false;
  }
  return true;
}

}  // namespace qel
