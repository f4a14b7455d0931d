#pragma once
// What can stand where the program expects a regular file: a FIFO (whose
// open would wait for a writer), a folder, a device (a node made here where
// the system lets us, else a link to /dev/null) and a symbolic link (to a
// FIFO, so that following it is no way out either).
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qel::test {

struct SpecialFile {
  const char* what;
  // Puts it at path; false when it cannot be made.
  bool (*make)(const std::string& path);
  // What the program says it is, with symbolic links followed and not.
  const char* followed;
  const char* notFollowed;
};

inline bool makeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0666) == 0; }

inline bool makeFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::create_directory(path, ec);
}

inline bool makeDevice(const std::string& path) {
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return true;  // a node of /dev/null
  return ::symlink("/dev/null", path.c_str()) == 0;
}

inline bool makeLinkToFifo(const std::string& path) {
  const std::string target = path + ".fifo";
  return makeFifo(target) && ::symlink(target.c_str(), path.c_str()) == 0;
}

inline const std::vector<SpecialFile>& specialFiles() {
  static const std::vector<SpecialFile> kinds = {
      {"a FIFO", makeFifo, "Is a FIFO (named pipe), not a regular file", "Is a FIFO (named pipe), not a regular file"},
      {"a folder", makeFolder, "Is a directory", "Is a directory"},
      {"a device", makeDevice, "Is a device, not a regular file", nullptr},  // not followed: a link where mknod fails
      {"a symbolic link", makeLinkToFifo, "Is a FIFO (named pipe), not a regular file",
       "Is a symbolic link, which is not followed"},
  };
  return kinds;
}

// What the program says of `kind` at path, where links are (not) followed.
inline std::string expectedRefusal(const SpecialFile& kind, const std::string& path, bool follows) {
  if (follows || kind.notFollowed) return follows ? kind.followed : kind.notFollowed;
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? "Is a symbolic link, which is not followed"
                                                                  : kind.followed;
}

}  // namespace qel::test
