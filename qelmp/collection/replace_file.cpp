#include "qelmp/collection/replace_file.h"

#include <cerrno>
#include <filesystem>

#include "platform/files.h"
#include "qelmp/collection/binary_file.h"

namespace qel {

namespace fs = std::filesystem;

bool writeSyncedFile(const std::string& path, std::string_view content, bool durable) {
  BinaryFile f;
  // The new content is on the disk before its name is.
  bool ok = f.open(path, "wb") && f.writeAt(0, content.data(), content.size()) && (durable ? f.sync() : f.flush());
  return f.close() && ok;
}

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
  const std::string temporary = createReplacementFile(path);
  if (temporary.empty()) return false;
  if (!writeSyncedFile(temporary, content, durable) || !renameFile(temporary, path)) {
    const FileFailure failure = lastFileFailure();
    removeFile(temporary);
    noteFileFailure(failure.step.c_str(), failure.path, failure.error);
    return false;
  }
  return true;
}

}  // namespace qel
