// Memory for large arrays asked in large pages: a block and a vector's room
// the system may hold in large pages, their bytes and elements intact, and
// a block kept by its last owner.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/large_page_block.h"
#include "tests/support/large_pages.h"

using qel::platform::LargePageBlock;
using qel::test::firstLargePageIn;
using qel::test::largePagesAllowedAt;
using qel::test::largePagesOnRequest;

namespace {

constexpr size_t kMiB = size_t{1} << 20;

TEST(LargePageBlock, FilledWholeItMayTakeLargePagesAndHoldsItsBytes) {
  // Large enough for several large pages, wherever it starts.
  LargePageBlock block(16 * kMiB);
  ASSERT_NE(block.data(), nullptr);
  ASSERT_EQ(block.size(), 16 * kMiB);
  for (size_t i = 0; i < block.size(); ++i) block.data()[i] = static_cast<unsigned char>(i * 7 + i / 4096);
  if (largePagesOnRequest()) {
    EXPECT_EQ(largePagesAllowedAt(firstLargePageIn(block.data())), 1);
  }
  for (size_t i = 0; i < block.size(); i += 4093)
    ASSERT_EQ(block.data()[i], static_cast<unsigned char>(i * 7 + i / 4096)) << "byte " << i;
}

TEST(LargePageBlock, ABlockOfAnySizeStartsAtALargePageAndMayTakeThemAll) {
  // Neither a multiple of a large page nor placed at one by the system.
  constexpr size_t kBytes = 4'000'000;
  LargePageBlock block(kBytes);
  ASSERT_NE(block.data(), nullptr);
  EXPECT_EQ(block.size(), kBytes);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block.data()) % (2 * kMiB), 0u);
  if (largePagesOnRequest()) {
    EXPECT_EQ(largePagesAllowedAt(block.data()), 1);
    EXPECT_EQ(largePagesAllowedAt(block.data() + kBytes - 1), 1);
  }
  for (size_t i = 0; i < kBytes; i += 4096) block.data()[i] = static_cast<unsigned char>(i / 4096);
  for (size_t i = 0; i < kBytes; i += 4096) ASSERT_EQ(block.data()[i], static_cast<unsigned char>(i / 4096));
}

TEST(LargePageBlock, AVectorsRoomMayTakeLargePagesAndItsElementsStay) {
  std::vector<uint32_t> numbers{7, 8, 9};
  constexpr size_t kCount = 4 * kMiB;
  qel::platform::reserveInLargePages(numbers, kCount);
  ASSERT_GE(numbers.capacity(), kCount);
  EXPECT_EQ(numbers, (std::vector<uint32_t>{7, 8, 9}));
  numbers.resize(kCount, 1);
  if (largePagesOnRequest()) {
    EXPECT_EQ(largePagesAllowedAt(firstLargePageIn(numbers.data())), 1);
  }
}

TEST(LargePageBlock, AMoveHandsTheBytesToTheNewOwner) {
  LargePageBlock first(3 * kMiB + 5);
  ASSERT_NE(first.data(), nullptr);
  first.data()[3 * kMiB + 4] = 0xab;
  unsigned char* const bytes = first.data();
  LargePageBlock second(std::move(first));
  EXPECT_EQ(first.data(), nullptr);
  EXPECT_EQ(first.size(), 0u);
  ASSERT_EQ(second.data(), bytes);
  EXPECT_EQ(second.data()[3 * kMiB + 4], 0xab);
  second = LargePageBlock();
  EXPECT_EQ(second.data(), nullptr);
  EXPECT_EQ(LargePageBlock(0).data(), nullptr);
}

}  // namespace
