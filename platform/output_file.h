#pragma once
// The one way the programs write a file the user named: exports, listings,
// pictures, PostScript, settings, the registry key file, the library's text
// outputs. What stands at the name is looked at before anything is written:
// - something that is not a regular file (a FIFO, a device, a socket, a
//   folder), also at the end of a symbolic link, is refused, and so is a
//   file the user may not write (open(2)'s own verdict, so the superuser
//   writes what a plain write would let him);
// - a symbolic link stays a link: the file it names gets the new contents,
//   and so does every name of a file with several (hard links);
// - the whole new contents are written to a temporary and synced to the disk
//   before the target is touched, so that a full disk or a failed write
//   leaves the target as it was.
// The temporary has no name (O_TMPFILE) where the file system allows, and
// goes with the process that made it; where it has one (".<name>.<n>.qelout"
// beside the target, for a moment before the rename, or all along on file
// systems without unnamed files) it is locked while in use, and the next
// write into that folder removes those whose writer ended.
#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace qel::platform {

class OutputFile {
 public:
  explicit OutputFile(std::string target);
  ~OutputFile();  // discards what was not committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Looks at the target and opens the temporary; false (cause() says why)
  // when the target may not be written or no temporary can be made.
  bool open();
  // A buffer of bytes for the stream (setvbuf); before the first write.
  void setBuffer(char* buffer, size_t bytes);
  // Appends bytes; false once anything failed.
  bool write(std::string_view bytes);
  // Gives the target the contents written; false, the target as it was
  // unless the contents were being copied into it, when anything failed.
  bool commit();
  // Drops what was written; the target stays as it was.
  void discard();

  // The system's error of the first failure (regular_file.h's values
  // included), 0 when none.
  int error() const { return error_; }
  // Whether open failed at what stands at the target's name (not a regular
  // file, a file the user may not write, a link to nothing), rather than at
  // a new file that could not be made.
  bool refusedWhatIsThere() const { return error_ != 0 && targetStood_; }
  // Why it failed, for a message about the target: the system's words,
  // behind the name of the file they are about where that is not the target
  // itself (the file a link names, or is missing).
  std::string cause() const;

 private:
  bool fail(int error, const std::string& about = {});
  bool checkTarget();
  bool openTemporary();
  bool replaceByRename();
  bool copyInPlace();
  void closeAll();

  std::string target_;
  std::string resolved_;  // through symbolic links, the file written
  struct stat status_ {};
  bool exists_ = false;
  bool targetStood_ = false;  // something stood at the target's own name
  int targetFd_ = -1;   // the existing target, open for writing
  int tempFd_ = -1;
  std::string tempName_;  // empty while the temporary has no name
  bool tempBeside_ = false;
  std::FILE* stream_ = nullptr;
  int error_ = 0;
  std::string errorAbout_;
};

// Writes bytes to path as an OutputFile; false when it fails, with cause
// (when given) saying why.
bool writeOutputFile(const std::string& path, std::string_view bytes, std::string* cause = nullptr);

// Removes the named temporaries of OutputFile in the folder dir whose
// writer ended.
void removeAbandonedOutputs(const std::string& dir);

// Called with the name of each step an OutputFile takes on the disk
// ("check", "temporary", "write", "sync", "link", "rename", "copy"), so that
// tests can end the process there as a crash would. None by default.
using OutputStepHook = std::function<void(const char* step)>;
void setOutputStepHook(OutputStepHook hook);

}  // namespace qel::platform
