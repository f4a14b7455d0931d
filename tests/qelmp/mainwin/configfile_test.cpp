/*
 * Writes small settings files to a temporary folder, opens them through RConfigFile and compares
 * the entries returned, the warnings given and what is left on disk. Entries belong to a current
 * group, chosen by setGroup; after a file is read its last group is current, which several tests
 * rely on by reading at once. Changes reach the disk when the object is destroyed or write is
 * called, so tests that check the file let the object go out of scope first. A WarningCapture has
 * to exist before the object whose warnings it collects.
 */
#include "qelmp/session/files/configfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QString>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

using test::readFile;
using test::TempDir;
using test::WarningCapture;
using test::writeFile;
namespace fs = std::filesystem;

QString q(const std::string& s) { return QString::fromStdString(s); }

TEST(RConfigFile, GroupReadTwiceKeepsOnlyItsLastPartAndIsWrittenSorted) {
  TempDir dir;
  const std::string path = dir.file("settings");
  writeFile(path, "[A]\nx = 1\n[B]\ny=2\n[A]\nz = 3\n");
  {
    RConfigFile config(q(path));
    config.setGroup("A");
    // The second [A] replaces the first instead of adding to it, so x is lost and the fallback
    // comes back.
    EXPECT_EQ(config.readEntry("x", "none"), "none");
    EXPECT_EQ(config.readEntry("z"), "3");
    config.setGroup("B");
    EXPECT_EQ(config.readEntry("y"), "2");
  }
  // No entry was set, yet the file that was read is written back on destruction: A before B, and
  // y=2 spaced as y = 2.
  EXPECT_EQ(readFile(path), "[A]\nz = 3\n[B]\ny = 2\n");
}

TEST(RConfigFile, GroupsAndKeysAreOrderedByCharacterCode) {
  TempDir dir;
  const std::string path = dir.file("settings");
  {
    RConfigFile config(q(path));
    config.setGroup("b");
    config.writeEntry("k", 1);
    config.setGroup("B");
    config.writeEntry("b", "2");
    config.writeEntry("a", "1");
    config.writeEntry("B", "0");
  }
  // Capitals have the lower codes: B is 66, a is 97 and b is 98, so key B precedes a, and group B
  // precedes group b.
  EXPECT_EQ(readFile(path), "[B]\nB = 0\na = 1\nb = 2\n[b]\nk = 1\n");
}

TEST(RConfigFile, EntryLinesSplitAtEqualsSigns) {
  // Empty text before the first equals sign is skipped, so "=abc" yields the key abc with no
  // value. Of "a = b = c" the third part is dropped. Blanks are trimmed at the ends of a part but
  // kept inside it, as in "/a b/c".
  const struct {
    const char* line;
    const char* key;
    const char* value;
  } cases[] = {
      {"key =", "key", ""},
      {"=abc", "abc", ""},
      {"a = b = c", "a", "b"},
      {"  k  =  v  ", "k", "v"},
      {"path = /a b/c", "path", "/a b/c"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    writeFile(dir.file("f"), std::string("[G]\n") + c.line + "\n");
    RConfigFile config(q(dir.file("f")));
    // The fallback differs from every expected value, so a key stored with an empty value is told
    // apart from one not found.
    EXPECT_EQ(config.readEntry(c.key, "missing"), c.value);
  }
}

TEST(RConfigFile, MalformedLinesWarnAndTheRestIsRead) {
  TempDir dir;
  // The lines end in CR LF, the fourth is blank and the last has no line end at all; y must still
  // be read as 2, without a stray CR.
  writeFile(dir.file("f"), "x = 1\r\n[G]\r\ngarbage\r\n\r\ny = 2");
  WarningCapture warnings;
  RConfigFile config(q(dir.file("f")));
  EXPECT_EQ(config.readEntry("y"), "2");
  EXPECT_EQ(config.readEntry("x", "none"), "none");
  // Warnings come in file order, and a blank line inside a group counts as a corrupted one.
  EXPECT_EQ(WarningCapture::messages(),
            (std::vector<std::string>{"line `x = 1' out of group", "corrupted line `garbage' in group `G'",
                                      "corrupted line `' in group `G'"}));
}

TEST(RConfigFile, WriteEntryWithoutGroupStoresNothing) {
  TempDir dir;
  const std::string path = dir.file("f");
  {
    WarningCapture warnings;
    RConfigFile config(q(path));
    config.writeEntry("k", "v");
    EXPECT_EQ(WarningCapture::messages(), std::vector<std::string>{"no group set"});
    config.setGroup("G");
    // The value is dropped at once, not held back for the group chosen next.
    EXPECT_EQ(config.readEntry("k", "none"), "none");
  }
  EXPECT_FALSE(fs::exists(path));  // nothing was set, so nothing is written
}

TEST(RConfigFile, ReadNumEntry) {
  TempDir dir;
  writeFile(dir.file("f"), "[G]\nnum = 42\nneg = -7\nbad = 12abc\nempty =\n");
  RConfigFile config(q(dir.file("f")));
  EXPECT_EQ(config.readNumEntry("num", 5), 42);
  EXPECT_EQ(config.readNumEntry("neg", 5), -7);
  // Text that is not wholly a number gives 0, neither the leading 12 nor the fallback 5; the
  // fallback serves only missing and empty entries.
  EXPECT_EQ(config.readNumEntry("bad", 5), 0);
  EXPECT_EQ(config.readNumEntry("empty", 5), 5);
  EXPECT_EQ(config.readNumEntry("missing", 5), 5);
}

TEST(RConfigFile, ReadingAMissingFileCreatesNothing) {
  TempDir dir;
  {
    RConfigFile config(q(dir.file("f")));
    config.setGroup("Setup");
    EXPECT_EQ(config.readEntry("QELMPHOME", "_unknown_"), "_unknown_");
  }
  EXPECT_FALSE(fs::exists(dir.file("f")));
}

// Read-only, a file in any order with groups of its own is read as a
// read-write object reads it, and left byte for byte.
TEST(RConfigFile, AReadOnlyObjectLeavesItsFileAsItWas) {
  TempDir dir;
  const std::string path = dir.file("f");
  // A read-write object would leave this sorted and spaced, as "[A]\nx = 1\n[B]\ny = 2\n", so any
  // write shows up in the comparison.
  const std::string text = "[B]\ny=2\n[A]\nx = 1\n";
  writeFile(path, text);
  {
    RConfigFile config(q(path), RConfigFile::Access::ReadOnly);
    config.setGroup("A");
    EXPECT_EQ(config.readEntry("x"), "1");
    config.setGroup("Font");
    EXPECT_EQ(config.readEntry("fontName", "none"), "none");
  }
  EXPECT_EQ(readFile(path), text);
}

// A settings file of one name is replaced by a new file, which a reader of
// the old one never sees half written; one of several names (hard links)
// is written in place, so that every name has the new settings.
TEST(RConfigFile, ReplacesTheFileAndGivesEveryNameOfItTheNewSettings) {
  TempDir dir;
  const std::string single = dir.file("single"), path = dir.file("f");
  for (const std::string& file : {single, path}) writeFile(file, "[G]\nk = old\n");
  // From here on the file has two names for one inode. Putting a new file under one name would
  // leave the other with the old settings.
  fs::create_hard_link(path, dir.file("link"));
  struct stat before {}, after {};
  ASSERT_EQ(::stat(single.c_str(), &before), 0);
  for (const std::string& file : {single, path}) {
    RConfigFile config(q(file));
    config.writeEntry("k", "new");
  }
  ASSERT_EQ(::stat(single.c_str(), &after), 0);
  EXPECT_EQ(readFile(single), "[G]\nk = new\n");
  EXPECT_NE(after.st_ino, before.st_ino) << "a new file, not the old one rewritten";
  EXPECT_EQ(readFile(path), "[G]\nk = new\n");
  EXPECT_EQ(readFile(dir.file("link")), "[G]\nk = new\n");
}

TEST(RConfigFile, UnreadableFileIsNeverOverwritten) {
  TempDir dir;
  const std::string path = dir.file("f");
  writeFile(path, "[G]\nk = v\n");
  // Anyone may write the file and the folder, nobody may read the file.
  fs::permissions(dir.path(), fs::perms::all, fs::perm_options::replace);
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::replace);
  // The superuser can read a file whatever its mode bits say, so the object is used without
  // privileges. The result 0 means that k could not be read.
  const int result = test::runWithoutPrivileges([&] {
    RConfigFile config(q(path));
    config.setGroup("G");
    config.writeEntry("other", "x");
    return config.readEntry("k", "unread") == "unread" ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  // The test itself needs read permission again before it can compare the contents.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  EXPECT_EQ(readFile(path), "[G]\nk = v\n");
  // The folder was writable, so a new file could have been made there; a count of one shows that
  // none was left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(RConfigFile, FailedWriteWarnsAndClearsTheCurrentGroup) {
  TempDir dir;
  // The parent folder does not exist, so the file cannot be opened for writing.
  const std::string path = dir.file("missing-dir/f");
  WarningCapture warnings;
  RConfigFile config(q(path));
  config.setGroup("G");
  config.writeEntry("k", "v");
  EXPECT_FALSE(config.write());
  EXPECT_EQ(WarningCapture::messages(), std::vector<std::string>{"could not open for writing `" + path + "'"});
  // k was set just before, but the failed write leaves no current group to find it in.
  EXPECT_EQ(config.readEntry("k", "none"), "none");
}

}  // namespace
}  // namespace qel
