// The importers' temporary inputs: copies of files whose lines end in a
// lone CR, and removing the trees unpacked into the temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/io/import/staging.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// The tests write small files into a private directory tree and check which of them get converted,
// where the copies go and what may be deleted. makeTempFileName makes the copy and redirects the
// path, LineEndConvertedInput ties such a copy to its own lifetime, and removeDirectory deletes an
// unpacked tree while reporting through the host's status text. Sources and neighbouring folders
// must come through untouched.
class TemporaryInputsTest : public ::testing::Test {
 protected:
  TemporaryInputsTest() {
    fs::create_directories(dir.file("tmp"));
    fs::create_directories(dir.file("in"));
  }
  // Declaration order matters: tempDir is built from dir, and host from tempDir.
  TempDir dir;
  // Ends in a slash because names are appended to it directly.
  const std::string tempDir = dir.file("tmp") + "/";
  HeadlessCollectionHost host{tempDir};
};

TEST_F(TemporaryInputsTest, LoneCarriageReturnsAreConvertedIntoACopy) {
  // Only a CR without a following LF calls for a copy: "a\rb\r" becomes "a\r\nb\r\n", while CRLF
  // and plain LF files are left as they are.
  const struct {
    const char* content;
    int result;
  } cases[] = {{"a\rb\r", 1}, {"a\r\nb\r\n", 0}, {"a\nb\n", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    const std::string source = dir.file("in/list.txt");
    writeFile(source, c.content);
    std::string path = source;
    // The path is both input and output: on 1 it names the copy, on 0 it is unchanged.
    EXPECT_EQ(makeTempFileName(tempDir, path), c.result);
    EXPECT_EQ(readFile(source), c.content);
    if (c.result == 1) {
      EXPECT_EQ(path, tempDir + "QEL_list.txt");
      EXPECT_EQ(readFile(path), "a\r\nb\r\n");
    } else {
      EXPECT_EQ(path, source);
    }
  }
  // A missing file gives the same 0 as one that needs no copy, so callers notice it only on
  // opening.
  std::string missing = dir.file("in/none.txt");
  EXPECT_EQ(makeTempFileName(tempDir, missing), 0);
  EXPECT_EQ(missing, dir.file("in/none.txt"));
}

TEST_F(TemporaryInputsTest, AConvertedInputGoesWithItsReader) {
  const std::string source = dir.file("in/cr.csv");
  writeFile(source, "x\ry\r");
  {
    // The inner block ends the object's life, which deletes the copy but not the source.
    const LineEndConvertedInput input(tempDir, source);
    EXPECT_FALSE(input.failed());
    EXPECT_EQ(input.path(), tempDir + "QEL_cr.csv");
    EXPECT_TRUE(fs::exists(input.path()));
  }
  EXPECT_FALSE(fs::exists(tempDir + "QEL_cr.csv"));
  EXPECT_TRUE(fs::exists(source));
  const LineEndConvertedInput plain(tempDir, dir.file("in/list.txt"));
  EXPECT_EQ(plain.path(), dir.file("in/list.txt")) << "a file that needs no copy is read in place";
}

TEST_F(TemporaryInputsTest, RemoveDirectoryOnlyInsideTheTemporaryDirectory) {
  const struct {
    const char* target;
    int result;
    bool removed;
  } cases[] = {
      {"unpacked", 0, true}, {"", 1, false}, {".", 1, false}, {"../outside", 1, false}, {"unpacked/../..", 1, false},
  };
  fs::create_directories(dir.file("outside/keep"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // Built again for each case, since the first one removes it.
    fs::create_directories(tempDir + "unpacked/sub");
    writeFile(tempDir + "unpacked/sub/x.nc", "x");
    host.statusTexts.clear();
    host.runStatus().setStatusText("idle");
    EXPECT_EQ(removeDirectory(host, tempDir, c.target, "Deleting netCDF files..."), c.result);
    EXPECT_EQ(fs::exists(tempDir + "unpacked"), !c.removed);
    EXPECT_TRUE(fs::exists(dir.file("outside/keep")));
    EXPECT_TRUE(fs::exists(tempDir));
    // The previous status text comes back afterwards, also when the removal is refused.
    EXPECT_EQ(host.statusTexts, (std::vector<std::string>{"idle", "Deleting netCDF files...", "idle"}));
  }
  // An absolute target outside is refused as well.
  EXPECT_EQ(removeDirectory(host, "", dir.file("outside"), "x"), 1);
  EXPECT_TRUE(fs::exists(dir.file("outside/keep")));
}

}  // namespace
}  // namespace qel::test
