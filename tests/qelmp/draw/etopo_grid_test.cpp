/*
 * Checks the lookup of heights in grid files that the tests build themselves, with heights that
 * tell the row and column they came from. gridBytes lays out a file in either byte order, the
 * fixture writes it to a temporary directory, and the tests open it with OpenEtopoFileEx.
 * GetEtopoHeightEx then needs both the open file and the grid that the opening filled in.
 */
#include "qelmp/draw/etopo_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// A grid of 1-degree cells, 360 columns, rows from latitude -89 (spacing 1)
// to 90; the height of a cell is row * 1000 + column (modulo 32768).
std::string gridBytes(bool bigEndian, int rows) {
  // The length 8 takes in the literal's terminating zero, so the numbers start at offset 8 and the
  // heights at 8 + 6 * 4 = 32.
  std::string bytes("ETOPO01", 8);
  const auto put = [&](const void* v, int n) {
    char b[4];
    std::memcpy(b, v, static_cast<size_t>(n));
    if (bigEndian) std::reverse(b, b + n);
    bytes.append(b, static_cast<size_t>(n));
  };
  const float lonSpacing = 1, columnsPerDegree = 1, latSpacing = 1, rowsPerDegree = 1;
  const int32_t columns = 360, reserved = 0;
  put(&lonSpacing, 4);
  put(&columnsPerDegree, 4);
  put(&columns, 4);
  put(&latSpacing, 4);
  put(&rowsPerDegree, 4);
  put(&reserved, 4);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 360; ++c) {
      // Row 89, column 10 gives 89010 % 32768 = 23474; the modulo keeps each height within
      // int16_t.
      const int16_t h = static_cast<int16_t>((r * 1000 + c) % 32768);
      put(&h, 2);
    }
  }
  return bytes;
}

class EtopoGridTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.path() + "/" + name;
    writeFile(path, bytes);
    return path;
  }
};

TEST_F(EtopoGridTest, BothByteOrdersReadTheSameHeights) {
  const struct {
    float lon, lat;
    int row, column;
  } cases[] = {
      {10.5f, 0.5f, 89, 10},   // row of latitude 0 (trunc(0.5 + 89))
      {-10, 0.5f, 89, 350},    // west longitudes wrap round
      {0, -95, 0, 359},        // 0 reads as 360, held at the last column; south of the grid: first row
      {359.5f, 95, 179, 359},  // north of 90: the row of latitude 90
      {365, -89, 0, 5},
  };
  for (bool big : {false, true}) {
    const std::string path = write(big ? "big.grd" : "little.grd", gridBytes(big, 180));
    EtopoGridFile grid;
    std::FILE* f = OpenEtopoFileEx(path.c_str(), &grid);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(grid.header.columns, 360);
    // gridBytes stores no row count, so 180 is not simply a header field read back.
    EXPECT_EQ(grid.header.rows, 180);
    for (const auto& c : cases) {
      EXPECT_EQ(GetEtopoHeightEx(f, grid, c.lon, c.lat), static_cast<int16_t>((c.row * 1000 + c.column) % 32768))
          << (big ? "big " : "little ") << c.lon << " " << c.lat;
    }
    std::fclose(f);
  }
}

TEST_F(EtopoGridTest, ForeignOrBrokenFilesAreRefused) {
  std::string noMagic = gridBytes(false, 2);
  // Byte 7 is the zero that ends the magic, so the check has to cover all eight bytes.
  noMagic[7] = 'X';
  std::string badColumns = gridBytes(false, 2);
  // Offset 16 holds the column count, after 8 bytes of magic and two floats.
  std::memset(&badColumns[16], 0, 4);
  const std::string headerOnly = gridBytes(false, 0);
  EtopoGridFile grid;
  EXPECT_EQ(OpenEtopoFileEx(write("magic.grd", noMagic).c_str(), &grid), nullptr);
  EXPECT_EQ(OpenEtopoFileEx(write("columns.grd", badColumns).c_str(), &grid), nullptr);
  EXPECT_EQ(OpenEtopoFileEx(write("empty.grd", headerOnly).c_str(), &grid), nullptr);
  EXPECT_EQ(OpenEtopoFileEx((dir.path() + "/none.grd").c_str(), &grid), nullptr);
}

}  // namespace
}  // namespace qel::test
