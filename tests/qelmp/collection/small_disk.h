#pragma once
// A disk that fills up, for tests of what a command does when a write
// fails for want of space: a small tmpfs mounted over a folder in a mount
// namespace of a child process of its own (as root, or in a user namespace
// where the system allows one), or, where no mount is allowed, a limit on
// the size of the files the child may write (RLIMIT_FSIZE).
#include <functional>
#include <string>

namespace qel::test {

enum class DiskLimit { None, Tmpfs, FileSize };

struct SmallDisk {
  DiskLimit limit = DiskLimit::None;
  // Fills the disk until at most `room` bytes can still be written (with
  // the tmpfs: a filler file; with the file-size limit: no file may grow
  // more than room bytes beyond the largest station file of base).
  std::function<bool(const std::string& base, long room)> fill;
};

struct SmallDiskRun {
  int result = -1;  // the body's result (0..60); -1 when the child did not end by itself
  DiskLimit limit = DiskLimit::None;
};

// Runs body in a child process whose folder is a small disk. folder must
// exist and be empty.
SmallDiskRun runOnSmallDisk(const std::string& folder, const std::function<int(SmallDisk&)>& body);

}  // namespace qel::test
