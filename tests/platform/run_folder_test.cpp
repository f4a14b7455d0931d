// The private folder of a run in the temporary directory, and the removal
// of the folders that earlier runs left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/run_folder.h"
#include "tests/support/test_paths.h"

using namespace qel::platform;
using qel::test::TempDir;
using qel::test::writeFile;
namespace fs = std::filesystem;

namespace {

// Looks at the name itself, so a symbolic link would show its own mode and not that of its target.
fs::perms modeOf(const std::string& path) { return fs::symlink_status(path).permissions(); }

TEST(RunFolder, IsPrivateAndGoesWithTheRun) {
  TempDir dir;
  std::string path;
  {
    // Both folders are alive at once under one parent, so making the second must neither reuse nor
    // remove the first. The end of this block destroys both, which is why path is copied out for
    // the checks after it.
    const RunFolder first(dir.path());
    const RunFolder second(dir.path());
    path = first.path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind(dir.path() + "/" + kRunFolderPrefix, 0), 0u) << path;
    EXPECT_EQ(path.back(), '/');
    // The length is the parent, one slash, the prefix, six characters that tell runs apart, and
    // the closing slash.
    EXPECT_EQ(path.size(), dir.path().size() + 1 + std::string(kRunFolderPrefix).size() + 6 + 1);
    EXPECT_NE(second.path(), path) << "each run a folder of its own";
    EXPECT_EQ(modeOf(path), fs::perms::owner_all);
    // A file is left inside so that the removal has to cope with a folder that is not empty.
    writeFile(path + "QEL123.val", "list");
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(RunFolder, AFolderThatCannotBeMadeSaysWhy) {
  TempDir dir;
  // The parent does not exist, so nothing can be made: an empty path marks the failure and the
  // object keeps the errno value.
  const RunFolder missing(dir.file("no/such/folder"));
  EXPECT_TRUE(missing.path().empty());
  EXPECT_EQ(missing.error(), ENOENT);
}

// A folder as a run leaves it: made with its lock file, the lock file last
// touched `age` ago.
std::string leftFolder(const std::string& parent, const std::string& name, std::chrono::seconds age) {
  const std::string folder = parent + "/" + name;
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_all);
  writeFile(folder + "/.run", "");
  writeFile(folder + "/QEL42.sel", "");
  // Set after the lock file is written, since that write would bring its time back to now.
  fs::last_write_time(folder + "/.run", fs::file_time_type::clock::now() - age);
  return folder;
}

TEST(RunFolder, FoldersOfEndedRunsAreRemovedAndNoOtherOnes) {
  using std::chrono::seconds;
  TempDir dir;
  const std::string parent = dir.path();
  // The first case is old, unlocked and carries the run prefix; the others each lack something
  // that removal depends on, and must survive.
  const struct {
    const char* what;
    std::function<std::string()> make;
    bool removed;
  } cases[] = {
      {"a killed run's", [&] { return leftFolder(parent, "qelmp-AbC123", seconds(3600)); }, true},
      {"a run's that holds its lock", [&] { return leftFolder(parent, "qelmp-held01", seconds(3600)); }, false},
      {"a run's that has just begun", [&] { return leftFolder(parent, "qelmp-young1", seconds(5)); }, false},
      {"a folder without a lock file",
       [&] {
         fs::create_directory(parent + "/qelmp-nolock");
         return parent + "/qelmp-nolock";
       },
       false},
      {"another program's", [&] { return leftFolder(parent, "other-AbC123", seconds(3600)); }, false},
      {"a link to a run folder",
       [&] {
         // The target's name has no run prefix, so only the link could lead a removal to it.
         const std::string target = leftFolder(parent, "target", seconds(3600));
         fs::create_directory_symlink(target, parent + "/qelmp-linked");
         return parent + "/qelmp-linked";
       },
       false},
  };
  std::vector<std::pair<std::string, bool>> made;
  for (const auto& c : cases) made.emplace_back(c.make(), c.removed);
  // The run that holds its folder.
  const int held = ::open((parent + "/qelmp-held01/.run").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // A flock belongs to the open file, not the process, so another open of .run in this same
  // process still meets it. The descriptor stays open until the checks are done.
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

  // Making a run folder also clears out abandoned ones, so every case and the lock must be in
  // place by now.
  const RunFolder run(parent);
  ASSERT_FALSE(run.path().empty());
  for (size_t k = 0; k < made.size(); ++k) {
    SCOPED_TRACE(cases[k].what);
    // Asks about the link itself; following it would test the target instead.
    EXPECT_EQ(!fs::exists(fs::symlink_status(made[k].first)), made[k].second) << made[k].first;
  }
  EXPECT_TRUE(fs::exists(parent + "/target/QEL42.sel")) << "nothing is removed through a link";
  ::close(held);
}

TEST(RunFolder, FoldersOfOtherUsersAreLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a folder of another user, which only root can make";
  TempDir dir;
  const std::string theirs = leftFolder(dir.path(), "qelmp-theirs", std::chrono::seconds(3600));
  // Root could delete these files, so permissions alone would not protect them; apart from the
  // owner, the folder matches the killed run's that is removed above.
  for (const std::string& path : {theirs, theirs + "/.run", theirs + "/QEL42.sel"})
    ASSERT_EQ(::lchown(path.c_str(), 65534, 65534), 0);
  EXPECT_EQ(removeAbandonedRunFolders(dir.path()), 0);
  EXPECT_TRUE(fs::exists(theirs + "/QEL42.sel"));
}

}  // namespace
