/*
 * Runs a test body in a forked child where writes soon fail for want of space, while the calling
 * process keeps its own mounts and limits. The child first tries to mount a tmpfs over the folder
 * and falls back to a limit on file size, then hands the body a fill function that matches. Result
 * and kind of limit travel back packed into the exit code, which the parent unpacks after waiting.
 */
#include "tests/qelmp/collection/small_disk.h"

#include <cstdint>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace qel::test {

namespace fs = std::filesystem;

namespace {

constexpr char kTmpfsSize[] = "size=2m";

bool writeProcFile(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  // Flushing here brings a refusal by the kernel into the result; otherwise the text could stay
  // buffered until the destructor, which reports nothing.
  return static_cast<bool>(out.flush());
}

// A mount namespace of this process's own, with the folder on a new tmpfs.
bool mountTmpfs(const std::string& folder) {
  // Read before unshare(): inside a new user namespace without a map, both calls would give the
  // overflow ids.
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // Without privilege the kernel accepts a gid_map only after setgroups is denied. A failure
    // here shows in the gid_map write below.
    writeProcFile("/proc/self/setgroups", "deny");
    if (!writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
        !writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
      return false;
  }
  // Mounts made here must not reach the rest of the system.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount("tmpfs", folder.c_str(), "tmpfs", 0, kTmpfsSize) == 0;
}

bool fillTmpfs(const std::string& folder, long room) {
  struct statvfs s {};
  if (statvfs(folder.c_str(), &s) != 0) return false;
  const long available = static_cast<long>(s.f_bavail * s.f_frsize);
  // With 2097152 bytes available and a room of 1000, the filler takes 2096152; with less available
  // than room it stays empty.
  const long filler = std::max(0L, available - room);
  const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  std::vector<char> block(1 << 16, 'f');
  bool ok = true;
  for (long left = filler; ok && left > 0;) {
    const ssize_t put = write(fd, block.data(), static_cast<size_t>(std::min<long>(left, static_cast<long>(block.size()))));
    ok = put > 0;
    left -= put;
  }
  // close() stands first so that the descriptor is released even when a write failed.
  return close(fd) == 0 && ok;
}

bool limitFileSize(const std::string& base, long room) {
  uintmax_t largest = 0;
  std::error_code ec;
  for (const char* ext : {".var", ".hob", ".dob", ".inv", ".log", ".cid"})
    largest = std::max<uintmax_t>(largest, fs::exists(base + ext, ec) ? fs::file_size(base + ext, ec) : 0);
  signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails instead of ending the process
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit changes. With a largest file of 5000 bytes and a room of 100, no file can
  // grow past 5100.
  limit.rlim_cur = static_cast<rlim_t>(largest + static_cast<uintmax_t>(room));
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

}  // namespace

SmallDiskRun runOnSmallDisk(const std::string& folder, const std::function<int(SmallDisk&)>& body) {
  const pid_t child = fork();
  // The child leaves through _exit(), so it runs none of the exit handlers inherited from the
  // parent.
  if (child == 0) {
    SmallDisk disk;
    if (mountTmpfs(folder)) {
      disk.limit = DiskLimit::Tmpfs;
      disk.fill = [folder](const std::string&, long room) { return fillTmpfs(folder, room); };
    } else {
      disk.limit = DiskLimit::FileSize;
      disk.fill = limitFileSize;
    }
    // The exit code carries the result and the kind of limit.
    _exit(std::clamp(body(disk), 0, 60) * 4 + static_cast<int>(disk.limit));
  }
  int status = 0;
  waitpid(child, &status, 0);
  SmallDiskRun run;
  if (!WIFEXITED(status)) return run;
  // Result 3 under FileSize (2) arrives as 3 * 4 + 2 = 14, giving 14 / 4 = 3 and 14 % 4 = 2. The
  // highest code, 60 * 4 + 2 = 242, still fits the eight bits of an exit status.
  run.result = WEXITSTATUS(status) / 4;
  run.limit = static_cast<DiskLimit>(WEXITSTATUS(status) % 4);
  return run;
}

}  // namespace qel::test
