/*
 * Exercises the file operations on real files in a temporary directory for each test: copying,
 * attributes, the writability probe, searching, sizes, inserting, deleting by age and line-end
 * conversion. The tests look at return values and also at what is left on disk, since several
 * operations must not leave stray files or touch others. Success is not reported alike everywhere:
 * copyFile returns 0 for it, while setFileAttributes and ConvertEOLFileFormat return 1.
 */
#include "bromlet/files.h"
#include "qelmp/session/files/fileops.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

// Counts the direct entries, hidden files and subdirectories included, by walking to the
// default-constructed end iterator. Tests use it to catch leftover files.
size_t entryCount(const std::string& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Looks at the owner's write bit instead of trying to write, because a privileged user could write
// despite the bit.
bool writable(const std::string& path) {
  return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

TEST(FileOps, CopyFileOverwritesAndReportsFailure) {
  TempDir dir;
  writeFile(dir.file("a"), "new");
  writeFile(dir.file("b"), "old");
  EXPECT_EQ(copyFile(dir.file("a"), dir.file("b")), 0);
  EXPECT_EQ(readFile(dir.file("b")), "new");
  EXPECT_EQ(copyFile(dir.file("missing"), dir.file("c")), 1);
  // A failed copy must not leave an empty target behind.
  EXPECT_FALSE(fs::exists(dir.file("c")));
}

TEST(FileOps, CopyMatchingFilesCopiesRegularFilesAndMakesThemWritable) {
  TempDir dir;
  const std::string src = dir.file("src/"), dst = dir.file("dst/");
  // A directory whose name matches *.pal, to show that only regular files are copied.
  fs::create_directories(src + "sub.pal");
  writeFile(src + "a.pal", "A");
  writeFile(src + "B.PAL", "B");
  writeFile(src + "c.txt", "C");
  // The source is made read-only, so a copy that kept its permissions would fail the writable
  // check below.
  fs::permissions(src + "a.pal", fs::perms::owner_read, fs::perm_options::replace);
  // a.pal and B.PAL make 2: the pattern ignores case and sub.pal is skipped. The target directory
  // does not exist beforehand.
  EXPECT_EQ(copyMatchingFiles(src, dst, "*.pal", kAttrNormal), 2);
  EXPECT_EQ(readFile(dst + "a.pal"), "A");
  EXPECT_EQ(readFile(dst + "B.PAL"), "B");
  EXPECT_TRUE(writable(dst + "a.pal"));
  EXPECT_EQ(entryCount(dst), 2u);
  EXPECT_EQ(copyMatchingFiles(src, dir.file("all/"), "*.*", kAttrNormal), 3);
  // With no source there is nothing to copy, but the target directory is still created.
  EXPECT_EQ(copyMatchingFiles(dir.file("none/"), dir.file("empty/"), "*.*", kAttrNormal), 0);
  EXPECT_TRUE(fs::is_directory(dir.file("empty")));
}

TEST(FileOps, SetFileAttributes) {
  TempDir dir;
  writeFile(dir.file("f"), "x");
  EXPECT_EQ(setFileAttributes(dir.file("f"), kAttrReadOnly), 1);
  EXPECT_FALSE(writable(dir.file("f")));
  // The file is already read-only here; this value must leave it so and still report success.
  EXPECT_EQ(setFileAttributes(dir.file("f"), 3), 1);
  EXPECT_FALSE(writable(dir.file("f")));
  EXPECT_EQ(setFileAttributes(dir.file("f"), kAttrNormal), 1);
  EXPECT_TRUE(writable(dir.file("f")));
}

TEST(FileOps, WritabilityProbeLeavesTheUsersFilesAlone) {
  TempDir dir;
  // A file the probe might be tempted to use by name. Its text must survive, and the count of 1
  // shows that the probe removed whatever it created.
  writeFile(dir.file("tmpfile"), "the user's own file");
  EXPECT_TRUE(isDirWritable(dir.path()));
  EXPECT_TRUE(isDirWritable(dir.path() + "/"));
  EXPECT_EQ(readFile(dir.file("tmpfile")), "the user's own file");
  EXPECT_EQ(entryCount(dir.path()), 1u);
  EXPECT_FALSE(isDirWritable(dir.file("missing")));
  EXPECT_FALSE(fs::exists(dir.file("missing")));
}

TEST(FileOps, WritabilityProbeOfAReadOnlyDirectory) {
  TempDir dir;
  // Opens the parent directory to everyone, so the process without privileges can reach "ro"
  // inside it.
  fs::permissions(dir.path(), fs::perms::all, fs::perm_options::replace);
  fs::create_directory(dir.file("ro"));
  fs::permissions(dir.file("ro"),
                  fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace);
  // Permission bits do not stop a superuser, so the probe has to run without privileges to give a
  // meaningful answer. The 0 means not writable.
  EXPECT_EQ(test::runWithoutPrivileges([&] { return isDirWritable(dir.file("ro")) ? 1 : 0; }), 0);
  EXPECT_EQ(entryCount(dir.file("ro")), 0u);
}

TEST(FileOps, FindFilesRecursive) {
  TempDir dir;
  fs::create_directories(dir.file("a/b"));
  fs::create_directories(dir.file("data.nc.d"));
  writeFile(dir.file("x.nc"), "");
  writeFile(dir.file("a/y.NC"), "");
  writeFile(dir.file("a/b/z.nc.bak"), "");
  writeFile(dir.file("a/b/w.txt"), "");
  writeFile(dir.file(".hidden.nc"), "");

  QStringList flat;
  findFilesRecursive(QString::fromStdString(dir.path()), "*.nc", 0, &flat);
  // Without recursion, directories are listed too. data.nc.d shows that *.nc may match inside a
  // name and not only at its end.
  EXPECT_EQ(flat,
            (QStringList{QString::fromStdString(dir.file(".hidden.nc")), QString::fromStdString(dir.file("data.nc.d")),
                         QString::fromStdString(dir.file("x.nc"))}));

  QStringList deep;
  findFilesRecursive(QString::fromStdString(dir.path()), "*.nc", 1, &deep);
  // With recursion, the directory data.nc.d drops out and files from the subdirectories join in,
  // y.NC despite its case. The list is ordered by full path, so a/b/z.nc.bak comes before a/y.NC.
  EXPECT_EQ(deep, (QStringList{QString::fromStdString(dir.file(".hidden.nc")),
                               QString::fromStdString(dir.file("a/b/z.nc.bak")),
                               QString::fromStdString(dir.file("a/y.NC")), QString::fromStdString(dir.file("x.nc"))}));
}

TEST(FileOps, MatchingFilesSize) {
  TempDir dir;
  writeFile(dir.file("a.dob"), std::string(1000, 'x'));
  writeFile(dir.file("b.DOB"), std::string(24, 'x'));
  writeFile(dir.file("c.hob"), std::string(7, 'x'));
  // 1000 + 24 = 1024, since b.DOB matches despite its case; *.* adds the 7 bytes of c.hob to make
  // 1031.
  EXPECT_EQ(getMatchingFilesSize(dir.file("*.dob")), 1024);
  EXPECT_EQ(getMatchingFilesSize(dir.file("*.*")), 1031);
  EXPECT_EQ(getMatchingFilesSize(dir.file("*.var")), 0);
}

TEST(FileOps, InsertFileCopiesTextUnchanged) {
  TempDir dir;
  // A line of 1200 characters and a last line without an end would reveal a copy that splits long
  // lines or adds a newline.
  const std::string text = "line one\n" + std::string(1200, 'p') + "\nlast without end";
  writeFile(dir.file("prolog"), text);
  std::FILE* out = std::fopen(dir.file("doc").c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fputs("head\n", out);
  InsertFile(out, dir.file("prolog"));
  // A missing file adds nothing and leaves the stream usable.
  InsertFile(out, dir.file("missing"));
  std::fclose(out);
  EXPECT_EQ(readFile(dir.file("doc")), "head\n" + text);
}

TEST(FileOps, DeleteOldFilesKeepsTodaysFiles) {
  TempDir dir;
  writeFile(dir.file("today.tmp"), "");
  writeFile(dir.file("old.tmp"), "");
  writeFile(dir.file("old.keep"), "");
  // 48 hours back falls on an earlier day whatever the time at which the test runs.
  const auto twoDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(dir.file("old.tmp"), twoDaysAgo);
  fs::last_write_time(dir.file("old.keep"), twoDaysAgo);
  DeleteOldFiles(dir.file("*.tmp").c_str(), 0);
  EXPECT_TRUE(fs::exists(dir.file("today.tmp")));
  EXPECT_FALSE(fs::exists(dir.file("old.tmp")));
  EXPECT_TRUE(fs::exists(dir.file("old.keep")));
  // With 0 days today's file stayed; -1 moves the limit so that it goes as well.
  DeleteOldFiles(dir.file("*.tmp").c_str(), -1);
  EXPECT_FALSE(fs::exists(dir.file("today.tmp")));
}

// A file converted into itself: every name of it (a hard link) has the
// new line ends, and nothing is left beside it.
TEST(FileOps, InPlaceLineEndConversionGivesEveryNameOfTheFileTheNewText) {
  TempDir dir;
  writeFile(dir.file("f"), "a\r\nb\r\n");
  // Both names share one file. Writing a new file and renaming it over "f" would leave "link" with
  // the old text, so the conversion has to write into the existing file.
  fs::create_hard_link(dir.file("f"), dir.file("link"));
  EXPECT_EQ(ConvertEOLFileFormat(dir.file("f").c_str(), dir.file("f").c_str(), bromlet::kEolDropCr), 1);
  EXPECT_EQ(readFile(dir.file("f")), "a\nb\n");
  EXPECT_EQ(readFile(dir.file("link")), "a\nb\n");
  EXPECT_EQ(entryCount(dir.path()), 2u);
}

}  // namespace
}  // namespace qel
