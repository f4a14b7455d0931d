#include "qelmp/collection/replace_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "platform/files.h"
#include "qelmp/collection/binary_file.h"

namespace qel {

namespace fs = std::filesystem;

std::string createReplacementFile(const std::string& path) {
  const fs::path dir = fs::path(path).parent_path();
  // Named after the file it replaces, so that whoever owns that file can
  // tell the leftover of an interrupted replacement.
  const std::string temporary = platform::createUniqueFile(
      dir.empty() ? "." : dir.string(), "." + fs::path(path).filename().string() + ".", kReplacementSuffix);
  if (temporary.empty()) noteFileFailure("write", path, errno);
  return temporary;
}

bool replaceFile(const std::string& path, std::string_view content, bool durable) {
  return replaceFiles({{path, content}}, durable) == 1;
}

size_t replaceFiles(const std::vector<FileReplacement>& files, bool durable) {
  std::vector<std::string> temporaries;
  std::vector<std::unique_ptr<BinaryFile>> written;
  bool ok = true;
  for (const FileReplacement& f : files) {
    temporaries.push_back(createReplacementFile(f.path));
    if (temporaries.back().empty()) {
      temporaries.pop_back();
      ok = false;
      break;
    }
    written.push_back(std::make_unique<BinaryFile>());
    if (!written.back()->open(temporaries.back(), "wb") || !written.back()->writeAt(0, f.content.data(), f.content.size())) {
      ok = false;
      break;
    }
  }
  // The new contents are on the disk before their names are.
  std::vector<BinaryFile*> pending;
  for (const auto& w : written) pending.push_back(w.get());
  ok = ok && (durable ? BinaryFile::syncTogether(pending)
                      : std::all_of(pending.begin(), pending.end(), [](BinaryFile* f) { return f->flush(); }));
  for (const auto& w : written) ok = w->close() && ok;
  size_t replaced = 0;
  while (ok && replaced < files.size() && renameFile(temporaries[replaced], files[replaced].path)) ++replaced;
  if (replaced < temporaries.size()) {
    const FileFailure failure = lastFileFailure();
    for (size_t i = replaced; i < temporaries.size(); ++i) removeFile(temporaries[i]);
    noteFileFailure(failure.step.c_str(), failure.path, failure.error);
  }
  return replaced;
}

}  // namespace qel
