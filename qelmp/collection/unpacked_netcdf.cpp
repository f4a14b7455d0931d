/*
 * Gathers path and the regular files sharing its stem before removing them, so the directory does
 * not change while it is being listed.
 */
#include "qelmp/collection/unpacked_netcdf.h"

#include <filesystem>
#include <vector>

#include "platform/files.h"

namespace qel {

namespace fs = std::filesystem;

void removeUnpackedNetCdf(const std::string& path, const std::string& temporaryDirectory) {
  if (path.empty() || temporaryDirectory.empty()) return;
  const fs::path copy(path);
  const std::string stem = copy.stem().string();
  std::error_code ec;
  // Listed up front, so its removal is tried even when the directory cannot be opened.
  std::vector<std::string> doomed{path};
  for (const fs::directory_entry& e : fs::directory_iterator(copy.parent_path(), ec)) {
    const fs::path& p = e.path();
    if (p.stem().string() == stem && e.is_regular_file(ec)) doomed.push_back(p.string());
  }
  for (const std::string& file : doomed) platform::removeTreeInside(file, temporaryDirectory);
}

}  // namespace qel
