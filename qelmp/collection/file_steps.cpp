#include "qelmp/collection/file_steps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/regular_file.h"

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

}  // namespace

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
  std::string text = std::string(verbOf(f.step)) + " " + (f.path.empty() ? "a file" : f.path) + " failed";
  if (f.error != 0) text += ": " + platform::fileErrorText(f.error);
  return text;
}

bool renameFile(const std::string& from, const std::string& to) {
  if (!fileStep("rename", to)) return false;
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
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
