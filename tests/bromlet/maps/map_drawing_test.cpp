// Map frames, clip regions and map layers drawn on the back buffer:
// geometry and colours.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <string>

#include "bromlet/axis_system.h"
#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "bromlet/map_frame.h"
#include "bromlet/map_layers.h"
#include "bromlet/projection.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/bromlet/maps/map_test_support.h"
#include "tests/support/test_paths.h"

namespace bromlet {
namespace {

using qel::test::mapPixel;
using qel::test::Pixel;

constexpr int kLand = 12;
constexpr QRgb kWhite = qRgb(255, 255, 255);

class MapDrawing : public qel::test::DrawingTest {
 protected:
  // The projection is shared by the whole program; clearing it here and in TearDown keeps a test
  // from inheriting the map of another.
  void SetUp() override {
    DrawingTest::SetUp();
    proj = MapProjection{};
  }
  void TearDown() override {
    proj = MapProjection{};
    DrawingTest::TearDown();
  }
  // A map window filling most of the page.
  MapWindow map(int type, float lonMin, float lonMax, float latMin, float latMax, float centreLon = 0,
                float centreLat = 0) {
    window_ = qel::test::setUpMap(type, lonMin, lonMax, latMin, latMax, centreLon, centreLat, 25, 2, 17, 2);
    // The limits are read back from the projection, not taken from the arguments, so that drawing
    // and checks use the values the projection really works with.
    lonMin_ = static_cast<float>(proj.lonMin), lonMax_ = static_cast<float>(proj.lonMax);
    latMin_ = static_cast<float>(proj.latMin), latMax_ = static_cast<float>(proj.latMax);
    return window_;
  }
  // Uses the window and limits stored by the last call of map(), so map() has to come first. The
  // colour is whatever SetColor chose before.
  void world(const std::string& set, int fill, int outline) {
    const std::string path = qel::test::installFile("coast/" + set + "/World.cdt");
    const MapWindow& w = window_;
    DrawWorld(hdcMem, nullptr, path.c_str(), lonMin_, lonMax_, latMin_, latMax_, w.xMin, w.xMax, w.xLength,
              w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset, fill, outline);
  }
  QRgb at(Pixel p) { return image().pixel(p.x, p.y); }
  // Pixels of the colour within r pixels of p.
  int near(Pixel p, int r, QRgb colour) {
    // The square has 2r + 1 pixels a side, 25 pixels for r = 2. Pixels off the image are skipped,
    // so p may lie close to its edge.
    int n = 0;
    for (int y = p.y - r; y <= p.y + r; ++y)
      for (int x = p.x - r; x <= p.x + r; ++x) n += image().valid(x, y) && image().pixel(x, y) == colour;
    return n;
  }

  MapWindow window_;
  float lonMin_ = 0, lonMax_ = 0, latMin_ = 0, latMax_ = 0;
};

TEST_F(MapDrawing, WorldCoastlineRunsThroughKnownCapesAndFillsLand) {
  map(0, 0, 360, -90, 90);
  SetColor(kLand);
  world("GlobLR", 0, 1);
  // The shoreline passes Cape Agulhas, the Cape of Good Hope and Cape
  // Horn, not the open Atlantic.
  const QRgb ink = entryColor(kLand);
  // The map runs from 0 to 360, so western longitudes are given plus 360: Cape Horn at 67.27 W
  // becomes 292.73. The search radius allows for the coarseness of the coastline and the rounding
  // to pixels.
  EXPECT_GT(near(mapPixel(20.0f, -34.83f), 2, ink), 0) << "Cape Agulhas";
  EXPECT_GT(near(mapPixel(292.73f, -55.98f), 2, ink), 0) << "Cape Horn";
  EXPECT_GT(near(mapPixel(350.5f, 43.3f), 2, ink), 0) << "north-west corner of Spain";
  EXPECT_EQ(near(mapPixel(330, 20), 3, ink), 0) << "open Atlantic";
  EXPECT_EQ(at(mapPixel(2.35f, 48.85f)), kWhite) << "outline only leaves Paris blank";

  SetColor(kLand);
  // The fill goes onto the same image as the outline. Paris was blank a moment ago, so ink there
  // can come only from this call.
  world("GlobLR", 1, 0);
  EXPECT_EQ(at(mapPixel(2.35f, 48.85f)), ink) << "Paris";
  EXPECT_EQ(at(mapPixel(133.88f, -23.7f)), ink) << "Alice Springs";
  EXPECT_EQ(at(mapPixel(330, 20)), kWhite) << "open Atlantic";
  EXPECT_EQ(at(mapPixel(180, 0)), kWhite) << "Pacific";
}

TEST_F(MapDrawing, DomainsWestOfZeroDrawTheLayerOneTurnWest) {
  map(0, -100, 40, -60, 60);
  // The point of the test is lost if the projection turns the western limit into 260 E, so this is
  // settled first.
  ASSERT_LT(lonMin_, 0);
  SetColor(kLand);
  world("GlobLR", 1, 0);
  const QRgb ink = entryColor(kLand);
  EXPECT_EQ(at(mapPixel(-47.9f, -15.8f)), ink) << "Brasilia, stored at 312 E";
  EXPECT_EQ(at(mapPixel(2.35f, 48.85f)), ink) << "Paris";
  EXPECT_EQ(at(mapPixel(-40, 30)), kWhite) << "North Atlantic";
}

TEST_F(MapDrawing, HighResolutionSetOnAPolarMap) {
  // With latitudes from 50 to 90 the pole lies inside the map, and the longitudes go all the way
  // round it.
  map(1, 0, 360, 50, 90);
  SetColor(kLand);
  world("GlobHR", 1, 1);
  const QRgb ink = entryColor(kLand);
  EXPECT_EQ(at(mapPixel(318, 72)), ink) << "Greenland ice";
  EXPECT_EQ(at(mapPixel(100, 65)), ink) << "Siberia";
  EXPECT_EQ(at(mapPixel(0, 87)), kWhite) << "Arctic Ocean";
  EXPECT_EQ(at(mapPixel(330, 60)), kWhite) << "south of Greenland";
}

TEST_F(MapDrawing, AnEnclosingLandPolygonFillsTheWholeMap) {
  qel::test::TempDir dir;
  const std::string path = dir.file("land.cdt");
  // The rectangle reaches from 0 to 100 E and 0 to 80 N, so none of its edges crosses the window
  // of 10 to 20. Ink in the middle therefore shows that the fill works without any vertex or edge
  // in view.
  qel::test::writeFile(path, qel::test::layerBytes({qel::test::closedRecord({0, 0, 100, 0, 100, 80, 0, 80}, false)}));
  const MapWindow w = map(0, 10, 20, 10, 20);
  SetColor(kLand);
  DrawWorld(hdcMem, nullptr, path.c_str(), 10, 20, 10, 20, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax,
            w.yLength, w.yOffset, 1, 1);
  EXPECT_EQ(at(mapPixel(15, 15)), entryColor(kLand));
  // A file that cannot be opened draws nothing.
  InitmemDC();
  map(0, 10, 20, 10, 20);
  DrawWorld(hdcMem, nullptr, dir.file("absent.cdt").c_str(), 10, 20, 10, 20, w.xMin, w.xMax, w.xLength,
            w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset, 1, 1);
  // InitmemDC has wiped the filled map from above, so any ink left would come from the call with
  // the absent file.
  EXPECT_EQ(inkCount(), 0);
}

// Three points, a record without points, then four: all three records are
// read (seven points), and the closed last one is filled.
TEST_F(MapDrawing, ARecordWithoutPointsIsSkippedAndTheNextDrawn) {
  qel::test::TempDir dir;
  const std::string path = dir.file("three.cdt");
  qel::test::writeFile(path, qel::test::layerBytes({{3, 3, {11, 11, 19, 11, 19, 13}},
                                                    {0, 0, {}},
                                                    qel::test::closedRecord({12, 14, 18, 14, 15, 19}, false)}));
  // The reader is run on its own first, so a wrong count is told apart from a wrong drawing. The
  // triangle gains a fourth point when it is closed, which makes 3 + 0 + 4 = 7.
  MapLayerReader reader(path);
  MapLayerRecord record;
  int records = 0, points = 0;
  while (reader.next(record)) ++records, points += record.n;
  EXPECT_EQ(records, 3);
  EXPECT_EQ(points, 7);
  // The loop also ends on a damaged file, so this confirms that it stopped at the regular end and
  // that a count of 0 is valid.
  EXPECT_FALSE(reader.malformed());

  const MapWindow w = map(0, 10, 20, 10, 20);
  SetColor(kLand);
  DrawWorld(hdcMem, nullptr, path.c_str(), 10, 20, 10, 20, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax,
            w.yLength, w.yOffset, 1, 0);
  EXPECT_EQ(at(mapPixel(15, 16)), entryColor(kLand)) << "inside the record after the empty one";
  // The point (15, 12) lies on the straight line from the last point (19, 13) back to the first
  // (11, 11), the edge that closing the record would add.
  EXPECT_EQ(at(mapPixel(15, 12)), kWhite) << "the open first record is not filled";
}

TEST_F(MapDrawing, BigEndianLayerDrawsLikeItsLittleEndianTwin) {
  qel::test::TempDir dir;
  const qel::test::LayerRecord island = qel::test::closedRecord({12, 12, 16, 12, 16, 17, 12, 17});
  QImage drawn[2];
  for (bool big : {false, true}) {
    const std::string path = dir.file(big ? "big.cdt" : "little.cdt");
    qel::test::writeFile(path, qel::test::layerBytes({island}, big));
    InitmemDC();
    const MapWindow w = map(0, 10, 20, 10, 20);
    SetColor(kLand);
    DrawWorld(hdcMem, nullptr, path.c_str(), 10, 20, 10, 20, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax,
              w.yLength, w.yOffset, 1, 1);
    // The next pass draws into the same back buffer, so the picture has to be copied. The flag
    // serves as index: 0 for little endian, 1 for big endian.
    drawn[big] = image().copy();
  }
  // Two blank images would be equal too, so the comparison counts only once something has been
  // drawn.
  EXPECT_GT(inkCount(), 100);
  EXPECT_EQ(drawn[0], drawn[1]);
}

TEST_F(MapDrawing, ClipToTheDiskOfAnOrthographicMap) {
  const MapWindow w = map(2, -90, 90, -90, 90);
  ClipMapWindow(hdcMem, nullptr, lonMin_, lonMax_, latMin_, latMax_, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                w.yMax, w.yLength, w.yOffset, 1);
  // The outline is drawn in colour 0 before the clip, on the rim.
  EXPECT_EQ(at(mapPixel(0, 89.9f)), entryColor(0));
  // Everything drawn now stays inside the disk: a filled square over the
  // whole viewport leaves the viewport's corners white.
  SetColor(kLand);
  const Pen pen = SelectMyPen(hdcMem, kPenSolid, 1, VCR[kLand]);
  const Brush brush = SelectMyBrush(hdcMem, VCR[kLand]);
  SelectMyPalette(hdcMem, hMYpal);
  // Pixel rows grow downwards, so VY.pix1 is the top edge of the viewport and VY.pix0 the bottom
  // one.
  const QPoint square[4] = {{VX.pix0, VY.pix1}, {VX.pix1, VY.pix1}, {VX.pix1, VY.pix0}, {VX.pix0, VY.pix0}};
  hdcMem->polygon(square, 4);
  // The select calls returned the brush and pen that were in use before; they go back in reverse
  // order.
  ResetMyBrush(hdcMem, brush);
  ResetMyPen(hdcMem, pen);
  const Pixel centre = mapPixel(0, 0);
  EXPECT_EQ(at(centre), entryColor(kLand));
  EXPECT_EQ(image().pixel(VX.pix0 + 2, VY.pix1 + 2), kWhite);
  EXPECT_EQ(image().pixel(VX.pix1 - 2, VY.pix0 - 2), kWhite);
  ClipVWP(hdcMem, 1);
}

TEST_F(MapDrawing, ProjectedFrameDrawsOutlineGraticuleAndLabels) {
  const MapWindow w = map(2, -60, 60, -60, 60);
  DrawMapFrame(hdcMem, nullptr, lonMin_, lonMax_, latMin_, latMax_, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
               w.yMax, w.yLength, w.yOffset, 10, 3, 1, 1);
  const QRgb frame = entryColor(3);
  // The frame leaves its settings in mCGS, where the grid switch and the colour passed above can
  // be read back.
  EXPECT_EQ(mCGS.gridLines, 1);
  EXPECT_EQ(mCGS.colorIndex[0], 3);
  // Parallels every 20 degrees (the ticks of -60..60), meridians every 30
  // (a longitude span of 120).
  for (float lat : {-40.0f, 0.0f, 40.0f}) {
    // No meridian is drawn at 50 degrees either side, so ink there proves the parallel itself and
    // not a crossing.
    for (float lon : {-50.0f, -30.0f, 30.0f, 50.0f}) EXPECT_GT(near(mapPixel(lon, lat), 1, frame), 0) << lon << " " << lat;
  }
  // Latitude 10 lies between two parallels, so ink here can come only from the meridians.
  for (float lon : {-30.0f, 0.0f, 30.0f}) EXPECT_GT(near(mapPixel(lon, 10), 1, frame), 0) << lon;
  // Between the lines the map stays blank.
  EXPECT_EQ(near(mapPixel(15, 10), 1, frame), 0);
  // The latitude labels stand west of the map, outside its outline.
  EXPECT_FALSE(inkBox(QRect(0, 0, mapPixel(-60, 0).x - 2, kHeight)).isNull());
  // The frame leaves the viewport clip on.
  EXPECT_TRUE(hdcMem->clipped());
  // A QRect built from two points includes both corners, so the bottom row is VY.pix0 - 1 while
  // the column VX.pix1 still belongs to the clip.
  EXPECT_EQ(hdcMem->clipRect(), QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1, VY.pix0 - 1)));
}

TEST_F(MapDrawing, RectangularFrameLabelsLongitudesBelowAndLatitudesLeft) {
  const MapWindow w = map(0, 0, 40, 0, 30);
  DrawMapFrame(hdcMem, nullptr, lonMin_, lonMax_, latMin_, latMax_, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
               w.yMax, w.yLength, w.yOffset, 10, 0, 0, 1);
  // The axes with their bars and labels lie around the viewport (the bars
  // themselves are the axis routines'); inside it nothing without the grid.
  EXPECT_FALSE(inkBox(QRect(QPoint(VX.pix0, VY.pix0 + 4), QPoint(VX.pix1, kHeight - 1))).isNull());
  EXPECT_FALSE(inkBox(QRect(QPoint(0, VY.pix1), QPoint(VX.pix0 - 4, VY.pix0))).isNull());
  const Pixel middle = mapPixel(20, 15);
  EXPECT_TRUE(inkBox(QRect(middle.x - 20, middle.y - 20, 40, 40)).isNull());
  EXPECT_EQ(mCGS.gridLines, 0);
}

TEST_F(MapDrawing, OutlineOfTheMollweideDomainIsStrokedWithTheLineWidth) {
  const MapWindow w = map(4, -180, 180, -90, 90);
  SetColor(kLand);
  StrokeMapClippingPath(hdcMem, nullptr, 0, lonMin_, lonMax_, latMin_, latMax_, w.xMin, w.xMax, w.xLength,
                        w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset);
  const QRgb ink = entryColor(kLand);
  EXPECT_GT(near(mapPixel(0, 90), 1, ink), 0) << "north pole";
  EXPECT_GT(near(mapPixel(lonMax_, 0), 1, ink), 0) << "eastern edge on the equator";
  // The outline is only stroked; a filled domain would colour the centre as well.
  EXPECT_EQ(near(mapPixel(0, 0), 3, ink), 0) << "centre";
}

}  // namespace
}  // namespace bromlet
