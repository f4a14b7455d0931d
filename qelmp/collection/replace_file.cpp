#include "qelmp/collection/replace_file.h"

#include <cstdio>
#include <filesystem>

#include "platform/files.h"

namespace qel {

namespace fs = std::filesystem;

bool replaceFile(const std::string& path, std::string_view content) {
  const fs::path dir = fs::path(path).parent_path();
  const std::string temporary = platform::createUniqueFile(dir.empty() ? "." : dir.string(), ".qelnew", ".tmp");
  if (temporary.empty()) return false;
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  bool ok = f && std::fwrite(content.data(), 1, content.size(), f) == content.size();
  if (f) ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(temporary, path, ec);
  if (!ok || ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace qel
