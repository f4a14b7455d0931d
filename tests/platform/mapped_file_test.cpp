// A whole file mapped for reading: what a reader sees of missing, empty and
// ordinary files, small ones (read) and large ones (mapped) alike, and of
// files read whole into large pages, and that a moved mapping stays with its
// new owner.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const MappedFile byDescriptor = MappedFile::fromDescriptor(fd);
  ::close(fd);
  EXPECT_EQ(bytesOf(byDescriptor), content) << "the mapping outlives the descriptor";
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

  const int fd = ::open((dir.path() + "/f").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  MappedFile read = MappedFile::readFromDescriptor(fd);
  ::close(fd);
  ASSERT_TRUE(read.isOpen());
  EXPECT_TRUE(bytesOf(read) == content) << "read whole into large pages";
  const MappedFile readMoved = std::move(read);
  EXPECT_TRUE(bytesOf(readMoved) == content);
}

INSTANTIATE_TEST_SUITE_P(SmallAndLarge, MappedFileSizes,
                         ::testing::Values(size_t{1}, size_t{4096}, size_t{256 * 1024 - 1}, size_t{256 * 1024},
                                           size_t{1024 * 1024 + 3}, size_t{2 * 1024 * 1024},
                                           size_t{2 * 1024 * 1024 + 1}));

// A file read into large pages whose pages turn slow at some point: the
// pages before are read, the rest mapped, and every byte is there wherever
// the switch falls (first page, a later one, the last, never), for files
// ending on a page's end and inside one.
TEST(MappedFile, ReadingSwitchesToAMappingAtASlowLargePageWithEveryByteThere) {
  constexpr size_t kPage = size_t{2} << 20;
  TempDir dir;
  for (const size_t size : {size_t{1}, kPage - 1, kPage, 3 * kPage, 3 * kPage + 5}) {
    std::string content(size, '\0');
    for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>((i * 7 + i / 65536) & 0xff);
    const std::string path = dir.path() + "/f" + std::to_string(size);
    writeFile(path, content);
    const size_t pages = (size + kPage - 1) / kPage;
    for (size_t slowFrom = 0; slowFrom <= pages; ++slowFrom) {
      SCOPED_TRACE(testing::Message() << size << " bytes, slow from page " << slowFrom);
      const int fd = ::open(path.c_str(), O_RDONLY);
      ASSERT_GE(fd, 0);
      size_t asked = 0;
      MappedFile file = MappedFile::readFromDescriptor(fd, [&](std::chrono::nanoseconds) { return asked++ == slowFrom; });
      ::close(fd);
      ASSERT_TRUE(file.isOpen());
      EXPECT_EQ(asked, std::min(slowFrom + 1, pages)) << "no page is judged after the switch";
      EXPECT_TRUE(bytesOf(file) == content);
      const MappedFile moved = std::move(file);
      EXPECT_TRUE(bytesOf(moved) == content);
    }
  }
}

TEST(MappedFile, AnEmptyFileIsOpenWithoutBytesAndAMissingOneIsNotOpen) {
  TempDir dir;
  writeFile(dir.path() + "/empty", "");
  const MappedFile empty(dir.path() + "/empty");
  EXPECT_TRUE(empty.isOpen());
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_EQ(empty.data(), nullptr);

  const MappedFile missing(dir.path() + "/missing");
  EXPECT_FALSE(missing.isOpen());
  EXPECT_FALSE(MappedFile::fromDescriptor(-1).isOpen());
  EXPECT_FALSE(MappedFile::readFromDescriptor(-1).isOpen());

  const int fd = ::open((dir.path() + "/empty").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const MappedFile emptyRead = MappedFile::readFromDescriptor(fd);
  ::close(fd);
  EXPECT_TRUE(emptyRead.isOpen());
  EXPECT_EQ(emptyRead.size(), 0u);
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
