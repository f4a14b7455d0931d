// Gathered writes: pieces from many places laid out one after the other in
// the file, mixed with the handle's own buffered writes before and after;
// handles reopened on other files; runs written out and synced as they go.
#include <gtest/gtest.h>

#include <cstdint>
#include <sys/uio.h>

#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "qelmp/collection/binary_file.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

struct GatheredCase {
  const char* what;
  std::vector<size_t> sizes;  // of the pieces, in order
};

class GatheredWriteTest : public ::testing::TestWithParam<GatheredCase> {};

// A buffered write, the pieces, and a buffered write again: the file holds
// the three one after the other, and a read through the handle sees them.
TEST_P(GatheredWriteTest, PiecesLandBehindWhatWasWrittenAndBeforeWhatFollows) {
  const TempDir dir;
  const std::string path = dir.file("gathered.bin");
  std::string pieceBytes;
  for (size_t i = 0; i < GetParam().sizes.size(); ++i)
    pieceBytes += std::string(GetParam().sizes[i], static_cast<char>('a' + i % 26));
  std::vector<iovec> pieces;
  size_t at = 0;
  for (const size_t size : GetParam().sizes) {
    pieces.push_back({pieceBytes.data() + at, size});
    at += size;
  }
  const std::string before = "head", after = "tail";
  BinaryFile file;
  ASSERT_TRUE(file.open(path, "wb+"));
  ASSERT_TRUE(file.writeAt(0, before.data(), before.size()));
  ASSERT_TRUE(file.writeGathered(static_cast<int64_t>(before.size()), pieces));
  const auto end = static_cast<int64_t>(before.size() + pieceBytes.size());
  EXPECT_EQ(file.position(), end);
  ASSERT_TRUE(file.writeAt(end, after.data(), after.size()));
  std::string read(pieceBytes.size(), '\0');
  ASSERT_TRUE(file.readAt(static_cast<int64_t>(before.size()), read.data(), read.size()));
  EXPECT_EQ(read, pieceBytes);
  ASSERT_TRUE(file.close());
  EXPECT_EQ(readFile(path), before + pieceBytes + after);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, GatheredWriteTest,
    ::testing::Values(GatheredCase{"none", {}}, GatheredCase{"one", {5000}},
                      GatheredCase{"empty ones among them", {0, 17, 0, 0, 240, 0}},
                      GatheredCase{"more than one write takes", std::vector<size_t>(IOV_MAX + 77, 3)},
                      GatheredCase{"larger than the handle's buffer", {BinaryFile::kDefaultBuffer * 3, 1}}),
    [](const ::testing::TestParamInfo<GatheredCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// One handle opened on file after file keeps its buffer: what a file shows
// is its own bytes, never what the buffer held of the one before, and what
// an abandoned file left buffered reaches no file.
TEST(BinaryFileReopenTest, EachOpenSeesItsOwnFileAndAbandonedBytesGoNowhere) {
  const TempDir dir;
  const std::string first = dir.file("first.bin"), second = dir.file("second.bin");
  writeFile(second, "second's own bytes");
  BinaryFile file;
  ASSERT_TRUE(file.open(first, "wb+"));
  ASSERT_TRUE(file.writeAt(0, "first file", 10));
  ASSERT_TRUE(file.close());

  ASSERT_TRUE(file.open(second, "rb+"));
  std::string read(18, '\0');
  ASSERT_TRUE(file.readAt(0, read.data(), read.size()));
  EXPECT_EQ(read, "second's own bytes");
  ASSERT_TRUE(file.writeAt(0, "undone", 6));
  file.abandon();

  ASSERT_TRUE(file.open(first, "rb"));
  std::string again(10, '\0');
  ASSERT_TRUE(file.readAt(0, again.data(), again.size()));
  EXPECT_EQ(again, "first file");
  ASSERT_TRUE(file.close());
  EXPECT_EQ(readFile(second), "second's own bytes");
}

// A file written front to back in runs, each sent on to the disk, is synced
// in the background every few megabytes while the runs go on: the file's
// own sync and its close still succeed, and the file holds every run.
TEST(BinaryFileWritebackTest, RunsSyncedInTheBackgroundLandWhole) {
  const TempDir dir;
  const std::string path = dir.file("runs.bin");
  constexpr size_t kRun = size_t{1} << 20;
  constexpr int kRuns = 13;
  std::string expected;
  BinaryFile file;
  ASSERT_TRUE(file.open(path, "wb+"));
  for (int r = 0; r < kRuns; ++r) {
    std::string run(kRun, static_cast<char>('A' + r));
    run.replace(0, 4, std::to_string(1000 + r));
    ASSERT_TRUE(file.writeAt(static_cast<int64_t>(expected.size()), run.data(), run.size()));
    ASSERT_TRUE(file.startWriteback());
    expected += run;
  }
  ASSERT_TRUE(file.sync());
  ASSERT_TRUE(file.close());
  EXPECT_TRUE(readFile(path) == expected);
}

}  // namespace
}  // namespace qel::test
