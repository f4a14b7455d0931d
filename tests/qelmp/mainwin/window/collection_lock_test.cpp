// The lock of a collection decides by itself whether another instance of
// the program has it open for changes: a lock file that nobody holds, left
// by a run that was killed (of this user or another), blocks nobody; one
// that cannot be opened to be locked is told as such, with its name, whose
// it is and who can remove it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/userinfo.h"
#include "tests/qelmp/mainwin/window/menu_collection_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// While it lives, the process works with the rights of the user "nobody"
// (its effective ids), as a user who is not root does.
class AsNobody {
 public:
  AsNobody() : active_(::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0) {}
  ~AsNobody() {
    if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
  }
  AsNobody(const AsNobody&) = delete;
  AsNobody& operator=(const AsNobody&) = delete;
  bool active() const { return active_; }

 private:
  bool active_;
};

class CollectionLockTest : public CollectionMenuTest {
 protected:
  // Whether somebody holds the lock of the collection: a lock taken here
  // (an open file of its own, as another instance has) fails then.
  bool lockHeld() const {
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
  }

  // Everything below the test's folder belongs to "nobody" from now on.
  void handToNobody() {
    for (const auto& entry : fs::recursive_directory_iterator(root.path()))
      ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
    ASSERT_EQ(::lchown(root.path().c_str(), kNobody, kNobody), 0);
  }

  const std::string lockFile = root.file("data/.a24.lock");
};

const std::string kOpenedReadOnly = "\n\nIt is opened read-only here: data may not be modified.";

struct LockFileCase {
  const char* what;
  bool asNobody;                                  // the window runs as "nobody", the lock file is root's
  std::function<void(const std::string&)> leave;  // leaves the lock file as the case has it
  int writable;
  std::string told;  // the message; the lock file's path stands for "%s"
  // Who may remove a lock file that cannot be locked: the user ("remove
  // it"), or its owner (root) where the folder is root's and sticky.
  bool stickyRootFolder = false;
};

std::string removalAdvice(uid_t owner, bool userMayRemove) {
  const std::string name = platform::userNameOf(owner);
  return "\n\nThe lock file belongs to " + name +
         ". If no instance of the program has the collection open, it is left over from one that ended: " +
         (userMayRemove ? std::string("remove it") : "ask " + name + " or the owner of its folder to remove it") +
         ", and the collection opens for changes again.";
}

TEST_F(CollectionLockTest, OnlyAHeldLockMakesTheCollectionReadOnly) {
  int heldElsewhere = -1;
  const LockFileCase cases[] = {
      {"no lock file", false, [](const std::string&) {}, 1, ""},
      {"a lock file left by a killed run", false, [](const std::string& f) { writeFile(f, ""); }, 1, ""},
      {"a lock file of another user, left by a killed run", true,
       [](const std::string& f) {
         writeFile(f, "");
         fs::permissions(
             f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
       },
       1, ""},
      {"a lock held by another instance", false,
       [&heldElsewhere](const std::string& f) {
         heldElsewhere = ::open(f.c_str(), O_RDWR | O_CREAT, 0644);
         ASSERT_EQ(::flock(heldElsewhere, LOCK_EX | LOCK_NB), 0);
       },
       0,
       "Collection\n\n" + root.file("data/a24") + "\n\nis open for changes in another instance of the program." +
           kOpenedReadOnly},
      {"a lock file that is a link", false, [](const std::string& f) { fs::create_symlink("/etc/hostname", f); }, 0,
       "The lock file\n\n%s\n\ncannot be opened for locking: Is a symbolic link, which is not followed."},
      {"a lock file of another user that nobody else may read", true,
       [](const std::string& f) {
         writeFile(f, "");
         fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
       },
       0, "The lock file\n\n%s\n\ncannot be opened for locking: Permission denied."},
      {"a lock file of another user that nobody else may read, in a shared folder", true,
       [](const std::string& f) {
         writeFile(f, "");
         fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
       },
       0, "The lock file\n\n%s\n\ncannot be opened for locking: Permission denied.", true},
  };
  for (const LockFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.asNobody && ::geteuid() != 0) {
      std::printf("skipped \"%s\": only root can leave a lock file of another user\n", c.what);
      continue;
    }
    fs::remove(lockFile);
    c.leave(lockFile);
    const size_t before = prompter.prompts().size();
    {
      std::optional<AsNobody> nobody;
      if (c.asNobody) {
        handToNobody();
        ASSERT_EQ(::lchown(lockFile.c_str(), 0, 0), 0);
        if (c.stickyRootFolder) {
          ASSERT_EQ(::chown(root.file("data").c_str(), 0, 0), 0);
          ASSERT_EQ(::chmod(root.file("data").c_str(), 01777), 0);
        }
        nobody.emplace();
        ASSERT_TRUE(nobody->active());
      }
      openCollectionFromMenu();
      EXPECT_EQ(window->session().collection.writable, c.writable);
      if (c.writable) {
        EXPECT_TRUE(lockHeld()) << "the window holds the lock";
      }
      window->session().collection.close(true);
    }
    std::vector<std::string> told;
    for (size_t k = before; k < prompter.prompts().size(); ++k) told.push_back(prompter.prompts()[k].text);
    std::string expected = c.told;
    if (const size_t at = expected.find("%s"); at != std::string::npos) {
      expected.replace(at, 2, lockFile);
      expected += "\n\nWhether another instance of the program has the collection\n\n" + root.file("data/a24") +
                  "\n\nopen for changes cannot be told." +
                  removalAdvice(c.asNobody ? 0 : ::geteuid(), !c.stickyRootFolder) + kOpenedReadOnly;
    }
    EXPECT_EQ(told, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
    if (c.stickyRootFolder) {
      ASSERT_EQ(::chmod(root.file("data").c_str(), 0755), 0);
    }
    if (heldElsewhere >= 0) {
      EXPECT_TRUE(fs::exists(lockFile)) << "another's lock file stays";
      ::close(heldElsewhere);
      heldElsewhere = -1;
    }
  }
}

// A lock file made under a umask that keeps others out is made readable for
// all: another user's instance can then lock it once this one has ended,
// instead of taking the collection read-only until somebody removes it.
TEST_F(CollectionLockTest, ALockFileMadeUnderAStrictUmaskCanBeLockedByOthers) {
  const mode_t before = ::umask(077);
  openCollectionFromMenu();
  ::umask(before);
  struct stat st {};
  ASSERT_EQ(::stat(lockFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0444, 0444u);
  EXPECT_EQ(st.st_mode & 0022, 0u) << "nobody else may write it";
  EXPECT_TRUE(lockHeld());
}

}  // namespace
}  // namespace qel::test
