// Pieces spread into the parts of a temporary file: each part reads back
// as its pieces came, and a part released gives its storage back while the
// others stay.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "qelmp/collection/batch_spill.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

TEST(BatchSpillTest, PartsReadBackAsFilledAndAReleasedPartGivesUpItsBytes) {
  TempDir dir;
  // Parts of whole pages, so that the released one is holes throughout;
  // buffers smaller than a part, so that each is written out many times.
  constexpr size_t kPartBytes = size_t{1} << 20;
  constexpr size_t kPiece = 100;
  std::vector<unsigned char> buffers(2 * 4096);
  BatchSpill spill(dir.path(), {kPartBytes, kPartBytes}, buffers.data(), buffers.size());
  ASSERT_TRUE(spill.good());
  std::vector<std::vector<unsigned char>> expected(2);
  std::vector<unsigned char> piece(kPiece);
  for (size_t k = 0; k < 2 * (kPartBytes / kPiece); ++k) {
    const size_t part = k % 2;
    for (size_t i = 0; i < kPiece; ++i) piece[i] = static_cast<unsigned char>(1 + (k + i) % 250);
    ASSERT_EQ(spill.add(part, piece.data(), kPiece),
              spill.partStart(part) + static_cast<int64_t>(expected[part].size()));
    expected[part].insert(expected[part].end(), piece.begin(), piece.end());
  }
  ASSERT_TRUE(spill.flush());
  std::vector<unsigned char> back(expected[0].size());
  for (size_t part = 0; part < 2; ++part) {
    ASSERT_TRUE(spill.read(spill.partStart(part), back.data(), back.size()));
    EXPECT_TRUE(back == expected[part]) << "part " << part;
  }

  if (!spill.release(spill.partStart(0), kPartBytes)) GTEST_SKIP() << "the file system keeps released bytes";
  ASSERT_TRUE(spill.read(spill.partStart(0), back.data(), back.size()));
  EXPECT_TRUE(back == std::vector<unsigned char>(back.size(), 0)) << "the released part still holds its bytes";
  ASSERT_TRUE(spill.read(spill.partStart(1), back.data(), back.size()));
  EXPECT_TRUE(back == expected[1]) << "the part after the released one";
}

}  // namespace
}  // namespace qel::test
