// Map layer files read back in either byte order, malformed files stopped
// where they break, the choice of records a pass draws, and the
// installation's own world coastlines.
#include "bromlet/map_layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bromlet/geometry.h"
#include "bromlet/projection.h"
#include "tests/bromlet/maps/map_test_support.h"
#include "tests/support/test_paths.h"

namespace bromlet {
namespace {

using qel::test::closedRecord;
using qel::test::LayerRecord;
using qel::test::layerBytes;

// Reads until next() returns false and keeps every record delivered before that. The malformed
// flag is fetched only after the loop, because it tells how the whole read ended; callers that
// don't need it leave the pointer null.
std::vector<MapLayerRecord> readAll(const std::string& path, bool* malformed = nullptr) {
  MapLayerReader reader(path);
  std::vector<MapLayerRecord> records;
  MapLayerRecord r;
  while (reader.next(r)) records.push_back(r);
  if (malformed) *malformed = reader.malformed();
  return records;
}

class MapLayerFile : public ::testing::Test {
 protected:
  // Every call in one test uses the same path, so a test reads a file back before it writes the
  // next one.
  std::string write(const std::string& bytes) {
    const std::string path = dir_.file("layer.cdt");
    qel::test::writeFile(path, bytes);
    return path;
  }
  qel::test::TempDir dir_;
};

TEST_F(MapLayerFile, RecordsReadTheSameInBothByteOrders) {
  // The first record is open, with 3 points and an outline count of 2, so n and m can't be mixed
  // up unnoticed. The second is given 3 corners and comes back with 4 points, since closedRecord
  // repeats the first one.
  const std::vector<LayerRecord> records = {
      {3, 2, {10, 20, 11, 21.5f, 12, -22}},
      closedRecord({350, -10, 355, -10, 355, -5}),
  };
  for (bool big : {false, true}) {
    // Starts as true so that the check below passes only if readAll really stored false.
    bool malformed = true;
    const auto got = readAll(write(layerBytes(records, big)), &malformed);
    ASSERT_EQ(got.size(), 2u) << big;
    EXPECT_FALSE(malformed);
    EXPECT_EQ(got[0].n, 3);
    EXPECT_EQ(got[0].m, 2);
    EXPECT_EQ(got[0].bigEndian, big);
    EXPECT_EQ(got[0].points, records[0].points);
    EXPECT_EQ(got[1].n, 4);
    EXPECT_EQ(got[1].m, 4);
    EXPECT_EQ(got[1].points, records[1].points);
  }
}

TEST_F(MapLayerFile, RecordsWithoutPointsAreReadAndSkipped) {
  // The last record proves that the two empty ones take up no point data: if the reader skipped
  // too much or too little after them, 7 and 8 would not come back. A count of -1 is read as 0,
  // and its outline count of 5 drops to 0 with it.
  const auto got = readAll(write(layerBytes({{0, 0, {}}, {-1, 5, {}}, {1, 1, {7, 8}}})));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].n, 0);
  EXPECT_EQ(got[1].n, 0);
  EXPECT_EQ(got[1].m, 0);
  EXPECT_EQ(got[2].points, (std::vector<float>{7, 8}));
}

TEST_F(MapLayerFile, OutlineCountIsBroughtIntoTheRecord) {
  // The outline count is limited to 0..n: 9 outlined points in a record of 2 become 2, and -3
  // becomes 0.
  const auto got = readAll(write(layerBytes({{2, 9, {1, 2, 3, 4}}, {2, -3, {1, 2, 3, 4}}})));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].m, 2);
  EXPECT_EQ(got[1].m, 0);
}

struct BrokenCase {
  const char* what;
  std::vector<LayerRecord> records;
  size_t cut;  // bytes cut from the end of the file
  // Number of records expected before reading breaks off.
  size_t kept;
};

TEST_F(MapLayerFile, ReadingStopsAtARecordThatFitsNoByteOrderOrIsCutShort) {
  const LayerRecord good{2, 2, {1, 2, 3, 4}};
  // A good record comes first in each case and must survive. The count 0x00100000 is 1048576 in
  // one byte order and 4096 in the other, both above the 1501 that is already refused. Where a
  // good record follows the broken one, it must not be reached, so kept stays 1.
  const std::vector<BrokenCase> cases = {
      {"more points than a record holds", {good, {1501, 0, std::vector<float>(3002, 1.0f)}, good}, 0, 1},
      {"a point count of no byte order", {good, {0x00100000, 0, {}}, good}, 0, 1},
      {"points cut short", {good, good}, 4, 1},
      {"header cut short", {good, {2, 2, {}}}, 4, 1},
  };
  for (const BrokenCase& c : cases) {
    std::string bytes = layerBytes(c.records);
    // Shortens the file from its end, so the cut always falls into the last record.
    bytes.resize(bytes.size() - c.cut);
    bool malformed = false;
    EXPECT_EQ(readAll(write(bytes), &malformed).size(), c.kept) << c.what;
    EXPECT_TRUE(malformed) << c.what;
  }
}

// A file that can't be opened shows in good(), not in malformed(), so callers can tell it from a
// broken one.
TEST_F(MapLayerFile, MissingFileReadsNothing) {
  MapLayerReader reader(dir_.file("absent.cdt"));
  EXPECT_FALSE(reader.good());
  MapLayerRecord r;
  EXPECT_FALSE(reader.next(r));
  EXPECT_FALSE(reader.malformed());
}

class MapRecordPassTest : public ::testing::Test {
 protected:
  // proj is shared by the whole program and tests here change it, so each test starts from and
  // leaves behind a default projection.
  void SetUp() override { proj = MapProjection{}; }
  void TearDown() override { proj = MapProjection{}; }
};

TEST_F(MapRecordPassTest, ShiftMovesLongitudesAndOnlyClosedRecordsFill) {
  const float open[6] = {300, 10, 310, 12, 320, 14};
  // The shift of 360 is subtracted from each longitude: 300 - 360 = -60, the western edge of the
  // domain. Filling is asked for, but the first and last points differ, so fill stays false.
  MapRecordPass pass = mapRecordPass(-60, 40, 0, 20, 1, 360, open, 3);
  EXPECT_TRUE(pass.draw);
  EXPECT_FALSE(pass.fill);
  EXPECT_EQ(pass.x, (std::vector<float>{-60, -50, -40}));
  EXPECT_EQ(pass.y, (std::vector<float>{10, 12, 14}));
  EXPECT_FALSE(mapRecordPass(-60, 40, 0, 20, 1, 0, open, 3).draw);  // 300..320 lies east of 40
}

TEST_F(MapRecordPassTest, APolygonAroundTheWholeDomainIsFilled) {
  // Land from 0 to 100 E, 0 to 80 N, around a domain of 10..20 E, 10..20 N.
  const LayerRecord land = closedRecord({0, 0, 100, 0, 100, 80, 0, 80});
  // No corner of the land lies in the domain, so it is drawn only because the domain lies inside
  // the polygon. That matters for filling alone: with the fill argument at 0, as in the next
  // check, there is nothing to draw.
  EXPECT_TRUE(mapRecordPass(10, 20, 10, 20, 1, 0, land.points.data(), land.n).draw);
  EXPECT_FALSE(mapRecordPass(10, 20, 10, 20, 0, 0, land.points.data(), land.n).draw);
  // West of 0 the test corner is longitude 0.
  const LayerRecord across = closedRecord({-20, 0, 100, 0, 100, 80, -20, 80});
  EXPECT_TRUE(mapRecordPass(-10, -5, 10, 20, 1, 0, across.points.data(), across.n).draw);
  // On the oblique projection the surrounding polygon no longer counts, and the same record is
  // left out.
  proj.type = kProjOblique;
  EXPECT_FALSE(mapRecordPass(10, 20, 10, 20, 1, 0, land.points.data(), land.n).draw);
}

TEST_F(MapRecordPassTest, ObliqueGlobeMovesPointsBeyondTheVisibleRimOntoIt) {
  float lonMin = 0, lonMax = 360, latMin = -90, latMax = 90, centreLon = 0, centreLat = 60;
  float xMin, xMax, w, l, yMin, yMax, h, t;
  // Fills in proj and may also change the domain through the pointers, so the calls below use the
  // values it leaves.
  adjustMapLayout(&xMin, &xMax, &w, &l, &yMin, &yMax, &h, &t, &lonMin, &lonMax, &centreLon, &latMin, &latMax,
                  &centreLat, kProjOblique, 10, 0, 10, 0);
  ASSERT_EQ(proj.type, kProjOblique);
  // Half the visible longitude range at latitude 0, the latitude of both points. The point 10
  // degrees from the centre is inside it and stays exactly as it was; the one at 150 degrees is
  // beyond it and moves to the centre longitude plus v.
  const double v = lonVisibleRange(0);
  const float points[4] = {static_cast<float>(proj.centreLon + 10), 0, static_cast<float>(proj.centreLon + 150), 0};
  const MapRecordPass pass = mapRecordPass(lonMin, lonMax, latMin, latMax, 0, 0, points, 2);
  EXPECT_TRUE(pass.draw);
  EXPECT_EQ(pass.x[0], points[0]);
  EXPECT_FLOAT_EQ(pass.x[1], static_cast<float>(proj.centreLon + v));
}

// The installation's coastline sets: every record within the limits and
// longitudes of one turn; known land filled, known sea not.
class WorldCoastlines : public ::testing::TestWithParam<const char*> {};

bool insideSomeLand(const std::vector<MapLayerRecord>& records, float lon, float lat) {
  for (const MapLayerRecord& r : records) {
    const size_t n = static_cast<size_t>(r.n);
    // Only closed rings count as land: the last point must repeat the first, so the smallest ring,
    // a triangle, has 4 points.
    if (n < 4 || r.points[0] != r.points[2 * n - 2] || r.points[1] != r.points[2 * n - 1]) continue;
    std::vector<float> x(n), y(n);
    // Points are stored as longitude and latitude in turn; the polygon test wants them in two
    // separate arrays.
    for (size_t i = 0; i < n; ++i) x[i] = r.points[2 * i], y[i] = r.points[2 * i + 1];
    if (MyPtInPolygon(x.data(), y.data(), r.n, lon, lat)) return true;
  }
  return false;
}

TEST_P(WorldCoastlines, AreWellFormedAndTellLandFromSea) {
  bool malformed = true;
  const auto records = readAll(qel::test::installFile(GetParam()), &malformed);
  EXPECT_FALSE(malformed);
  ASSERT_GT(records.size(), 1000u);
  size_t fills = 0;
  for (const MapLayerRecord& r : records) {
    // Asserted before the coordinates are looked at, so a bad count ends the test here.
    ASSERT_GE(r.n, 2);
    ASSERT_LE(r.n, kMapRecordMaxPoints);
    // Counts the records with no points to outline.
    if (r.m == 0) ++fills;
    for (int i = 0; i < r.n; ++i) {
      ASSERT_GE(r.points[2 * i], 0.0f);
      ASSERT_LE(r.points[2 * i], 360.0f);
      ASSERT_GE(r.points[2 * i + 1], -90.0f);
      ASSERT_LE(r.points[2 * i + 1], 90.0f);
    }
  }
  EXPECT_GT(fills, 100u);
  struct Place {
    const char* name;
    float lon, lat;
    bool land;
  };
  // Longitudes run from 0 to 360 as in the files, because insideSomeLand doesn't shift them:
  // Brasilia, at 47.93 W, is 360 - 47.93 = 312.07.
  const Place places[] = {
      {"Paris", 2.35f, 48.85f, true},          {"Lake Victoria shore, Kampala", 32.58f, 0.32f, true},
      {"Brasilia", 312.07f, -15.79f, true},     {"Alice Springs", 133.88f, -23.70f, true},
      {"Novosibirsk", 82.93f, 55.03f, true},   {"Antarctica, South Pole", 10, -89.5f, true},
      {"Greenland ice", 318, 72, true},        {"North Atlantic", 320, 30, false},
      {"Central Pacific", 200, 0, false},      {"Indian Ocean", 80, -30, false},
      {"Mediterranean", 18, 35, false},        {"Arctic Ocean near the pole", 0, 89, false},
  };
  for (const Place& p : places) EXPECT_EQ(insideSomeLand(records, p.lon, p.lat), p.land) << p.name;
}

INSTANTIATE_TEST_SUITE_P(Sets, WorldCoastlines,
                         ::testing::Values("coast/GlobLR/World.cdt", "coast/GlobHR/World.cdt"));

}  // namespace
}  // namespace bromlet
