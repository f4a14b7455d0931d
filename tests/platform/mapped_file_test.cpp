// A whole file mapped for reading: what a reader sees of missing, empty and
// ordinary files, small ones (read) and large ones (mapped) alike, and that
// a moved mapping stays with its new owner.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

#include "platform/mapped_file.h"
#include "tests/support/test_paths.h"

using qel::platform::MappedFile;
using qel::test::TempDir;
using qel::test::writeFile;

namespace {

std::string bytesOf(const MappedFile& file) {
  return std::string(reinterpret_cast<const char*>(file.data()), file.size());
}

TEST(MappedFile, ShowsWhatTheFileHolds) {
  TempDir dir;
  const std::string path = dir.path() + "/layer.cdt";
  const std::string content("\x03\x00\x00\x00\x02\x00\x00\x00 and more", 17);
  writeFile(path, content);
  const MappedFile file(path);
  ASSERT_TRUE(file.isOpen());
  EXPECT_EQ(bytesOf(file), content);
}

// Sizes on both sides of the bound below which a file is read instead of
// mapped: every byte is there, in a move too.
class MappedFileSizes : public ::testing::TestWithParam<size_t> {};

TEST_P(MappedFileSizes, EveryByteIsThereAndAMoveKeepsThem) {
  TempDir dir;
  std::string content(GetParam(), '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 131 + i / 4096) & 0xff);
  writeFile(dir.path() + "/f", content);
  MappedFile file(dir.path() + "/f");
  ASSERT_TRUE(file.isOpen());
  EXPECT_TRUE(bytesOf(file) == content);
  const MappedFile moved = std::move(file);
  EXPECT_TRUE(bytesOf(moved) == content);
}

INSTANTIATE_TEST_SUITE_P(SmallAndLarge, MappedFileSizes,
                         ::testing::Values(size_t{1}, size_t{4096}, size_t{256 * 1024 - 1}, size_t{256 * 1024},
                                           size_t{1024 * 1024 + 3}, size_t{2 * 1024 * 1024},
                                           size_t{2 * 1024 * 1024 + 1}));

TEST(MappedFile, AnEmptyFileIsOpenWithoutBytesAndAMissingOneIsNotOpen) {
  TempDir dir;
  writeFile(dir.path() + "/empty", "");
  const MappedFile empty(dir.path() + "/empty");
  EXPECT_TRUE(empty.isOpen());
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_EQ(empty.data(), nullptr);

  const MappedFile missing(dir.path() + "/missing");
  EXPECT_FALSE(missing.isOpen());
}

TEST(MappedFile, AMoveHandsTheMappingOn) {
  TempDir dir;
  writeFile(dir.path() + "/f", "abc");
  MappedFile first(dir.path() + "/f");
  MappedFile second = std::move(first);
  EXPECT_FALSE(first.isOpen());  // NOLINT(bugprone-use-after-move): the moved-from state is what is checked
  EXPECT_EQ(bytesOf(second), "abc");
  MappedFile third;
  third = std::move(second);
  EXPECT_EQ(bytesOf(third), "abc");
  EXPECT_EQ(second.size(), 0u);  // NOLINT(bugprone-use-after-move)
}

}  // namespace
