/*
 * Checks the functions that build and take apart file names, mostly from tables of input and
 * expected output. They cover default extensions, archive types, splitting, relative paths,
 * trailing separators, and the places for data, information and temporary files. Most work on text
 * alone; the choice of the information file's place and of the temporary directory also depends on
 * the file system or the environment.
 */
#include "qelmp/session/files/apppaths.h"
#include "qelmp/session/files/filepaths.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::writeFile;

TEST(FilePaths, AppendDefaultExtension) {
  // The result is 1 only when an extension was added. The filter's first pattern supplies it, so
  // (*.txt *.csv) turns new into new.txt, while * and *.* supply none. An extension already there
  // is kept even if the filter names another, and a dot in a directory name does not count:
  // /data.d/new becomes /data.d/new.var.
  const struct {
    const char* name;
    const char* filter;
    int result;
    const char* expected;
  } cases[] = {
      {"/data/new", "Collection Files (*.var)", 1, "/data/new.var"},
      {"/data/new.var", "Collection Files (*.var)", 0, "/data/new.var"},
      {"/data/new.txt", "Collection Files (*.var)", 0, "/data/new.txt"},
      {"/data.d/new", "Collection Files (*.var)", 1, "/data.d/new.var"},
      {"new", "All Files (*.*)", 0, "new"},
      {"new", "Spreadsheets (*.txt *.csv)", 1, "new.txt"},
      {"new", "Everything (*)", 0, "new"},
      {"new", "", 0, "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " | " + c.filter);
    QString name = c.name;
    EXPECT_EQ(appendDefaultExtension(&name, c.filter), c.result);
    EXPECT_EQ(name, c.expected);
  }
}

TEST(FilePaths, ArchiveType) {
  // The gzip test comes first and looks anywhere in the name, so a.gz.zip counts as gzip.
  // Extensions are recognised in all lower or all upper case, which is why a.Zip is no archive.
  const struct {
    const char* name;
    int type;
  } cases[] = {{"a.nc.gz", kArchiveGzip}, {"a.tar.GZ", kArchiveGzip}, {"a.gz.zip", kArchiveGzip},
               {"a.zip", kArchiveZip},    {"a.ZIP", kArchiveZip},     {"a.tgz", kArchiveTgz},
               {"a.TGZ", kArchiveTgz},    {"a.nc", kArchiveNone},     {"a.Zip", kArchiveNone}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(archiveType(c.name), c.type);
  }
}

TEST(FilePaths, SplittingNames) {
  QString dir, base, ext, name;
  // The split is at the last dot, and the dot stays with the extension: x.tar.gz gives x.tar and
  // .gz.
  dcmpnamEx("/data/x.tar.gz", &dir, &base, &ext);
  EXPECT_EQ(dir, "/data/");
  EXPECT_EQ(base, "x.tar");
  EXPECT_EQ(ext, ".gz");
  dcmpnamEx("/data/noext", &dir, &base, &ext);
  EXPECT_EQ(base, "noext");
  EXPECT_EQ(ext, "");
  dcmpnam("relative/file.var", &dir, &name);
  // A relative directory is made absolute with the current directory.
  EXPECT_EQ(dir, QDir::currentPath() + "/relative/");
  EXPECT_EQ(name, "file.var");
}

TEST(FilePaths, RelativeAndFullPaths) {
  // Each row is converted and then converted back. A path outside the base stays absolute, and the
  // way back must recognise this and not put the base in front of it.
  const struct {
    const char* full;
    const char* base;
    const char* relative;
  } cases[] = {
      {"/home/u/data/a.var", "/home/u/", "data/a.var"},
      {"/other/a.var", "/home/u/", "/other/a.var"},
      {"/x/home/u/a.var", "/home/u/", "/x/home/u/a.var"},  // the base must lead the path
      {"/home/u/a.var", "", "/home/u/a.var"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.full);
    QString relative, full;
    PathFull2Rel(&relative, c.full, c.base);
    EXPECT_EQ(relative, c.relative);
    PathRel2Full(relative, &full, c.base);
    EXPECT_EQ(full, c.full);
  }
}

TEST(FilePaths, ValidateFileNameAndTrailingSeparators) {
  // Space, slash and colon all become underscores, so this suits a bare file name and not a whole
  // path.
  QString name = "a b/c:d";
  ValidateFileName(&name);
  EXPECT_EQ(name, "a_b_c_d");

  // Whatever its name says, the function ends the path with a forward slash, and a final backslash
  // is replaced by one. Existing slashes are not reduced, and an empty path becomes "/", the root
  // directory.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"/tmp", "/tmp/"}, {"/tmp/", "/tmp/"}, {"C:\\temp\\", "C:\\temp/"}, {"/tmp//", "/tmp//"}, {"", "/"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string path = c.in;
    addTrailingBackslash(path);
    EXPECT_EQ(path, c.out);
  }
}

TEST(FilePaths, DataFilePaths) {
  // Palettes and macros are looked up in the user's local tree, gazetteers and coast files in the
  // installation.
  AppPaths paths;
  paths.localDir = "/home/u/qel_local/";
  paths.includeDir = "/opt/qel/include/";
  paths.coastDir = "/opt/qel/coast/";
  EXPECT_EQ(getPaletteFilePath(paths, "rainbow"), "/home/u/qel_local/palettes/rainbow.pal");
  EXPECT_EQ(getPaletteFilePath(paths, "Rainbow.PAL"), "/home/u/qel_local/palettes/Rainbow.PAL");
  EXPECT_EQ(getPaletteFilePath(paths, ""), "/home/u/qel_local/palettes/");
  EXPECT_EQ(getMacroPath(paths, "sigma.mac"), "/home/u/qel_local/macros/sigma.mac");
  EXPECT_EQ(getMacroPath(paths, ""), "/home/u/qel_local/macros/");
  EXPECT_EQ(getGazetteerPath(paths, "GazetteerGEBCO.gzt"), "/opt/qel/include/gazetteers/GazetteerGEBCO.gzt");
  EXPECT_EQ(getCoastFilePath(paths, "GlobHR/", "", "coast.cdt"), "/opt/qel/coast/GlobHR/coast.cdt");
  // The trailing backslash of the first part becomes a slash; the row above shows that an empty
  // second part adds no extra separator.
  EXPECT_EQ(getCoastFilePath(paths, "GlobHR\\", "rivers", "r.cdt"), "/opt/qel/coast/GlobHR/rivers/r.cdt");
}

TEST(FilePaths, InformationFileGoesToTheTemporaryDirectoryOnlyWhenItMust) {
  TempDir dir;
  AppPaths paths;
  paths.tempDir = dir.file("tmp/");
  InfoFileSource c;
  c.directory = dir.path() + "/";
  c.name = "ocean";
  c.sourcePath = dir.file("ocean.nc");
  c.randomTag = "QEL1234";
  c.dataSource = 2;
  EXPECT_EQ(getInfoFilePath(paths, c), dir.file("ocean.info"));

  // A remote source sends the file to the temporary directory although c.directory is still
  // writable. The scheme is recognised in upper case too, and the tag is put before the name
  // there.
  c.sourcePath = "HTTP://server/dods/ocean.nc";
  EXPECT_EQ(getInfoFilePath(paths, c), paths.tempDir + "QEL1234_ocean.info");

  // Now the source is local again, but its directory does not exist and so cannot take the file.
  c.sourcePath = "/nowhere/ocean.nc";
  c.directory = "/nowhere/";
  EXPECT_EQ(getInfoFilePath(paths, c), paths.tempDir + "QEL1234_ocean.info");
  c.dataSource = 1;  // station files keep their information file beside them
  EXPECT_EQ(getInfoFilePath(paths, c), "/nowhere/ocean.info");
}

TEST(FilePaths, SystemTemporaryDirectory) {
  {
    // The order is TMP, then TEMP, then the system's own choice, and a missing trailing slash is
    // added. Each block sets or clears both variables, so values from the surrounding environment
    // cannot interfere.
    ScopedEnv tmp("TMP", "/var/tmp1/"), temp("TEMP", "/var/tmp2");
    EXPECT_EQ(getSystemTempDir(), "/var/tmp1/");
  }
  {
    ScopedEnv tmp("TMP", std::nullopt), temp("TEMP", "/var/tmp2");
    EXPECT_EQ(getSystemTempDir(), "/var/tmp2/");
  }
  TempDir dir;
  {
    ScopedEnv tmp("TMP", std::nullopt), temp("TEMP", std::nullopt), tmpdir("TMPDIR", dir.path());
    // The expected path is made canonical because the result has symbolic links resolved.
    EXPECT_EQ(getSystemTempDir(), std::filesystem::canonical(dir.path()).string() + "/");
  }
  {
    // A TMPDIR that does not exist is passed over in favour of /tmp/.
    ScopedEnv tmp("TMP", std::nullopt), temp("TEMP", std::nullopt), tmpdir("TMPDIR", dir.file("missing"));
    EXPECT_EQ(getSystemTempDir(), "/tmp/");
  }
}

}  // namespace
}  // namespace qel
