// The bottom under a section: samples of a grid along the spine in whole
// cells, the thinning of many samples, the section stations' depths, and the
// polygon closed below them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/byteorder.h"
#include "bromlet/geometry.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/sections/section_topography.h"
#include "qelmp/views/model/view_settings.h"
#include "tests/qelmp/views/sections/spine_maker.h"
#include "tests/qelmp/views/window_data_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// An "ETOPO01" grid of cells `spacing` degrees wide, columns x rows from
// 90 S and 0 E, whose cell (row r, column c) holds the height -(1000 + 10 c + r).
std::string writeGrid(const std::string& path, float spacing, int columns, int rows) {
  // A header of 32 bytes, then two bytes per cell, row after row. Bytes not written below stay
  // zero.
  std::string bytes(32 + 2 * static_cast<size_t>(columns) * rows, '\0');
  auto* out = reinterpret_cast<unsigned char*>(bytes.data());
  std::memcpy(out, "ETOPO01", 7);
  bromlet::RecordWriter w(out, 32, bromlet::ByteOrder::Little);
  w.f32(8, spacing);
  w.f32(12, 1.0f / spacing);
  w.i32(16, columns);
  w.f32(20, spacing);
  w.f32(24, 1.0f / spacing);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      bromlet::RecordWriter cell(out + 32 + 2 * (static_cast<size_t>(r) * columns + c), 2, bromlet::ByteOrder::Little);
      // The file holds heights, negative under the sea, and the sampler returns depths: column 10
      // in row 89 holds -1189 and is sampled as 1189.
      cell.i16(0, static_cast<int16_t>(-(1000 + 10 * c + r)));
    }
  writeFile(path, bytes);
  return path;
}

// A spine whose bottom comes from the grid.
std::unique_ptr<SectionDefinition> gridSpine(std::initializer_list<std::pair<float, float>> points) {
  auto s = makeSpine(points);
  s->bathymetrySource = 1;
  return s;
}

// The base fixture supplies the directory, the host, the collection and openStations(). The tests
// take the steps singly, from grid samples or picked stations through thinning to the closed
// polygon, and then together in buildSectionTopography().
class SectionTopographyTest : public WindowDataTest {};

// One-degree cells: a step of one cell along the dominant direction of each
// segment, positions along the spine and the heights of their cells.
TEST_F(SectionTopographyTest, GridIsSampledCellByCellAlongEachSegment) {
  const std::string grid = writeGrid(dir.file("grid.cdt"), 1.0f, 360, 180);
  auto s = gridSpine({{10.0f, 0.5f}, {50.0f, 0.5f}, {50.5f, 30.5f}});
  std::vector<BottomPoint> samples;
  std::vector<int> progress;
  ASSERT_TRUE(sampleEtopoAlongSpine(*s, grid, samples, [&](int segment, int j, int m) { progress.push_back(j); }));
  // The first segment crosses 40 cells and the second 30, and both keep their two ends, so the
  // joint at 50, 0.5 is sampled twice.
  ASSERT_EQ(samples.size(), 41u + 31u);
  const double first = bromlet::calDistance(10.0f, 0.5f, 50.0f, 0.5f);
  for (int j = 0; j <= 40; ++j) {
    const BottomPoint& p = samples[static_cast<size_t>(j)];
    EXPECT_NEAR(p.coordinate, first * j / 40.0, 1e-3) << j;
    EXPECT_EQ(p.depth, 1000.0f + 10.0f * (10 + j) + 89.0f) << j;  // row of 0.5 N: 89
  }
  const double second = bromlet::calDistance(50.0f, 0.5f, 50.5f, 30.5f);
  for (int j = 0; j <= 30; ++j) {
    const BottomPoint& p = samples[41u + static_cast<size_t>(j)];
    EXPECT_NEAR(p.coordinate, first + second * j / 30.0, 1e-2) << j;
    // From 50 to 50.5 the longitude stays in column 50, while the row climbs by one a step from 89
    // to 119.
    EXPECT_EQ(p.depth, 1000.0f + 10.0f * 50 + 89 + j) << j;
  }
  // j starts again at 0 in the second segment, whose 30 steps report at 0 and 20.
  EXPECT_EQ(progress, (std::vector<int>{0, 20, 40, 0, 20})) << "every 20th sample of a segment";
  EXPECT_EQ(s->bathymetrySource, 1);
}

// Over 300.6 degrees of 0.1-degree cells a step spans trunc(300.6 / 25) = 12
// cells, 251 steps from the start.
TEST_F(SectionTopographyTest, LongSpinesStepOverWholeCells) {
  // Two rows are enough, as the spine runs along 89.95 S.
  const std::string grid = writeGrid(dir.file("fine.cdt"), 0.1f, 3600, 2);
  auto s = gridSpine({{0.5f, -89.95f}, {301.1f, -89.95f}});
  s->coordinateKind = 1;
  std::vector<BottomPoint> samples;
  ASSERT_TRUE(sampleEtopoAlongSpine(*s, grid, samples, {}));
  // The spine covers 3006 cells; at 12 a step that is 250 whole steps and the start, so the last
  // sample lies at 300.5, short of the end at 301.1.
  ASSERT_EQ(samples.size(), 251u);
  for (size_t j = 0; j < samples.size(); j += 50) {
    const float lon = 0.5f + 1.2f * static_cast<float>(j);
    EXPECT_NEAR(samples[j].coordinate, lon, 1e-3) << "the longitude along a longitude section";
    // The small addend keeps a product such as 60.5 * 10 from falling just short of 605 and into
    // the column before. At j = 250 the column is 3005 and the depth 31050, which a 16-bit height
    // can hold.
    EXPECT_EQ(samples[j].depth, 1000.0f + 10.0f * std::floor(lon * 10.0f + 1e-3f)) << j;
  }
}

TEST_F(SectionTopographyTest, MissingGridTurnsTheSourceToStationDepths) {
  auto s = gridSpine({{10.0f, 0.5f}, {50.0f, 0.5f}});
  std::vector<BottomPoint> samples;
  EXPECT_FALSE(sampleEtopoAlongSpine(*s, dir.file("none.cdt"), samples, {}));
  // The failure is recorded in the section itself, which lets the bottom be built from station
  // depths instead.
  EXPECT_EQ(s->bathymetrySource, 0);
  EXPECT_TRUE(samples.empty());
}

TEST_F(SectionTopographyTest, ManySamplesAreThinnedToAtMost490InnerOnes) {
  std::vector<BottomPoint> samples;
  for (int k = 0; k < 1000; ++k) samples.push_back({static_cast<float>(k), 2.0f * k});
  const std::vector<BottomPoint> kept = thinBottomSamples(samples);
  // Every third of the 998 inner samples is kept, 1, 4 and so on to 997, which makes 333; with the
  // first and the last that is 335. A step of 2 would leave 499, more than the 490 allowed.
  ASSERT_EQ(kept.size(), 335u);
  EXPECT_EQ(kept[0].coordinate, 0.0f);
  EXPECT_EQ(kept[1].coordinate, 1.0f);
  EXPECT_EQ(kept[2].coordinate, 4.0f);
  EXPECT_EQ(kept[333].coordinate, 997.0f);
  EXPECT_EQ(kept[334].coordinate, 999.0f);
  samples.resize(5000);
  // 490 inner samples and the two ends give the bound of 492. The points resize() adds are zeros,
  // as only the count matters here.
  EXPECT_LE(thinBottomSamples(samples).size(), 492u);
  samples.resize(7);
  EXPECT_EQ(thinBottomSamples(samples).size(), 7u);
}

TEST_F(SectionTopographyTest, StationDepthsOfEveryStrideThStation) {
  openStations({});
  for (int k = 1; k <= 1000; ++k)
    ASSERT_TRUE(host.currentStation().picked().append({k, k, static_cast<float>(k), 10.0f * k}));
  // 1000 stations also need a step of 3, but here the count begins at the third station: 3, 6 and
  // so on to 999 are kept, and neither the first nor the last is added.
  const std::vector<BottomPoint> kept = stationBottomSamples(host.currentStation().picked());
  ASSERT_EQ(kept.size(), 333u);
  EXPECT_EQ(kept[0].coordinate, 3.0f);
  EXPECT_EQ(kept[0].depth, 30.0f);
  EXPECT_EQ(kept[1].coordinate, 6.0f);
  EXPECT_EQ(kept.back().coordinate, 999.0f);
}

TEST_F(SectionTopographyTest, PolygonClosesBelowTheProfileDownTo20000m) {
  auto s = std::make_unique<SectionDefinition>();
  EXPECT_EQ(closeBottomPolygon(*s, {{100.0f, 4000.0f}}), 0);
  ASSERT_EQ(closeBottomPolygon(*s, {{100.0f, 4000.0f}, {150.0f, 4500.0f}, {400.0f, 3000.0f}}), 8);
  // The profile is 300 wide, from 100 to 400, and is carried on by that width to both sides: 400 +
  // 300 = 700 and 100 - 300 = -200. The end depths hold out there. Five points follow the
  // profile's three, the last repeating the first.
  const float x[8] = {100, 150, 400, 700, 700, -200, -200, 100};
  const float y[8] = {4000, 4500, 3000, 3000, 20000, 20000, 4000, 4000};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(s->topographyX[k], x[k]) << k;
    EXPECT_EQ(s->topographyY[k], y[k]) << k;
  }
}

// In the SECTION mode with the section set up, the grid's bottom; without
// the grid, the stations' depths; a section without bathymetry has none.
TEST_F(SectionTopographyTest, SectionBottomComesFromItsSource) {
  openStations({});
  host.runStatus().setViewMode(kViewSection);
  bool ready = true;
  PickedStations& picked = host.currentStation().picked();
  for (int k = 1; k <= 4; ++k) ASSERT_TRUE(picked.append({k, k, 100.0f * k, 1000.0f * k}));
  const std::string grid = writeGrid(dir.file("grid.cdt"), 1.0f, 360, 180);
  auto s = gridSpine({{10.0f, 0.5f}, {50.0f, 0.5f}});
  // 41 grid samples and the 5 points that close the polygon; the next call has 4 stations and the
  // same 5.
  EXPECT_EQ(buildSectionTopography(*s, collection.host(), host.runStatus(), picked, ready, grid), 41 + 5);
  EXPECT_EQ(s->topographyY[0], 1189.0f);
  EXPECT_EQ(buildSectionTopography(*s, collection.host(), host.runStatus(), picked, ready, dir.file("gone.cdt")), 4 + 5);
  EXPECT_EQ(s->bathymetrySource, 0);
  EXPECT_EQ(s->topographyX[3], 400.0f);
  EXPECT_EQ(s->topographyY[3], 4000.0f);
  s->bathymetrySource = -1;
  EXPECT_EQ(buildSectionTopography(*s, collection.host(), host.runStatus(), picked, ready, grid), 0);
  // With source 0 and stations picked, ready alone withholds the bottom. It is set back below so
  // that the view mode is then the one reason left.
  s->bathymetrySource = 0;
  ready = false;
  EXPECT_EQ(buildSectionTopography(*s, collection.host(), host.runStatus(), picked, ready, grid), 0)
      << "a freshly defined spine has no bottom yet";
  ready = true;
  host.runStatus().setViewMode(kViewScatter);
  EXPECT_EQ(buildSectionTopography(*s, collection.host(), host.runStatus(), picked, ready, grid), 0);
}

}  // namespace
}  // namespace qel::test
