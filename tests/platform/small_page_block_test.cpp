// A block a pass fills once: in small pages even where the system would
// make large ones, every byte its own, and kept by its last owner.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "platform/small_page_block.h"

using qel::platform::SmallPageBlock;

namespace {

constexpr size_t kMiB = size_t{1} << 20;

// The kB of large pages in the mapping that holds at, from the system's
// own account of the process's mappings (0 where the system has no large
// pages to count); -1 when no mapping holds it.
long largePageKbAt(const void* at) {
  std::ifstream maps("/proc/self/smaps");
  const auto where = reinterpret_cast<uintptr_t>(at);
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    unsigned long long begin = 0, end = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx ", &begin, &end) == 2) {
      if (inside) return 0;
      inside = where >= begin && where < end;
      continue;
    }
    long kb = 0;
    if (inside && std::sscanf(line.c_str(), "AnonHugePages: %ld kB", &kb) == 1) return kb;
  }
  return inside ? 0 : -1;
}

TEST(SmallPageBlock, FilledWholeItHoldsNoLargePage) {
  // Large enough for several large pages, wherever it starts.
  SmallPageBlock block(16 * kMiB);
  ASSERT_NE(block.data(), nullptr);
  ASSERT_EQ(block.size(), 16 * kMiB);
  for (size_t i = 0; i < block.size(); ++i) block.data()[i] = static_cast<unsigned char>(i * 7 + i / 4096);
  EXPECT_EQ(largePageKbAt(block.data()), 0);
  for (size_t i = 0; i < block.size(); i += 4093)
    ASSERT_EQ(block.data()[i], static_cast<unsigned char>(i * 7 + i / 4096)) << "byte " << i;
}

TEST(SmallPageBlock, AMoveHandsTheBytesToTheNewOwner) {
  SmallPageBlock first(3 * kMiB + 5);
  ASSERT_NE(first.data(), nullptr);
  first.data()[3 * kMiB + 4] = 0xab;
  unsigned char* const bytes = first.data();
  SmallPageBlock second(std::move(first));
  EXPECT_EQ(first.data(), nullptr);
  EXPECT_EQ(first.size(), 0u);
  ASSERT_EQ(second.data(), bytes);
  EXPECT_EQ(second.data()[3 * kMiB + 4], 0xab);
  second = SmallPageBlock();
  EXPECT_EQ(second.data(), nullptr);
  EXPECT_EQ(SmallPageBlock(0).data(), nullptr);
}

}  // namespace
