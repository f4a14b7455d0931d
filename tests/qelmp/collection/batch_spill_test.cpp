// Pieces spread into the parts of a temporary file: each part reads back
// as its pieces came, and a part released gives its storage back while the
// others stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/mapped_file.h"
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
  const auto back = [&spill, filled](size_t part) {
    const platform::MappedFile view = spill.view(spill.partStart(part), filled);
    return view.isOpen() ? std::vector<unsigned char>(view.data(), view.data() + view.size())
                         : std::vector<unsigned char>();
  };
  for (size_t part = 0; part < 2; ++part) EXPECT_TRUE(back(part) == expected[part]) << "part " << part;
  // A view starting inside a page, as a part of records followed by one of blocks does.
  const platform::MappedFile inside = spill.view(spill.partStart(1) + kPiece, filled - kPiece);
  ASSERT_TRUE(inside.isOpen());
  EXPECT_TRUE(std::equal(inside.data(), inside.data() + inside.size(), expected[1].begin() + kPiece));
  EXPECT_FALSE(spill.view(spill.partStart(1), filled + 1).isOpen()) << "a view beyond the file's end";

  if (!spill.release(spill.partStart(0), kPartBytes)) GTEST_SKIP() << "the file system keeps released bytes";
  EXPECT_TRUE(back(0) == std::vector<unsigned char>(filled, 0)) << "the released part still holds its bytes";
  EXPECT_TRUE(back(1) == expected[1]) << "the part after the released one";
}

}  // namespace
}  // namespace qel::test
