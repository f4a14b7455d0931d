#include "qelmp/collection/file_steps.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/files.h"
#include "platform/regular_file.h"
#include "qelmp/collection/linked_file.h"

namespace qel {

namespace {

FileStepHook& stepHook() {
  static FileStepHook hook;
  return hook;
}

FileFaultHook& faultHook() {
  static FileFaultHook hook;
  return hook;
}

FileFailure& failure() {
  static FileFailure last;
  return last;
}

const char* verbOf(const std::string& step) {
  if (step == "write" || step == "flush" || step == "close") return "Writing";
  if (step == "sync") return "Saving";
  if (step == "rename") return "Renaming a file to";
  if (step == "remove") return "Removing";
  if (step == "truncate") return "Truncating";
  if (step == "append") return "Appending to";
  if (step == "open") return "Opening";
  if (step == "read") return "Reading";
  return "Changing";
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The user's file that a file of a change stands for, by the names these
// files are given beside the collection (replace_file.h,
// collection_journal.h): ".<file>.<number>.qelnew" is the new content of
// <file>, ".<name>.rebuild<number><ext>" that of <name><ext>, ".<name>.swap"
// the journal of the change of collection <name> (<name>.var). Empty for
// any other.
std::string standsFor(const std::string& dir, std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return {};
  name.remove_prefix(1);
  if (name.ends_with(".qelnew")) {
    name.remove_suffix(7);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || !allDigits(name.substr(dot + 1))) return {};
    return dir + std::string(name.substr(0, dot));
  }
  if (const size_t at = name.rfind(".rebuild"); at != std::string_view::npos) {
    const std::string_view rest = name.substr(at + 8);
    const size_t dot = rest.find('.');
    if (!allDigits(rest.substr(0, dot))) return {};
    return dir + std::string(name.substr(0, at)) + std::string(dot == std::string_view::npos ? "" : rest.substr(dot));
  }
  // The journal of a change is the record of a change of the collection:
  // told as the collection, its variable file.
  if (name.ends_with(".swap")) return dir + std::string(name.substr(0, name.size() - 5)) + ".var";
  return {};
}

}  // namespace

std::string shownFileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // A rebuilt file is itself replaced through a file of its own.
  std::string shown = path;
  while (shown.rfind(dir, 0) == 0) {
    std::string user = standsFor(dir, std::string_view(shown).substr(dir.size()));
    if (user.empty()) break;
    shown = std::move(user);
  }
  return shown;
}

void setFileStepHook(FileStepHook hook) { stepHook() = std::move(hook); }
void setFileFaultHook(FileFaultHook hook) { faultHook() = std::move(hook); }

bool fileStep(const char* step, const std::string& path) {
  if (stepHook()) stepHook()(step, path);
  if (!faultHook()) return true;
  const int error = faultHook()(step, path);
  if (error == 0) return true;
  noteFileFailure(step, path, error);
  errno = error;
  return false;
}

void noteFileFailure(const char* step, const std::string& path, int error) {
  failure() = FileFailure{step, path, error};
}

const FileFailure& lastFileFailure() { return failure(); }

std::string describeFileFailure(const FileFailure& f) {
  const std::string file = f.path.empty() ? "a file" : shownFileName(f.path);
  std::string text = std::string(verbOf(f.step)) + " " + file + " failed";
  if (f.error != 0) text += ": " + platform::fileErrorText(f.error);
  return text;
}

bool renameFile(const std::string& from, const std::string& to) {
  if (!fileStep("rename", to)) return false;
  // A link stays a link: the file it names is replaced.
  const std::string linked = linkedFile(to);
  if (moveOver(from, linked)) {
    // The linked file's folder holds the new entry; the caller syncs the collection's.
    if (linked != to) syncDirectory(linked.substr(0, linked.rfind('/') + 1));
    return true;
  }
  noteFileFailure("rename", to, errno);
  return false;
}

bool removeFile(const std::string& path) {
  if (!fileStep("remove", path)) return false;
  if (::unlink(path.c_str()) == 0) return true;
  if (errno != ENOENT) noteFileFailure("remove", path, errno);
  return false;
}

bool truncateFile(const std::string& path, int64_t size) {
  if (!fileStep("truncate", path)) return false;
  if (::truncate(path.c_str(), static_cast<off_t>(size)) == 0) return true;
  noteFileFailure("truncate", path, errno);
  return false;
}

bool syncDirectory(const std::string& directory) {
  const std::string dir = directory.empty() ? "." : directory;
  if (!fileStep("sync", dir)) return false;
  // With syncing off there is nothing to open the folder for.
  if (!platform::syncsToDisk()) return true;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    noteFileFailure("sync", dir, errno);
    return false;
  }
  const bool ok = platform::syncToDisk(fd);
  if (!ok) noteFileFailure("sync", dir, errno);
  ::close(fd);
  return ok;
}

}  // namespace qel
