#include "qelmp/io/import/staging.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/io/import/whp_fields.h"

namespace qel {

namespace fs = std::filesystem;

void emptyFolder(const std::string& folder) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    std::error_code ignored;
    if (!e.is_directory(ignored)) fs::remove(e.path(), ignored);
  }
}

int copyImportFiles(CollectionHost& host, const std::string& source, StagedFile& staged) {
  staged.folder = host.temporaryDirectory() + "import/";
  std::error_code ec;
  fs::create_directories(staged.folder, ec);
  emptyFolder(staged.folder);
  staged.name = fs::path(source).filename().string();
  staged.destination = staged.folder + staged.name;
  host.setStatusText("Copying " + source + "...");
  const bool copied = !staged.name.empty() && platform::copyFile(source, staged.destination, false);
  int result = 0;
  if (copied) {
    fs::permissions(staged.destination, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  } else {
    result = platform::prompter().ask(platform::MessageIcon::Information, "Copying",
                                      "File " + source + " not found!", {"&OK", "&Cancel"}, 1, -1) == 0
                 ? 1
                 : 2;
  }
  host.setStatusText("");
  return result;
}

std::vector<std::string> matchingFiles(const std::string& folder, const std::string& suffix, int64_t* totalSize) {
  std::vector<std::string> names;
  int64_t total = 0;
  const std::string wanted = whp::lowerCase(suffix);
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    std::error_code ignored;
    if (!e.is_regular_file(ignored)) continue;
    const std::string name = e.path().filename().string();
    const std::string lower = whp::lowerCase(name);
    if (lower.size() < wanted.size() || lower.compare(lower.size() - wanted.size(), wanted.size(), wanted) != 0)
      continue;
    names.push_back(name);
    total += static_cast<int64_t>(e.file_size(ignored));
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return whp::lowerCase(a) < whp::lowerCase(b); });
  if (totalSize) *totalSize = total;
  return names;
}

}  // namespace qel
