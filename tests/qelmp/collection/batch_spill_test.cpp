// Pieces spread into the parts of a temporary file: each part reads back
// as its pieces came, and a part released gives its storage back while the
// others stay.
#include <gtest/gtest.h>

#include <algorithm>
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
  const size_t filled = expected[0].size();
  const auto back = [&spill](int64_t pos, size_t n) {
    std::vector<unsigned char> bytes(n);
    const int64_t got = spill.read(pos, bytes.data(), n);
    bytes.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
    return bytes;
  };
  for (size_t part = 0; part < 2; ++part)
    EXPECT_TRUE(back(spill.partStart(part), filled) == expected[part]) << "part " << part;
  // A read starting inside a page, as a part of records followed by one of blocks does.
  EXPECT_TRUE(back(spill.partStart(1) + kPiece, filled - kPiece) ==
              std::vector<unsigned char>(expected[1].begin() + kPiece, expected[1].end()));
  EXPECT_EQ(back(spill.partStart(1), filled + 1).size(), filled) << "a read beyond the file's end";

  if (!spill.release(spill.partStart(0), kPartBytes)) GTEST_SKIP() << "the file system keeps released bytes";
  EXPECT_TRUE(back(spill.partStart(0), filled) == std::vector<unsigned char>(filled, 0))
      << "the released part still holds its bytes";
  EXPECT_TRUE(back(spill.partStart(1), filled) == expected[1]) << "the part after the released one";
}

}  // namespace
}  // namespace qel::test
