#include "qelmp/draw/map_drawing.h"
#include "tests/support/ghostscript.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/drawing/map_layer.h"
#include "bromlet/map_frame.h"
#include "bromlet/projection.h"
#include "qelmp/draw/canvas_device.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/map_layer_file.h"
#include "qelmp/draw/postscript.h"
#include "tests/qelmp/draw/canvas_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/vector_upper_state.h"

namespace qel::test {
namespace {

struct CdtRecord {
  int32_t m;
  std::vector<float> points;  // lon, lat pairs
};

// The bytes of a coastline file in one byte order.
std::string cdtBytes(const std::vector<CdtRecord>& records, bool bigEndian) {
  std::string bytes;
  const auto put = [&](const void* v) {
    char b[4];
    std::memcpy(b, v, 4);
    if (bigEndian) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
    bytes.append(b, 4);
  };
  for (const auto& r : records) {
    const int32_t n = static_cast<int32_t>(r.points.size() / 2);
    put(&n);
    put(&r.m);
    for (float v : r.points) put(&v);
  }
  return bytes;
}

class MapDrawingTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    bromlet::proj = bromlet::MapProjection{};
    SetupUsrSys(kLonMin, kLonMax, 20, 2, kLatMin, kLatMax, 10, 2);
    SetColor(4);
  }
  void drawWorld(QPainter* p, PostScriptStream* ps, const std::string& file, int fill, int outline) {
    DrawWorld(p, ps, file.c_str(), kLonMin, kLonMax, kLatMin, kLatMax, kLonMin, kLonMax, 20, 2, kLatMin, kLatMax,
              10, 2, fill, outline);
  }
  std::string file(const std::string& name, const std::vector<CdtRecord>& records, bool bigEndian = false) {
    const std::string path = dir.path() + "/" + name;
    writeFile(path, cdtBytes(records, bigEndian));
    return path;
  }
  static constexpr float kLonMin = 0, kLonMax = 40, kLatMin = 0, kLatMax = 20;
  TempDir dir;
};

const CdtRecord kIsland{5, {10, 5, 20, 5, 20, 15, 10, 15, 10, 5}};
const CdtRecord kCoastLine{3, {0, 10, 30, 10, 30, 18}};

TEST_F(MapDrawingTest, BigEndianFileDrawsAsItsLittleEndianTwin) {
  const std::string little = file("little.cdt", {kIsland, kCoastLine});
  const std::string big = file("big.cdt", {kIsland, kCoastLine}, true);
  QImage twin = image;
  {
    QPainter p(&image);
    drawWorld(&p, nullptr, little, 1, 1);
  }
  {
    QPainter p(&twin);
    drawWorld(&p, nullptr, big, 1, 1);
  }
  EXPECT_GT(countColour(entry(4)), 1000);
  EXPECT_EQ(image, twin);
  // The island is filled, the open coastline is not.
  EXPECT_EQ(image.pixel(VX.pixel(15), VY.pixel(10)), entry(4));
  EXPECT_EQ(image.pixel(VX.pixel(25), VY.pixel(12)), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(VX.pixel(25), VY.pixel(10)), entry(4));
}

// Qt's AVX2 fills leave the vector registers' upper halves marked in use,
// which slows every SSE instruction after them: each record is placed and
// converted to pixels after the one before was painted, so a layer clears
// the mark after each record it paints, filled or outlined.
TEST_F(MapDrawingTest, PaintedRecordsLeaveNoVectorUpperHalvesInUse) {
  if (!vectorUpperStateReadable()) GTEST_SKIP() << "the processor does not tell whether the halves are in use";
  const std::string path = file("island.cdt", {kIsland, kCoastLine});
  for (const auto& [fill, outline] : {std::pair{1, 0}, std::pair{0, 1}}) {
    SCOPED_TRACE(fill ? "filled" : "outlined");
    QPainter p(&image);
    putVectorUpperHalvesInUse();
    drawWorld(&p, nullptr, path, fill, outline);
    EXPECT_FALSE(vectorUpperHalvesInUse());
  }
  EXPECT_EQ(image.pixel(VX.pixel(15), VY.pixel(10)), entry(4)) << "the island drawn";
}

TEST_F(MapDrawingTest, ReadingStopsAtARecordThatFitsNeitherByteOrder) {
  std::string bytes = cdtBytes({kCoastLine}, false);
  const int32_t bad[2] = {0x7FFFFF, 1};
  bytes.append(reinterpret_cast<const char*>(bad), sizeof bad);
  bytes += cdtBytes({kIsland}, false);
  const std::string path = dir.path() + "/broken.cdt";
  writeFile(path, bytes);
  QPainter p(&image);
  drawWorld(&p, nullptr, path, 1, 1);
  p.end();
  EXPECT_EQ(image.pixel(VX.pixel(25), VY.pixel(10)), entry(4));
  EXPECT_EQ(image.pixel(VX.pixel(15), VY.pixel(12)), qRgb(255, 255, 255));
}

// A record without points neither ends the file nor is drawn: the cached
// records hold it in place, and the record after it is drawn.
TEST_F(MapDrawingTest, RecordsAfterOneWithoutPointsAreDrawn) {
  const CdtRecord empty{0, {}};
  const CdtRecord shore{4, {5, 3, 35, 3, 35, 6, 5, 6}};
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big);
    const std::string path = file(big ? "big.cdt" : "little.cdt", {kCoastLine, empty, shore}, big);
    const std::shared_ptr<const MapLayerRecords> layer = mapLayerRecords(path);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->records.size(), 3u);
    EXPECT_EQ(layer->records[1].n, 0);
    EXPECT_EQ(layer->records[2].n, 4);
    EXPECT_EQ(layer->records[0].n + layer->records[2].n, 7);
    const float* shorePoints = layer->points(layer->records[2]);
    EXPECT_EQ(std::vector<float>(shorePoints, shorePoints + 8), shore.points);
    image.fill(Qt::white);
    QPainter p(&image);
    drawWorld(&p, nullptr, path, 0, 1);
    p.end();
    EXPECT_EQ(image.pixel(VX.pixel(20), VY.pixel(3)), entry(4)) << "the record after the empty one";
    EXPECT_EQ(image.pixel(VX.pixel(25), VY.pixel(10)), entry(4));
  }
}

TEST_F(MapDrawingTest, ALandPolygonAroundTheWholeMapIsFilled) {
  const CdtRecord continent{5, {-50, -50, 100, -50, 100, 80, -50, 80, -50, -50}};
  const CdtRecord farAway{5, {100, 50, 110, 50, 110, 60, 100, 60, 100, 50}};
  QPainter p(&image);
  ClipVWP(&p, 1);
  drawWorld(&p, nullptr, file("world.cdt", {continent, farAway}), 1, 0);
  p.end();
  EXPECT_EQ(image.pixel(VX.pixel(20), VY.pixel(10)), entry(4));
  EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));  // outside the viewport clip
}

TEST_F(MapDrawingTest, WesternDomainDrawsEveryRecordShiftedToo) {
  // Domain -60..-20: a record stored at 310..330 (east of 0..360) is drawn
  // by the second pass, shifted by -360.
  SetupUsrSys(-60, -20, 20, 2, kLatMin, kLatMax, 10, 2);
  const CdtRecord line{2, {310, 10, 330, 10}};
  QPainter p(&image);
  DrawWorld(&p, nullptr, file("west.cdt", {line}).c_str(), -60, -20, kLatMin, kLatMax, -60, -20, 20, 2, kLatMin,
            kLatMax, 10, 2, 0, 1);
  p.end();
  EXPECT_EQ(image.pixel(VX.pixel(-40), VY.pixel(10)), entry(4));
}

TEST_F(MapDrawingTest, PostScriptBlockOnTheIntegerGrid) {
  const std::string coast = file("coast.cdt", {kCoastLine});
  const std::string out = dir.path() + "/coast.ps";
  {
    PostScriptStream ps(out);
    drawWorld(nullptr, &ps, coast, 1, 1);
    drawWorld(nullptr, &ps, dir.path() + "/missing.cdt", 1, 1);
    ps.close();
  }
  // 5000 / 40 per degree of longitude, 5000 / 20 of latitude.
  EXPECT_EQ(readFile(out), "\n%%PS-OBJECT: CDT=" + coast + " begin\n\n0 5000 20 2 0 5000 10 2 SetupUsrSys\n" +
                               "\nnp\n0 2500 M\n3750 0 R\n0 2000 R\nstroke\n" +
                               "0 40 20 2 0 20 10 2 SetupUsrSys\n\n%%PS-OBJECT: CDT=" + coast + " end\n");
}

TEST_F(MapDrawingTest, RenderedCoastlineFillsWhereTheScreenDoes) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  const std::string island = file("island.cdt", {kIsland});
  const std::string out = dir.path() + "/island.ps";
  const QImage page = renderPage(out, {kLonMin, kLonMax, 20, 2, kLatMin, kLatMax, 10, 2}, [&](PostScriptStream* ps) {
    PSSetColor(ps, 4);
    drawWorld(nullptr, ps, island, 1, 1);
  });
  ASSERT_FALSE(page.isNull());
  // Longitude 15, latitude 10 lies at page cm (2 + 15 / 2, 2 + 10 / 2).
  const auto at = [&](float xcm, float ycm) { return pagePixel(page, xcm, ycm); };
  EXPECT_TRUE(closeColours(at(9.5f, 7.0f), entry(4)));
  EXPECT_EQ(at(14.0f, 7.0f), qRgb(255, 255, 255));
}

// Every record of a layer file offered without its box, so that each is
// placed: what the map shows when no record is passed over.
class EveryRecordPlaced final : public bromlet::drawing::LayerRecords {
 public:
  explicit EveryRecordPlaced(const MapLayerRecords& layer) : layer_(layer) {}
  bool next(bromlet::drawing::LayerRecord& record) override {
    if (at_ == layer_.records.size()) return false;
    const MapLayerRecords::Record& r = layer_.records[at_++];
    record = {layer_.points(r), r.n, r.m, nullptr};
    return true;
  }

 private:
  const MapLayerRecords& layer_;
  size_t at_ = 0;
};

struct LayerDomain {
  const char* name;
  int type;
  float lonMin, lonMax, latMin, latMax, centreLon, centreLat;
};

// A world file's records passed over by their boxes leave the pixels and
// the PostScript of every record placed, on maps west and east of 0, across
// 180, round a pole, on the oblique globe, with land round the whole domain
// and records stored east of 180 and west of 0, in either byte order.
TEST_F(MapDrawingTest, RecordsPassedOverByTheirBoxesDrawAsEveryRecordPlaced) {
  const std::string world = sourceDir() + "/data/coast/GlobLR/World.cdt";
  const CdtRecord continent{5, {-80, -80, 100, -80, 100, 85, -80, 85, -80, -80}};
  const CdtRecord eastIsland{5, {300, 10, 320, 10, 320, 30, 300, 30, 300, 10}};
  const CdtRecord westLine{3, {-50, 20, -20, 25, -5, 40}};
  const CdtRecord acrossNought{4, {-10, 45, 10, 50, 20, 55, -10, 45}};
  const CdtRecord pacificIsland{5, {200, 10, 210, 10, 210, 20, 200, 20, 200, 10}};
  // Round the point a map west of 0 looks for in land round its domain
  // (longitude 0 at its southern edge), stored west and east of 0.
  const CdtRecord roundTestPoint{5, {-10, -75, 10, -75, 10, -65, -10, -65, -10, -75}};
  const CdtRecord roundTestPointEast{5, {350, -75, 370, -75, 370, -65, 350, -65, 350, -75}};
  const std::vector<CdtRecord> records{eastIsland,    continent,      westLine,          acrossNought,
                                       pacificIsland, roundTestPoint, roundTestPointEast, kCoastLine};
  const std::string drawn = file("drawn.cdt", records), drawnBig = file("big.cdt", records, true);
  const LayerDomain domains[] = {
      {"western Pacific section", bromlet::kProjDefault, -170, -130, -70, 60, 0, 0},
      {"across 180", bromlet::kProjDefault, 120, 250, -60, 60, 0, 0},
      {"across 0", bromlet::kProjDefault, -30, 40, 30, 70, 0, 0},
      {"inside the continent", bromlet::kProjDefault, 10, 30, 10, 20, 0, 0},
      {"Mollweide world", bromlet::kProjMollweide, -180, 180, -90, 90, 0, 0},
      {"north polar", bromlet::kProjNorthPolar, 0, 360, 50, 90, 0, 0},
      {"oblique globe", bromlet::kProjOblique, -100, 20, 0, 80, -40, 40},
  };
  const auto draw = [&](const LayerDomain& d, const bromlet::MapWindow& w, const std::string& path, int fill,
                        int outline, bool boxes, QImage& picture, const std::string& psPath) {
    picture.fill(Qt::white);
    QPainter p(&picture);
    PostScriptStream ps(psPath);
    if (boxes) {
      DrawWorld(&p, &ps, path.c_str(), d.lonMin, d.lonMax, d.latMin, d.latMax, w.xMin, w.xMax, w.xLength, w.xOffset,
                w.yMin, w.yMax, w.yLength, w.yOffset, fill, outline);
    } else {
      const std::shared_ptr<const MapLayerRecords> layer = mapLayerRecords(path);
      ASSERT_NE(layer, nullptr);
      EveryRecordPlaced records(*layer);
      bromlet::drawing::LayerPass pass{.lonMin = d.lonMin, .lonMax = d.lonMax, .latMin = d.latMin,
                                       .latMax = d.latMax, .window = w, .fill = fill, .outline = outline,
                                       .xs = {}, .ys = {}, .placed = {}};
      bromlet::drawing::DrawWorld(*canvasDevice(&p, &ps), records, path.c_str(), pass);
    }
    ps.close();
  };
  int inked = 0, cases = 0;
  for (LayerDomain d : domains) {
    // The plain map keeps its domain as given (west of 0 too, as a user's
    // zoom leaves it); the others are laid out as a map window lays them out.
    bromlet::MapWindow w{d.lonMin, d.lonMax, 25, 2, d.latMin, d.latMax, 12, 2};
    if (d.type != bromlet::kProjDefault)
      bromlet::adjustMapLayout(&w.xMin, &w.xMax, &w.xLength, &w.xOffset, &w.yMin, &w.yMax, &w.yLength, &w.yOffset,
                               &d.lonMin, &d.lonMax, &d.centreLon, &d.latMin, &d.latMax, &d.centreLat, d.type, 25, 2,
                               12, 2);
    SetupUsrSys(w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset);
    for (const std::string& path : {world, drawn, drawnBig}) {
      for (const auto& [fill, outline] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        SCOPED_TRACE(std::string(d.name) + ", " + path + ", fill " + std::to_string(fill) + " outline " +
                     std::to_string(outline));
        QImage placed = image;
        draw(d, w, path, fill, outline, false, placed, dir.path() + "/placed.ps");
        draw(d, w, path, fill, outline, true, image, dir.path() + "/boxed.ps");
        ++cases;
        inked += countColour(placed, entry(4)) > 0 ? 1 : 0;
        EXPECT_EQ(image, placed);
        EXPECT_EQ(readFile(dir.path() + "/boxed.ps"), readFile(dir.path() + "/placed.ps"));
      }
    }
    bromlet::proj = bromlet::MapProjection{};
  }
  // Only the world's coastline has no line inside the continent.
  EXPECT_EQ(inked, cases - 1) << "every other map shows some of its layer";
}

TEST_F(MapDrawingTest, FrameBarsAlternateFromStartBothWays) {
  SetupUsrSys(0, 40, 20, 2, 0, 20, 10, 2);
  QImage negative = image;
  {
    QPainter p(&image);
    DrawXMapFrame(&p, nullptr, 10, 5);
    DrawYMapFrame(&p, nullptr, 10, 5);
  }
  {
    QPainter p(&negative);
    DrawXMapFrame(&p, nullptr, 10, -5);
    DrawYMapFrame(&p, nullptr, 10, -5);
  }
  EXPECT_EQ(image, negative);
  // Bar thickness trunc(40 * min(0.005 * 30, 0.09)) = 3 pixels; a row inside the bottom bar.
  const int row = VY.pix0 + 1;
  EXPECT_EQ(image.pixel(VX.pixel(12), row), qRgb(255, 255, 255));  // 10..15 white
  EXPECT_EQ(image.pixel(VX.pixel(17), row), entry(4));             // 15..20 coloured
  EXPECT_EQ(image.pixel(VX.pixel(7), row), entry(4));              // 5..10 coloured
  EXPECT_EQ(image.pixel(VX.pixel(2), row), qRgb(255, 255, 255));   // 0..5 white
  const int column = VX.pix0 - 1;
  EXPECT_EQ(image.pixel(column, VY.pixel(12)), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(column, VY.pixel(17)), entry(4));
  EXPECT_EQ(image.pixel(column, VY.pixel(7)), entry(4));
}

}  // namespace
}  // namespace qel::test
