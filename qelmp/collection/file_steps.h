#pragma once
// The steps by which the collection store changes files on the disk. Every
// write, flush, sync, rename, removal and truncation passes fileStep()
// first: the seam at which crash tests stop the process and disk-full tests
// make a step fail. A step that fails, for whatever reason, is noted with its
// file and the system's error, so that the command can say what failed and
// where.
#include <cstdint>
#include <functional>
#include <string>

namespace qel {

// Called before every step ("write", "flush", "sync", "close", "rename",
// "remove", "truncate", "append") with the file it changes. Crash tests
// install a hook that ends the process at the n-th step, as a crash there
// would. Process-wide; none by default.
using FileStepHook = std::function<void(const char* step, const std::string& path)>;
void setFileStepHook(FileStepHook hook);

// Answers, for a step about to be taken, the system error it fails with (0:
// none). Lets tests make any step fail as a full disk would. Process-wide;
// none by default.
using FileFaultHook = std::function<int(const char* step, const std::string& path)>;
void setFileFaultHook(FileFaultHook hook);

// Runs both hooks; false (with errno set and the failure noted) when the
// fault hook makes the step fail.
bool fileStep(const char* step, const std::string& path);

// The last step that failed.
struct FileFailure {
  std::string step;
  std::string path;
  int error = 0;
};
void noteFileFailure(const char* step, const std::string& path, int error);
const FileFailure& lastFileFailure();
// "Writing /data/a24.dob failed: No space left on device"; a file a change
// writes before it replaces the user's file is told as that file.
std::string describeFileFailure(const FileFailure& failure);
// The file as the user knows it: for the temporary file of a change, the
// file it stands for ("/data/.a24.hob.123.qelnew" -> "/data/a24.hob").
std::string shownFileName(const std::string& path);

// Renames or removes a file as a step; false on failure (a file that does
// not exist is not removed and gives false, without a note). A rename over
// a symbolic link replaces the file the link names (linked_file.h).
bool renameFile(const std::string& from, const std::string& to);
bool removeFile(const std::string& path);
// Cuts a file to size bytes.
bool truncateFile(const std::string& path, int64_t size);
// Puts the directory's entries (names given by renames) on the disk.
bool syncDirectory(const std::string& directory);

}  // namespace qel
