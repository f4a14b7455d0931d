// Every kind of thing that can stand at the name of a file the user writes,
// written to as a plain write would be, and a write ended at each of its
// steps.
#include "platform/output_file.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/regular_file.h"
#include "tests/support/test_paths.h"

namespace qel::platform {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

constexpr char kOld[] = "the old contents\n";
constexpr char kNew[] = "the new contents, longer than the old\n";
constexpr uid_t kNobody = 65534;

// What a folder holds, entry by entry: kind, mode, owner, link target or
// contents, and the inode (to tell a file rewritten from one replaced).
struct Entry {
  std::string kind;
  mode_t mode = 0;
  uid_t owner = 0;
  std::string text;
  ino_t inode = 0;
  bool operator==(const Entry&) const = default;
};
using Listing = std::map<std::string, Entry>;

Listing listing(const std::string& dir) {
  Listing entries;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    struct stat st {};
    if (::lstat(e.path().c_str(), &st) != 0) continue;
    Entry entry{"other", st.st_mode & 07777, st.st_uid, {}, st.st_ino};
    if (S_ISREG(st.st_mode)) entry = {"file", entry.mode, entry.owner, readFile(e.path()), st.st_ino};
    if (S_ISLNK(st.st_mode)) entry = {"link", 0, entry.owner, fs::read_symlink(e.path()).string(), st.st_ino};
    if (S_ISDIR(st.st_mode)) entry.kind = "folder";
    if (S_ISFIFO(st.st_mode)) entry.kind = "fifo";
    if (S_ISCHR(st.st_mode)) entry.kind = "device";
    if (S_ISSOCK(st.st_mode)) entry.kind = "socket";
    entries[e.path().filename().string()] = entry;
  }
  return entries;
}

std::string describe(const Listing& entries) {
  std::string text;
  for (const auto& [name, e] : entries) text += " " + name + "(" + e.kind + ":" + e.text + ")";
  return text;
}

struct Outcome {
  bool written = false;
  std::string cause;
};

// The write as the user given runs it: in a child of that user's ids when
// the tests run as root and the user is another, the outcome sent back
// through a pipe.
Outcome writeAs(std::optional<uid_t> user, const std::string& path, const std::string& bytes) {
  Outcome outcome;
  if (!user || ::geteuid() != 0) {
    outcome.written = writeOutputFile(path, bytes, &outcome.cause);
    return outcome;
  }
  int ends[2];
  if (::pipe(ends) != 0) return {false, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    if (::setgid(*user) != 0 || ::setuid(*user) != 0) _exit(2);
    std::string cause;
    const bool written = writeOutputFile(path, bytes, &cause);
    const std::string report = (written ? "1" : "0") + cause;
    _exit(::write(ends[1], report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 3);
  }
  ::close(ends[1]);
  std::string report;
  char block[256];
  for (ssize_t n; (n = ::read(ends[0], block, sizeof block)) > 0;) report.append(block, static_cast<size_t>(n));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (report.empty()) return {false, "the child reported nothing"};
  return {report[0] == '1', report.substr(1)};
}

// Binds a socket to path; its descriptor, -1 when none can be.
int boundSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

struct TargetCase {
  const char* what;
  // Makes what stands at the name in dir; the name written, or why the
  // case cannot be made here (skip).
  std::function<std::string(const std::string& dir, std::string& skip)> make;
  bool unprivileged;  // written as another user than the one who made it
  // The folder written expected after the write, from the one before; for a
  // refusal, the cause, the folder as it was.
  std::function<void(const std::string& dir, Listing& expected)> written;
  std::string cause;  // "@" stands for the folder
};

void setContents(Listing& entries, const std::string& name) {
  entries[name].text = kNew;
  entries[name].inode = 0;  // a new file or the old one: not told
}

TEST(OutputFile, EachKindOfTargetIsWrittenOrRefusedAsAPlainWriteWould) {
  const bool root = ::geteuid() == 0;
  const TargetCase cases[] = {
      {"a regular file keeps its mode",
       [](const std::string& dir, std::string&) {
         writeFile(dir + "/f", kOld);
         ::chmod((dir + "/f").c_str(), 0640);
         return dir + "/f";
       },
       false, [](const std::string&, Listing& e) { setContents(e, "f"); }, ""},
      {"a new file",
       [](const std::string& dir, std::string&) { return dir + "/f"; }, false,
       [](const std::string&, Listing& e) {
         const mode_t mask = ::umask(0);
         ::umask(mask);
         e["f"] = {"file", 0666 & ~mask, ::geteuid(), kNew, 0};
       },
       ""},
      {"a link to a regular file stays a link",
       [](const std::string& dir, std::string&) {
         writeFile(dir + "/f", kOld);
         fs::create_symlink("f", dir + "/link");
         return dir + "/link";
       },
       false, [](const std::string&, Listing& e) { setContents(e, "f"); }, ""},
      {"every name of a hard-linked file",
       [](const std::string& dir, std::string&) {
         writeFile(dir + "/f", kOld);
         fs::create_hard_link(dir + "/f", dir + "/g");
         return dir + "/f";
       },
       false,
       [](const std::string&, Listing& e) {
         e["f"].text = e["g"].text = kNew;  // the same inode still
       },
       ""},
      {"a FIFO",
       [](const std::string& dir, std::string&) {
         ::mkfifo((dir + "/p").c_str(), 0666);
         return dir + "/p";
       },
       false, nullptr, "Is a FIFO (named pipe), not a regular file"},
      {"a device",
       [](const std::string& dir, std::string& skip) {
         if (::mknod((dir + "/null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
           skip = std::string("no device node can be made here: ") + std::strerror(errno);
         return dir + "/null";
       },
       false, nullptr, "Is a device, not a regular file"},
      {"a link to a device",
       [](const std::string& dir, std::string& skip) {
         if (::mknod((dir + "/null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
           skip = std::string("no device node can be made here: ") + std::strerror(errno);
         fs::create_symlink("null", dir + "/link");
         return dir + "/link";
       },
       false, nullptr, "@/null: Is a device, not a regular file"},
      {"a socket",
       [](const std::string& dir, std::string& skip) {
         const int fd = boundSocket(dir + "/s");
         if (fd < 0) skip = "no socket can be bound here";
         ::close(fd);
         return dir + "/s";
       },
       false, nullptr, "Is a socket, not a regular file"},
      {"a folder",
       [](const std::string& dir, std::string&) {
         fs::create_directory(dir + "/d");
         return dir + "/d";
       },
       false, nullptr, "Is a directory"},
      {"a link into a folder that is not there",
       [](const std::string& dir, std::string&) {
         fs::create_symlink("gone/f", dir + "/link");
         return dir + "/link";
       },
       false, nullptr, "@/gone/f: No such file or directory"},
      {"a link to a file not made yet makes it",
       [](const std::string& dir, std::string&) {
         fs::create_symlink("f", dir + "/link");
         return dir + "/link";
       },
       false,
       [](const std::string&, Listing& e) {
         const mode_t mask = ::umask(0);
         ::umask(mask);
         e["f"] = {"file", 0666 & ~mask, ::geteuid(), kNew, 0};
       },
       ""},
      {"an own read-only file",
       [root](const std::string& dir, std::string&) {
         writeFile(dir + "/f", kOld);
         ::chmod((dir + "/f").c_str(), 0444);
         if (root) ::chown((dir + "/f").c_str(), kNobody, kNobody);
         return dir + "/f";
       },
       true, nullptr, "Permission denied"},
      {"another user's file in a shared folder",
       [root](const std::string& dir, std::string& skip) {
         if (!root) skip = "only the superuser can make another user's file";
         writeFile(dir + "/f", kOld);
         ::chmod((dir + "/f").c_str(), 0644);
         return dir + "/f";
       },
       true, nullptr, "Permission denied"},
      {"another user's file the user may write keeps its owner",
       [root](const std::string& dir, std::string& skip) {
         if (!root) skip = "only the superuser can make another user's file";
         writeFile(dir + "/f", kOld);
         ::chmod((dir + "/f").c_str(), 0666);
         return dir + "/f";
       },
       true,
       [](const std::string&, Listing& e) {
         e["f"].text = kNew;  // in place: the same inode, owner and mode
       },
       ""},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);  // a shared folder
    std::string skip;
    const std::string target = c.make(dir.path(), skip);
    if (!skip.empty()) {
      std::printf("[  SKIPPED ] %s: %s\n", c.what, skip.c_str());
      continue;
    }
    const Listing before = listing(dir.path());
    const Outcome outcome = writeAs(c.unprivileged ? std::optional<uid_t>(kNobody) : std::nullopt, target, kNew);
    Listing expected = before;
    if (c.written) c.written(dir.path(), expected);
    Listing after = listing(dir.path());
    for (auto& [name, entry] : after)
      if (expected.count(name) && expected[name].inode == 0) entry.inode = 0;
    EXPECT_EQ(outcome.written, c.written != nullptr) << outcome.cause;
    std::string cause = c.cause;
    if (cause.rfind("@", 0) == 0) cause = dir.path() + cause.substr(1);
    EXPECT_EQ(outcome.cause, cause);
    EXPECT_EQ(after, expected) << "before:" << describe(before) << "\nafter:" << describe(after);
  }
}

// A write that fails (the file size limit stands in for a full disk) leaves
// the target as it was, also one written in place, and says why.
TEST(OutputFile, AFailedWriteLeavesTheTargetAsItWas) {
  for (const bool hardLinked : {false, true}) {
    SCOPED_TRACE(hardLinked ? "hard-linked" : "one name");
    TempDir dir;
    writeFile(dir.file("f"), kOld);
    if (hardLinked) fs::create_hard_link(dir.file("f"), dir.file("g"));
    const Listing before = listing(dir.path());
    const pid_t child = ::fork();
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      std::string cause;
      const bool written = writeOutputFile(dir.file("f"), std::string(8192, 'x'), &cause);
      _exit(!written && cause == std::strerror(EFBIG) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "refused with \"" << std::strerror(EFBIG) << "\"";
    EXPECT_EQ(listing(dir.path()), before);
  }
}

// The write ended as a crash would (SIGKILL) before each of its steps: the
// target holds the old or the new contents, all of them, and the next write
// into the folder leaves nothing of the ended one behind.
TEST(OutputFile, AWriteKilledAtAnyStepLeavesTheOldOrTheNewFileAndNothingElse) {
  struct Case {
    const char* what;
    bool exists, hardLinked;
  };
  for (const Case& c : {Case{"a new file", false, false}, Case{"a file of one name", true, false},
                        Case{"a hard-linked file", true, true}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> steps;
    {
      TempDir dir;
      if (c.exists) writeFile(dir.file("f"), kOld);
      if (c.hardLinked) fs::create_hard_link(dir.file("f"), dir.file("g"));
      setOutputStepHook([&](const char* step) { steps.emplace_back(step); });
      ASSERT_TRUE(writeOutputFile(dir.file("f"), kNew));
      setOutputStepHook(nullptr);
    }
    ASSERT_GE(steps.size(), 5u);
    for (size_t stop = 0; stop < steps.size(); ++stop) {
      SCOPED_TRACE("killed before " + steps[stop]);
      TempDir dir;
      if (c.exists) writeFile(dir.file("f"), kOld);
      if (c.hardLinked) fs::create_hard_link(dir.file("f"), dir.file("g"));
      const Listing before = listing(dir.path());
      const pid_t child = ::fork();
      if (child == 0) {
        size_t taken = 0;
        setOutputStepHook([&](const char*) {
          if (taken++ == stop) ::raise(SIGKILL);
        });
        writeOutputFile(dir.file("f"), kNew);
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status));
      const std::string now = fs::exists(dir.file("f")) ? readFile(dir.file("f")) : "(none)";
      EXPECT_TRUE(now == (c.exists ? kOld : "(none)") || now == kNew) << now;
      if (c.hardLinked) {
        EXPECT_EQ(readFile(dir.file("g")), now);
      }

      ASSERT_TRUE(writeOutputFile(dir.file("next"), kNew));
      Listing after = listing(dir.path());
      after.erase("next");
      Listing expected = before;
      if (now == kNew) expected["f"] = after["f"];
      if (c.hardLinked && now == kNew) expected["g"] = after["g"];
      EXPECT_EQ(after, expected) << "before:" << describe(before) << "\nafter:" << describe(after);
    }
  }
}

}  // namespace
}  // namespace qel::platform
