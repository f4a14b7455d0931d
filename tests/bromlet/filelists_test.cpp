/*
 * Checks the file-list functions against a small directory tree on disk that is rebuilt for each
 * test. The tests pass wildcard patterns and compare the names, counts, byte totals or remaining
 * files with what the tree holds. Names come back through a callback, a tab-separated buffer or a
 * list file. Expected values depend on the names and sizes written in the fixture, so changing a
 * file there changes several tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bromlet/filelists.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::readFile;
using qel::test::TempDir;
using qel::test::writeFile;
namespace fs = std::filesystem;

namespace {

// Moves both timestamps back from now; an age of 2 days subtracts 172800 seconds.
void setAge(const std::string& path, double days) {
  utimbuf times;
  times.actime = times.modtime = std::time(nullptr) - static_cast<std::time_t>(days * 86400);
  utime(path.c_str(), &times);
}

class FileListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three top-level matches hold 5, 3 and 1 bytes, which gives the total of 9 expected
    // below.
    writeFile(dir.file("b.pal"), "12345");
    writeFile(dir.file("a.pal"), "123");
    writeFile(dir.file("C.PAL"), "1");
    writeFile(dir.file("x.txt"), "");
    fs::create_directories(dir.file("sub/deeper"));
    writeFile(dir.file("sub/s.pal"), "");
    writeFile(dir.file("sub/deeper/d.pal"), "");
  }
  TempDir dir;
};

}  // namespace

TEST_F(FileListFixture, ListsMatchingNamesInOrderCaseInsensitively) {
  std::vector<std::string> names;
  const int n = GenerateFileList((dir.path() + "/*.pal").c_str(), [&](const char* s) { names.push_back(s); }, 0);
  EXPECT_EQ(n, 3);
  // Matching ignores case but the order does not: capital C sorts before a.
  EXPECT_EQ(names, (std::vector<std::string>{"C.PAL", "a.pal", "b.pal"}));
  names.clear();
  GenerateFileList((dir.path() + "/*.pal").c_str(), [&](const char* s) { names.push_back(s); }, 1);
  EXPECT_EQ(names, (std::vector<std::string>{"C", "a", "b"}));
  EXPECT_EQ(GenerateFileList((dir.path() + "/*.none").c_str(), nullptr, 0), 0);
}

TEST_F(FileListFixture, FileListStringStopsBeforeTheCapacity) {
  char out[64];
  EXPECT_EQ(GenerateFileListString((dir.path() + "/*.pal").c_str(), out, sizeof out, 1), 3);
  EXPECT_STREQ(out, "C\ta\tb");
  // Room for the first name only.
  char small[8] = "garbage";
  // Six bytes hold the five characters of C.PAL and the terminator; -1 reports that the list was
  // cut short.
  EXPECT_EQ(GenerateFileListString((dir.path() + "/*.pal").c_str(), small, 6, 0), -1);
  EXPECT_STREQ(small, "C.PAL");
  // Not even the first name fits: nothing is written past the buffer.
  char tiny[4] = "xyz";
  EXPECT_EQ(GenerateFileListString((dir.path() + "/*.pal").c_str(), tiny, 4, 0), 0);
  EXPECT_STREQ(tiny, "");
  EXPECT_EQ(GenerateFileListString((dir.path() + "/*.none").c_str(), out, sizeof out, 0), 0);
  EXPECT_STREQ(out, "");
}

TEST_F(FileListFixture, WalkListsFullPathsRecursivelyIntoAListFile) {
  const std::string listFile = dir.file("list.lst");
  // The old line must be gone afterwards, since the walk replaces the list's contents.
  writeFile(listFile, "stale\n");
  std::vector<std::string> paths;
  const fs::path before = fs::current_path();
  GenerateFileListEx(dir.path().c_str(), "*.pal", 1, [&](const char* s) { paths.push_back(s); },
                     listFile.c_str(), 0);
  EXPECT_EQ(fs::current_path(), before);
  // A directory's own files come before those of its subdirectories.
  const std::vector<std::string> expected = {dir.file("C.PAL"), dir.file("a.pal"), dir.file("b.pal"),
                                             dir.file("sub/s.pal"), dir.file("sub/deeper/d.pal")};
  EXPECT_EQ(paths, expected);
  std::string lines;
  for (const auto& p : expected) lines += p + "\n";
  EXPECT_EQ(readFile(listFile), lines);

  paths.clear();
  // Without recursion the two files under sub drop out; the last argument strips extensions but
  // keeps the directory.
  GenerateFileListEx(dir.path().c_str(), "*.pal", 0, [&](const char* s) { paths.push_back(s); }, "", 1);
  EXPECT_EQ(paths, (std::vector<std::string>{dir.file("C"), dir.file("a"), dir.file("b")}));
}

TEST_F(FileListFixture, ChildDirectoriesAndMatchingInfo) {
  FindData found;
  auto search = FindFirstChildDir((dir.path() + "/*.*").c_str(), &found);
  ASSERT_TRUE(search);
  EXPECT_EQ(found.name, "sub");
  EXPECT_EQ(IsChildDir(&found), 1);
  // The directory deeper is a grandchild, so sub is the only result.
  EXPECT_EQ(FindNextChildDir(search, &found), 0);
  EXPECT_FALSE(FindFirstChildDir((dir.path() + "/sub/deeper/*.*").c_str(), &found));

  // Starts nonzero so that a total left unwritten would show.
  uint32_t total = 99;
  EXPECT_EQ(GetMatchingFilesInfo((dir.path() + "/*.pal").c_str(), &total), 3);
  EXPECT_EQ(total, 9u);
  EXPECT_EQ(GetMatchingFilesInfo((dir.path() + "/*.none").c_str(), &total), 0);
  EXPECT_EQ(total, 0u);
}

TEST_F(FileListFixture, DeleteOldFilesByAgeInDays) {
  setAge(dir.file("a.pal"), 5);
  setAge(dir.file("b.pal"), 2);
  setAge(dir.file("C.PAL"), 0);
  DeleteOldFiles((dir.path() + "/*.pal").c_str(), 3);
  EXPECT_FALSE(fs::exists(dir.file("a.pal")));
  EXPECT_TRUE(fs::exists(dir.file("b.pal")));
  // A limit of zero still spares a file stamped with the current time, while b.pal, two days old,
  // goes.
  DeleteOldFiles((dir.path() + "/*.pal").c_str(), 0);
  EXPECT_FALSE(fs::exists(dir.file("b.pal")));
  EXPECT_TRUE(fs::exists(dir.file("C.PAL")));  // written today
  EXPECT_TRUE(fs::exists(dir.file("x.txt")));  // did not match
}
