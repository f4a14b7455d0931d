#include "qelmp/collection/replace_file.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/files.h"
#include "qelmp/collection/binary_file.h"
#include "qelmp/collection/file_steps.h"

namespace qel {

std::string createReplacementFile(const std::string& path) {
  // Split by hand: the path objects of std::filesystem cost several blocks
  // of memory, and every commit replaces a few files.
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  // Named after the file it replaces, so that whoever owns that file can
  // tell the leftover of an interrupted replacement.
  std::string prefix = ".";
  prefix.append(path, slash == std::string::npos ? 0 : slash + 1).append(".");
  const std::string temporary = platform::createUniqueFile(dir, prefix, kReplacementSuffix);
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
    // A buffer of the content's size: one write, and no large block for a
    // file of a few lines.
    const size_t buffer = std::max<size_t>(f.content.size(), 1);
    if (!written.back()->open(temporaries.back(), "wb", buffer) ||
        !written.back()->writeAt(0, f.content.data(), f.content.size())) {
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
