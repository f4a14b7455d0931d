// A mapped file that another program cuts short while it is read: under a
// guard, the pages it lost read as zeros and the guard says so; a read
// outside every guard still ends the process as it would without one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <string>

#include "platform/cut_short_guard.h"
#include "platform/mapped_file.h"
#include "tests/support/test_paths.h"

using qel::platform::CutShortGuard;
using qel::platform::MappedFile;
using qel::test::TempDir;
using qel::test::writeFile;

namespace {

constexpr size_t kFileBytes = size_t{1} << 20;
constexpr size_t kKeptBytes = 5000;

std::string filledBytes() {
  std::string bytes(kFileBytes, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(1 + i % 251);
  return bytes;
}

// The byte sum of the mapping, every page read.
size_t byteSum(const MappedFile& file) {
  size_t sum = 0;
  for (size_t i = 0; i < file.size(); ++i) sum += file.data()[i];
  return sum;
}

TEST(CutShortGuard, PagesTheFileLostReadAsZerosAndTheGuardSaysSo) {
  TempDir dir;
  const std::string path = dir.path() + "/cut";
  const std::string bytes = filledBytes();
  writeFile(path, bytes);
  const MappedFile file(path);
  ASSERT_TRUE(file.isOpen());
  CutShortGuard guard(file.data(), file.size());
  ASSERT_TRUE(guard.up());
  EXPECT_FALSE(guard.cutShort());
  ASSERT_EQ(::truncate(path.c_str(), kKeptBytes), 0);
  size_t kept = 0;
  for (size_t i = 0; i < kKeptBytes; ++i) kept += static_cast<unsigned char>(bytes[i]);
  // The last page the file still reaches into keeps its bytes up to the end.
  EXPECT_EQ(byteSum(file), kept);
  EXPECT_TRUE(guard.cutShort());
}

TEST(CutShortGuard, AWholeFileLeavesTheGuardQuiet) {
  TempDir dir;
  const std::string bytes = filledBytes();
  writeFile(dir.path() + "/whole", bytes);
  const MappedFile file(dir.path() + "/whole");
  const CutShortGuard guard(file.data(), file.size());
  size_t sum = 0;
  for (const char c : bytes) sum += static_cast<unsigned char>(c);
  EXPECT_EQ(byteSum(file), sum);
  EXPECT_FALSE(guard.cutShort());
}

TEST(CutShortGuardDeathTest, AReadOutsideEveryGuardStillEndsTheProcess) {
  TempDir dir;
  writeFile(dir.path() + "/guarded", filledBytes());
  writeFile(dir.path() + "/unguarded", filledBytes());
  EXPECT_DEATH(
      {
        const MappedFile guarded(dir.path() + "/guarded");
        const MappedFile unguarded(dir.path() + "/unguarded");
        const CutShortGuard guard(guarded.data(), guarded.size());
        ::truncate((dir.path() + "/unguarded").c_str(), 0);
        // Kept, or an optimiser leaves the read out.
        volatile size_t sum = byteSum(unguarded);
        static_cast<void>(sum);
      },
      "");
}

}  // namespace
