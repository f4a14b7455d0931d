// A whole file mapped for reading: what a reader sees of missing, empty and
// ordinary files, and that a moved mapping stays with its new owner.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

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
