#include "bromlet/bathymetry.h"
#include "bromlet/byteorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/lifecycle.h"
#include "tests/support/test_paths.h"

namespace bromlet {
namespace {

using qel::test::TempDir;

// Writes little-endian values at byte offsets of a file of the given size;
// the rest of the file reads as zeros.
class SparseFile {
 public:
  SparseFile(const std::string& path, long long size) : path_(path) {
    f_ = std::fopen(path.c_str(), "wb");
    if (size > 0) {
      fseeko(f_, size - 1, SEEK_SET);
      std::fputc(0, f_);
    }
  }
  ~SparseFile() { close(); }
  void putI16(long long offset, int16_t v) { put(offset, &v, 2); }
  void putF32(long long offset, float v) { put(offset, &v, 4); }
  void putBytes(long long offset, const void* b, size_t n) { put(offset, b, n); }
  void close() {
    if (f_ != nullptr) std::fclose(f_);
    f_ = nullptr;
  }

 private:
  void put(long long offset, const void* v, size_t n) {
    fseeko(f_, offset, SEEK_SET);
    std::fwrite(v, 1, n, f_);
  }
  std::string path_;
  std::FILE* f_;
};

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A cell value that names its row and column (both modulo 180).
int16_t cellCode(int row, int column) { return static_cast<int16_t>((row % 180) * 180 + column % 180); }

TEST(GlobalGridTest, EdgeRowsAndColumns) {
  TempDir dir;
  const std::string path = dir.file("global5.bin");
  struct Case {
    float lon, lat;
    int row, column;
  } cases[] = {
      {0, -90, 0, 0},          // clamped to the southernmost row
      {0, -89.9f, 0, 0},
      {0, 90, 2158, 0},        // (90 + 89.916664) * 12 = 2158.99997
      {360, 10, 1198, 0},      // 360 is 0
      {-0.05f, 0, 1078, 4319}, // a negative longitude gets +360
      {359.99f, 0, 1078, 4319},
      {180, 0, 1078, 2160},
      {725, -45, 538, 60},     // a wild longitude wraps on
      {2.7e22f, 0, 1078, 2304}, // ... however large: 2.7e22 as a float is 192 modulo 360
      {-1.0e30f, 0, 1078, 2880},
      {10, 1000, 2158, 120},   // latitudes beyond the pole read the last row read
  };
  {
    SparseFile grid(path, 2160LL * 4320 * 2);
    for (const Case& c : cases) grid.putI16((c.row * 4320LL + c.column) * 2, cellCode(c.row, c.column));
  }
  File f(std::fopen(path.c_str(), "rb"));
  ASSERT_NE(f, nullptr);
  for (const Case& c : cases)
    EXPECT_EQ(GetEtopoHeight(f.get(), c.lon, c.lat), cellCode(c.row, c.column)) << c.lon << " " << c.lat;
  EXPECT_EQ(GetEtopoHeight(f.get(), NAN, 0), kNoHeight);
  EXPECT_EQ(GetEtopoHeight(f.get(), 0, NAN), kNoHeight);
  EXPECT_EQ(GetEtopoHeight(nullptr, 0, 0), kNoHeight);
}

TEST(GlobalGridTest, ShortFileReadsNoHeight) {
  TempDir dir;
  const std::string path = dir.file("short.bin");
  { SparseFile grid(path, 1000); }
  File f(std::fopen(path.c_str(), "rb"));
  EXPECT_EQ(GetEtopoHeight(f.get(), 0, -89.9f), 0);
  EXPECT_EQ(GetEtopoHeight(f.get(), 0, 60), kNoHeight);
}

std::string etopoHeader(float cellsPerDegree, int32_t columns, float southPlus90, int32_t rows) {
  std::string h(32, '\0');
  std::memcpy(h.data(), "ETOPO01", 8);
  const float spacing = 1.0f / cellsPerDegree;
  std::memcpy(h.data() + 8, &spacing, 4);
  std::memcpy(h.data() + 12, &cellsPerDegree, 4);
  std::memcpy(h.data() + 16, &columns, 4);
  std::memcpy(h.data() + 20, &southPlus90, 4);
  std::memcpy(h.data() + 24, &cellsPerDegree, 4);
  std::memcpy(h.data() + 28, &rows, 4);
  return h;
}

TEST(EtopoGridTest, RefusesFilesThatAreNotGrids) {
  TempDir dir;
  EtopoGrid header;
  EXPECT_EQ(OpenEtopoFileEx(dir.file("missing.cdt").c_str(), &header), nullptr);
  qel::test::writeFile(dir.file("short.cdt"), std::string("ETOPO01\0abcdefghijkl", 20));
  EXPECT_EQ(OpenEtopoFileEx(dir.file("short.cdt").c_str(), &header), nullptr);
  std::string other = etopoHeader(1, 360, 30, 10) + std::string(7200, '\0');
  other[6] = '2';  // "ETOPO02"
  qel::test::writeFile(dir.file("other.cdt"), other);
  EXPECT_EQ(OpenEtopoFileEx(dir.file("other.cdt").c_str(), &header), nullptr);
  std::string noNul = etopoHeader(1, 360, 30, 10) + std::string(7200, '\0');
  noNul[7] = ' ';
  qel::test::writeFile(dir.file("nonul.cdt"), noNul);
  EXPECT_EQ(OpenEtopoFileEx(dir.file("nonul.cdt").c_str(), &header), nullptr);
  qel::test::writeFile(dir.file("nocolumns.cdt"), etopoHeader(1, 0, 30, 10) + std::string(7200, '\0'));
  EXPECT_EQ(OpenEtopoFileEx(dir.file("nocolumns.cdt").c_str(), &header), nullptr);
  qel::test::writeFile(dir.file("nocells.cdt"), etopoHeader(1, 360, 30, 10));
  EXPECT_EQ(OpenEtopoFileEx(dir.file("nocells.cdt").c_str(), &header), nullptr);
}

TEST(EtopoGridTest, AFailedOpenIsLogged) {
  TempDir dir;
  const std::string log = dir.file("errors.log");
  std::snprintf(szErrorLogFile, sizeof szErrorLogFile, "%s", log.c_str());
  EtopoGrid header;
  EXPECT_EQ(OpenEtopoFileEx(dir.file("missing.cdt").c_str(), &header), nullptr);
  qel::test::writeFile(dir.file("other.cdt"), std::string(64, 'x'));
  EXPECT_EQ(OpenEtopoFileEx(dir.file("other.cdt").c_str(), &header), nullptr);
  szErrorLogFile[0] = '\0';
  const std::string text = qel::test::readFile(log);
  EXPECT_NE(text.find("OpenEtopoFileEx: cannot open the grid file"), std::string::npos) << text;
  EXPECT_NE(text.find("OpenEtopoFileEx: not an ETOPO01 grid"), std::string::npos) << text;
}

TEST(EtopoGridTest, CellsStayOnTheGrid) {
  TempDir dir;
  const std::string path = dir.file("grid.cdt");
  // One cell per degree, 360 columns, rows from 60 S to 40 N (100 rows).
  {
    std::string bytes = etopoHeader(1, 360, 30, 100);
    bytes.resize(32 + 100 * 360 * 2);
    for (int r = 0; r < 100; ++r)
      for (int c = 0; c < 360; ++c) {
        const int16_t v = cellCode(r, c);
        std::memcpy(bytes.data() + 32 + (r * 360 + c) * 2, &v, 2);
      }
    qel::test::writeFile(path, bytes);
  }
  EtopoGrid header;
  File f(OpenEtopoFileEx(path.c_str(), &header));
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(header.magic, "ETOPO01");
  EXPECT_EQ(header.columns, 360);
  EXPECT_EQ(header.rows, 100);
  EXPECT_FLOAT_EQ(header.southPlus90, 30);
  EXPECT_FLOAT_EQ(header.lonCellsPerDegree, 1);
  EXPECT_FLOAT_EQ(header.latCellsPerDegree, 1);
  struct Case {
    float lon, lat;
    int row, column;
  } cases[] = {
      {0, -60, 0, 0},    {0, -70, 0, 0},      // south of the grid: its first row
      {10.5f, 0, 60, 10}, {-10, 5, 65, 350},  // -10 is 350
      {360, 5, 65, 0},   {359.5f, 39.5f, 99, 359},
      {20, 95, 99, 20},  // north of the last row: the last row, not past the file
      {20, 40, 99, 20},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetEtopoHeightEx(f.get(), header, c.lon, c.lat), cellCode(c.row, c.column))
        << c.lon << " " << c.lat;
  EXPECT_EQ(GetEtopoHeightEx(f.get(), header, NAN, 0), kNoHeight);
  EXPECT_EQ(GetEtopoHeightEx(nullptr, header, 0, 0), kNoHeight);
}

// A grid of 1-degree cells in either byte order: 360 columns (or the given
// count), rows from latitude -89 (row spacing 1, so southPlus90 is 1); the
// height of a cell is row * 1000 + column (modulo 32768).
std::string orderedGrid(bool bigEndian, int rows, int32_t columns = 360, float southPlus90 = 1,
                        float cellsPerDegree = 1) {
  std::string bytes("ETOPO01", 8);
  const auto put = [&](const void* v, int n) {
    char b[4];
    std::memcpy(b, v, static_cast<size_t>(n));
    if (bigEndian) std::reverse(b, b + n);
    bytes.append(b, static_cast<size_t>(n));
  };
  const float lonSpacing = 1;
  const int32_t reserved = 0;
  put(&lonSpacing, 4);
  put(&cellsPerDegree, 4);
  put(&columns, 4);
  put(&southPlus90, 4);
  put(&cellsPerDegree, 4);
  put(&reserved, 4);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int16_t h = static_cast<int16_t>((r * 1000 + c) % 32768);
      put(&h, 2);
    }
  return bytes;
}

// Each longitude rule, from a big-endian grid and its little-endian twin.
TEST(EtopoGridTest, BothByteOrdersReadTheSameHeights) {
  using L = EtopoLongitudes;
  const struct {
    L rule;
    float lon, lat;
    int row, column;
  } cases[] = {
      {L::OneTurn, 10.5f, 0.5f, 89, 10},   // row of latitude 0 (trunc(0.5 + 89))
      {L::OneTurn, -10, 0.5f, 89, 350},    // west longitudes one turn on
      {L::OneTurn, 0, -95, 0, 359},        // 0 reads as 360, held at the last column; south: first row
      {L::OneTurn, 359.5f, 95, 179, 359},  // north of 90: the row of latitude 90
      {L::OneTurn, 365, -89, 0, 5},
      {L::OneTurn, -400, -89, 0, 0},       // one turn only, held at the first column
      {L::Wrapped, 0, -95, 0, 0},          // 0 is column 0
      {L::Wrapped, 360, 0.5f, 89, 0},
      {L::Wrapped, -10, 0.5f, 89, 350},
      {L::Wrapped, -400, -89, 0, 320},     // wrapped all the way
  };
  TempDir dir;
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    const std::string path = dir.file(big ? "big.grd" : "little.grd");
    qel::test::writeFile(path, orderedGrid(big, 180));
    EtopoGrid grid;
    File f(OpenEtopoFileEx(path.c_str(), &grid));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(grid.order, big ? ByteOrder::Big : ByteOrder::Little);
    EXPECT_EQ(grid.columns, 360);
    EXPECT_EQ(grid.rows, 180);
    EXPECT_FLOAT_EQ(grid.southPlus90, 1);
    for (const auto& c : cases) {
      EXPECT_EQ(etopoCellHeight(f.get(), grid, c.lon, c.lat, c.rule),
                static_cast<int16_t>((c.row * 1000 + c.column) % 32768))
          << (c.rule == L::Wrapped ? "wrapped " : "one turn ") << c.lon << " " << c.lat;
    }
    EXPECT_EQ(GetEtopoHeightEx(f.get(), grid, 10.5f, 0.5f), (89 * 1000 + 10) % 32768);
    EXPECT_EQ(etopoCellHeight(f.get(), grid, INFINITY, 0, L::OneTurn), kNoHeight);
  }
}

// The header's checks hold in both byte orders; a row wider than tells the
// byte order is read little-endian, as before.
TEST(EtopoGridTest, HeaderChecksHoldInEitherByteOrder) {
  struct Case {
    const char* what;
    std::string bytes;
    bool opens;
  };
  std::string noMagic = orderedGrid(true, 2);
  noMagic[7] = 'X';
  std::string noColumns = orderedGrid(true, 2);
  std::memset(&noColumns[16], 0, 4);
  const Case cases[] = {
      {"no magic", noMagic, false},
      {"no columns", noColumns, false},
      {"header only", orderedGrid(true, 0), false},
      {"southern edge beyond the pole", orderedGrid(true, 2, 360, 200), false},
      {"no cells per degree", orderedGrid(true, 2, 360, 1, 0), false},
      {"cells per degree not a number", orderedGrid(true, 2, 360, 1, NAN), false},
      {"a wide little-endian grid", orderedGrid(false, 2, 8640, 1, 24), true},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.file("grid.grd");
    qel::test::writeFile(path, c.bytes);
    EtopoGrid grid;
    File f(OpenEtopoFileEx(path.c_str(), &grid));
    EXPECT_EQ(f != nullptr, c.opens) << c.what;
  }
}

TEST(ArcticGridTest, PolarStereographicCells) {
  TempDir dir;
  const std::string path = dir.file("ibcao.bin");
  {
    SparseFile grid(path, 2323LL * 2323 * 4);
    grid.putF32((1160LL * 2323 + 1161) * 4, -4261.5f);
    grid.putF32((2113LL * 2323 + 2113) * 4, -123.25f);
  }
  File f(std::fopen(path.c_str(), "rb"));
  EXPECT_EQ(GetIBCAOHeight(f.get(), 0, 90), -4261.5f);  // r = -1.204042 at the pole
  EXPECT_EQ(GetIBCAOHeight(f.get(), 45, 60), -123.25f);
  EXPECT_EQ(GetIBCAOHeight(f.get(), 405, 60), -123.25f);   // longitudes beyond 180 turn back
  EXPECT_EQ(GetIBCAOHeight(f.get(), 0, 60), xmiss);        // i = 2507: outside
  EXPECT_EQ(GetIBCAOHeight(f.get(), 0, NAN), xmiss);
  EXPECT_EQ(GetIBCAOHeight(nullptr, 0, 90), xmiss);
}

std::string installedFile(const std::string& relative) {
  const std::string path = QEL_INSTALL_TREE_DIR "/include/" + relative;
  return std::ifstream(path).good() ? path : std::string();
}

// Known places on the installation's grids show their orientation.
TEST(InstalledGridsTest, GlobalGridKnownDepths) {
  const std::string path = installedFile("etopo5.bin");
  ASSERT_FALSE(path.empty()) << "the build makes include/etopo5.bin of the installation tree";
  File f(std::fopen(path.c_str(), "rb"));
  EXPECT_LT(GetEtopoHeight(f.get(), 142.5917f, 11.3733f), -10000);  // Challenger Deep
  EXPECT_GT(GetEtopoHeight(f.get(), 90, 32), 4000);                  // Tibetan plateau
  EXPECT_GT(GetEtopoHeight(f.get(), 0, -89.5f), 2000);               // Antarctic ice
  EXPECT_LT(GetEtopoHeight(f.get(), -30, 30), -3000);                // North Atlantic
  EXPECT_LT(GetEtopoHeight(f.get(), 0, 90), -3000);                  // Arctic Ocean at the pole
  EXPECT_LT(GetEtopoHeight(f.get(), -155, 0), -3500);                // central Pacific
}

TEST(InstalledGridsTest, SectionGridKnownDepths) {
  const std::string path = installedFile("Etopo.cdt");
  if (path.empty()) GTEST_SKIP() << "data/include/Etopo.cdt not installed";
  EtopoGrid header;
  File f(OpenEtopoFileEx(path.c_str(), &header));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(header.columns, 1080);
  EXPECT_EQ(header.rows, 540);
  EXPECT_FLOAT_EQ(header.lonCellsPerDegree, 3);
  EXPECT_FLOAT_EQ(header.latCellsPerDegree, 3);
  EXPECT_FLOAT_EQ(header.lonSpacing, 1.0f / 3);
  EXPECT_FLOAT_EQ(header.southPlus90, 1.0f / 3);
  EXPECT_LT(GetEtopoHeightEx(f.get(), header, 142.5917f, 11.3733f), -7000);  // Mariana Trench
  EXPECT_GT(GetEtopoHeightEx(f.get(), header, 90, 32), 4000);
  EXPECT_LT(GetEtopoHeightEx(f.get(), header, -30, 30), -3000);
  EXPECT_GT(GetEtopoHeightEx(f.get(), header, 20, 25), 0);  // Sahara
  EXPECT_LT(GetEtopoHeightEx(f.get(), header, 0, 90), -3000);
  EXPECT_GT(GetEtopoHeightEx(f.get(), header, 0, -90), 2000);
}

// The published NP139 tables as Debian's gmt-common ships them: corrections
// from 0 m in 100 m steps per area, an offset table and a 1-degree area grid.
struct PublishedCarter {
  std::vector<int> corrections, offsets, zones;
};
bool readPublishedCarter(PublishedCarter& t) {
  std::ifstream in("/usr/share/gmt/mgg/carter.d");
  if (!in) return false;
  std::string line;
  std::vector<int>* target = nullptr;
  bool count = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("Carter Offset", 0) == 0) target = &t.offsets, count = true;
    else if (line.rfind("Carter Zone", 0) == 0) target = &t.zones, count = true;
    else if (count) {
      count = false;
      if (target == nullptr) target = &t.corrections;
    } else {
      target->push_back(std::stoi(line));
    }
  }
  return t.corrections.size() == 5812 && t.offsets.size() == 86 && t.zones.size() == 64800;
}

TEST(CarterTest, AreaEdgeCases) {
  EXPECT_EQ(crtarea(90, 0), 1);
  EXPECT_EQ(crtarea(90, -123), 1);
  EXPECT_EQ(crtarea(91, 0), -999);
  EXPECT_EQ(crtarea(-90.5f, 0), -999);
  EXPECT_EQ(crtarea(0, 541), -999);
  EXPECT_EQ(crtarea(0, -541), -999);
  EXPECT_EQ(crtarea(NAN, 0), -999);
  EXPECT_EQ(crtarea(0, NAN), -999);
  for (float lat : {-75.5f, -41.2f, -3.7f, 0.5f, 12.25f, 47.9f, 80.1f}) {
    EXPECT_EQ(crtarea(lat, 200), crtarea(lat, -160)) << lat;
    EXPECT_EQ(crtarea(lat, -200), crtarea(lat, 160)) << lat;
    EXPECT_EQ(crtarea(lat, 540), crtarea(lat, 180)) << lat;
    const int area = crtarea(lat, 200);
    EXPECT_GE(area, 1);
    EXPECT_LE(area, 85);
  }
}

TEST(CarterTest, AreasMatchThePublishedGridEverywhere) {
  PublishedCarter published;
  if (!readPublishedCarter(published)) GTEST_SKIP() << "/usr/share/gmt/mgg/carter.d (gmt-common) absent";
  int compared = 0;
  for (int row = 0; row < 180; ++row) {
    for (int column = 0; column < 360; ++column) {
      const int want = published.zones[row * 360 + column];
      const float lat = row - 90.0f;
      const float lon = static_cast<float>(column);
      // Inside the square, near each of its corners, in both longitude forms.
      for (float dLat : {0.01f, 0.5f, 0.99f}) {
        for (float dLon : {0.01f, 0.49f, 0.51f, 0.99f}) {
          ASSERT_EQ(crtarea(lat + dLat, lon + dLon), want) << lat + dLat << " " << lon + dLon;
          ASSERT_EQ(crtarea(lat + dLat, lon + dLon - 360), want) << lat + dLat << " " << lon + dLon;
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 64800 * 12);
}

TEST(CarterTest, CorrectedDepths) {
  EXPECT_EQ(crtdcorr(150.7f, 12), 150);  // shallow water is not corrected
  EXPECT_EQ(crtdcorr(-5.5f, 12), -5);
  EXPECT_EQ(crtdcorr(500, 0), -999);
  EXPECT_EQ(crtdcorr(500, 86), -999);
  EXPECT_EQ(crtdcorr(NAN, 12), -999);
  EXPECT_EQ(crtdcorr(1e9f, 12), -999);
  // Area 1 (north of 89 N): 192 m at 200 m, 289 m at 300 m.
  EXPECT_EQ(crtdcorr(200, 1), 192);
  EXPECT_EQ(crtdcorr(250, 1), 192 + (97 * 50 + 50) / 100);
  EXPECT_EQ(crtdcorr(250.9f, 1), 241);
  // Area 7 ends at 600 m (191, 287, 383, 480, 577): beyond it the last two
  // values are extrapolated, and the last depth reads nothing past the table.
  EXPECT_EQ(crtdcorr(600, 7), 577);
  EXPECT_EQ(crtdcorr(650, 7), 480 + (97 * 150 + 50) / 100);
  EXPECT_EQ(crtdcorr(800, 7), 771);
}

TEST(CarterTest, CorrectionsMatchThePublishedTables) {
  PublishedCarter published;
  if (!readPublishedCarter(published)) GTEST_SKIP() << "/usr/share/gmt/mgg/carter.d (gmt-common) absent";
  for (int area = 1; area <= 85; ++area) {
    const int first = published.offsets[area - 1] - 1;  // the value at 0 m
    const int end = published.offsets[area] - 1;
    for (int i = first + 2; i < end; ++i) {
      const int depth = (i - first) * 100;
      ASSERT_EQ(crtdcorr(static_cast<float>(depth), area), published.corrections[i])
          << "area " << area << " at " << depth << " m";
      if (i + 1 < end) {  // halfway to the next value, rounded
        ASSERT_EQ(crtdcorr(depth + 50.0f, area),
                  published.corrections[i] +
                      ((published.corrections[i + 1] - published.corrections[i]) * 50 + 50) / 100)
            << "area " << area << " at " << depth + 50 << " m";
      }
    }
  }
}

}  // namespace
}  // namespace bromlet
