/*
 * Checks path splitting, conversion between full and base-relative paths, and the clean-up of
 * names and directories, for backslash paths with drives and for slash paths. The wrappers
 * full2rel and rel2full give each conversion its own buffer of kPathCapacity characters and return
 * a string, so tables of cases can compare results by value and one conversion can feed the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bromlet/paths.h"

using namespace bromlet;

namespace {

std::string full2rel(const char* full, const char* base) {
  char rel[kPathCapacity];
  PathFull2Rel(rel, full, base);
  return rel;
}

std::string rel2full(const char* rel, const char* base) {
  char full[kPathCapacity];
  PathRel2Full(rel, full, base);
  return full;
}

}  // namespace

TEST(Dcmpnam, SplitsDriveDirectoryNameAndExtension) {
  char dir[kPathCapacity], name[kPathCapacity], base[kPathCapacity], ext[kPathCapacity];
  dcmpnam("C:\\data\\col.var", dir, name);
  EXPECT_STREQ(dir, "C:\\data\\");
  EXPECT_STREQ(name, "col.var");
  // The extension runs from the last dot of the name and keeps that dot. Dots in the directory do
  // not count, so a.b stays whole here and dir.x/noext below has no extension.
  dcmpnamEx("/home/u/a.b/col.tar.gz", dir, base, ext);
  EXPECT_STREQ(dir, "/home/u/a.b/");
  EXPECT_STREQ(base, "col.tar");
  EXPECT_STREQ(ext, ".gz");
  dcmpnamEx("plain", dir, base, ext);
  EXPECT_STREQ(dir, "");
  EXPECT_STREQ(base, "plain");
  EXPECT_STREQ(ext, "");
  dcmpnamEx("dir.x/noext", dir, base, ext);
  EXPECT_STREQ(base, "noext");
  EXPECT_STREQ(ext, "");
}

TEST(PathFull2Rel, TableOfCases) {
  struct Case {
    const char* full;
    const char* base;
    const char* rel;
  };
  // Drive paths match the base without regard to case. Outside the base but on its drive, only
  // "C:" is dropped and the leading backslash stays. On another drive, a directory that matches
  // the base's is dropped after the drive letter, giving D:b\f.txt.
  const std::vector<Case> cases = {
      {"C:\\Data\\Sub\\f.txt", "c:\\data\\", "Sub\\f.txt"},
      {"C:\\Data\\Sub\\f.txt", "C:\\Data\\Sub\\", "f.txt"},
      {"C:\\Data\\Sub\\f.txt", "C:\\other\\", "\\Data\\Sub\\f.txt"},
      {"D:\\a\\b\\f.txt", "C:\\a\\", "D:b\\f.txt"},
      {"D:\\a\\f.txt", "C:\\a\\", "D:\\a\\f.txt"},
      {"/home/u/data/x.var", "/home/u/", "data/x.var"},
      {"/home/u/x.var", "/home/u/", "x.var"},
      {"/opt/x.var", "/home/u/", "/opt/x.var"},
      // POSIX paths compare exactly: another case is another directory.
      {"/Home/u/x.var", "/home/u/", "/Home/u/x.var"},
  };
  for (const Case& c : cases) EXPECT_EQ(full2rel(c.full, c.base), c.rel) << c.full << " against " << c.base;
}

TEST(PathRel2Full, InvertsPathFull2Rel) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"C:\\Data\\Sub\\f.txt", "C:\\Data\\"}, {"C:\\Data\\Sub\\f.txt", "C:\\other\\"},
      {"D:\\a\\b\\f.txt", "C:\\a\\"},         {"/home/u/data/x.var", "/home/u/"},
      {"/opt/x.var", "/home/u/"},             {"/home/u/x.var", "/home/u/"},
  };
  // Both directions must use the same base: \Data\Sub\f.txt has lost its drive and gets C: back
  // only from C:\other\.
  for (const auto& [full, base] : cases) {
    const std::string rel = full2rel(full, base);
    EXPECT_EQ(rel2full(rel.c_str(), base), full) << "via " << rel;
  }
  EXPECT_EQ(rel2full("D:b\\f.txt", "C:\\a\\"), "D:\\a\\b\\f.txt");
}

TEST(PathHelpers, ValidateCleanAndParent) {
  // A writable array is needed because the name is edited in place; space, slash, backslash and
  // colon each become one underscore, so the length stays the same.
  char name[] = "a b/c\\d:e";
  ValidateFileName(name);
  EXPECT_STREQ(name, "a_b_c_d_e");

  char dir[kPathCapacity] = "  C:\\data  ";
  CleanDirString(dir);
  EXPECT_STREQ(dir, "C:\\data\\");
  char posix[kPathCapacity] = "/home/u";
  CleanDirString(posix);
  EXPECT_STREQ(posix, "/home/u/");
  char done[kPathCapacity] = "/home/u/";
  CleanDirString(done);
  EXPECT_STREQ(done, "/home/u/");
  // A directory of blanks only trims to nothing and still gets a separator, the backslash.
  char empty[kPathCapacity] = "   ";
  CleanDirString(empty);
  EXPECT_STREQ(empty, "\\");

  char out[kPathCapacity];
  GetParentDirectory(out, "C:\\a\\b\\");
  EXPECT_STREQ(out, "C:\\a\\");
  // With or without a closing separator, b is the level removed. The returned pointer addresses a
  // backslash.
  char* last = GetParentDirectory(out, "C:\\a\\b");
  EXPECT_STREQ(out, "C:\\a\\");
  EXPECT_EQ(*last, '\\');
  GetParentDirectory(out, "abc");
  EXPECT_STREQ(out, "a");
  GetParentDirectory(out, "/home/u/data/");
  EXPECT_STREQ(out, "/home/u/");
}
