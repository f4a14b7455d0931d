/*
 * Checks which points of selected gazetteer features get a mark, where the marks and lines are
 * painted, and what is recorded about them. The fixture starts the bromlet library, resets the
 * shared map projection and fills a small gazetteer by hand. Each test sets the user system first,
 * because GazetteerMarkFeatures places its marks through it and stores their pixels, count and
 * feature numbers in the gazetteer. Two tests pass no painter and look only at those records.
 */
#include "bromlet/gazetteer.h"
#include "qelmp/draw/gazetteer_marks.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRgb>
#include <cstdint>
#include <vector>

#include "bromlet/lifecycle.h"
#include "bromlet/projection.h"
#include "qelmp/draw/drawing_state.h"
#include "tests/qelmp/draw/canvas_fixture.h"

namespace qel::test {
namespace {

class GazetteerMarkTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // The library is started for each test and freed in TearDown before the canvas is taken down,
    // the reverse of the order here.
    ASSERT_EQ(bromlet::initBromlet(nullptr), 1);
    bromlet::proj = bromlet::MapProjection{};
    gz.colour = 4;
    gz.markerSize = 2;  // mm: 8 pixels at 40 pixels per cm
  }
  void TearDown() override {
    bromlet::freeBromlet();
    CanvasTest::TearDown();
  }
  // Features of one piece each, given as longitude/latitude pairs.
  void features(const std::vector<std::vector<float>>& pieces, const std::vector<uint8_t>& selected) {
    // The arrays are appended to, not cleared, so this is called once per test. For pieces of 3
    // and 2 points, pieces becomes {1, 3, 1, 2}, a piece count and a point count per feature, with
    // pieceEntry {0, 2} and firstPoint {0, 3}.
    gz.featureCount = static_cast<int32_t>(pieces.size());
    gz.selected = selected;
    for (const auto& piece : pieces) {
      gz.pieceEntry.push_back(static_cast<int32_t>(gz.pieces.size()));
      gz.firstPoint.push_back(static_cast<int32_t>(gz.lon.size()));
      gz.pieces.push_back(1);
      gz.pieces.push_back(static_cast<int16_t>(piece.size() / 2));
      for (size_t i = 0; i < piece.size(); i += 2) {
        gz.lon.push_back(piece[i]);
        gz.lat.push_back(piece[i + 1]);
      }
    }
  }
  bromlet::Gazetteer gz;
};

TEST_F(GazetteerMarkTest, SelectedFeaturesAreMarkedInsideTheDomainAndCutAtItsBorder) {
  SetupUsrSys(0, 40, 20, 2, 0, 20, 10, 2);
  // Longitude 50 lies outside the domain, so it gets no mark, but the line towards it still has to
  // be drawn as far as 40.
  features({{10, 5, 20, 5, 50, 5}, {30, 15, 35, 15}}, {1, 0});
  QPainter p(&image);
  EXPECT_EQ(GazetteerMarkFeatures(&p, &gz, 0, 40, 0, 20), 2);
  p.end();
  EXPECT_EQ(gz.markerPixels, 8);
  EXPECT_EQ(gz.markCount, 2);
  EXPECT_EQ(gz.markX, (std::vector<uint16_t>{static_cast<uint16_t>(VX.pixel(10)), static_cast<uint16_t>(VX.pixel(20))}));
  EXPECT_EQ(gz.markY[0], VY.pixel(5));
  EXPECT_EQ(gz.markFeature, (std::vector<int32_t>{0, 0}));
  const QRgb ink = entry(4);
  // A square of 9 pixels: 4 either side of the point.
  const int x = VX.pixel(10), y = VY.pixel(5);
  EXPECT_EQ(image.pixel(x - 4, y - 4), ink);
  EXPECT_EQ(image.pixel(x + 4, y + 4), ink);
  EXPECT_NE(image.pixel(x + 5, y + 5), ink);
  // The line runs on to the domain border and stops there.
  EXPECT_EQ(image.pixel(VX.pixel(39.5f), y), ink);
  EXPECT_NE(image.pixel(VX.pixel(40) + 3, y), ink);
  // The unselected feature is not drawn.
  EXPECT_NE(image.pixel(VX.pixel(32), VY.pixel(15)), ink);
}

TEST_F(GazetteerMarkTest, DomainWestOfZeroAlsoMarksPointsOneTurnWest) {
  SetupUsrSys(-20, 20, 20, 2, 0, 20, 10, 2);
  features({{350, 5, 10, 5}}, {1});
  EXPECT_EQ(GazetteerMarkFeatures(static_cast<QPainter*>(nullptr), &gz, -20, 20, 0, 20), 2);
  // The mark at 10 comes first although 350 is stored before it: 350 lies inside the domain only
  // after the shift, as 350 - 360 = -10.
  EXPECT_EQ(gz.markX[0], VX.pixel(10));
  EXPECT_EQ(gz.markX[1], VX.pixel(-10));
}

TEST_F(GazetteerMarkTest, NoFeaturesNoMarksAndTheMarkIsAtLeastOnePixel) {
  SetupUsrSys(0, 40, 20, 2, 0, 20, 10, 2);
  gz.markerSize = 0.01f;
  // A stale count shows that the call resets it even when there is nothing to mark.
  gz.markCount = 7;
  EXPECT_EQ(GazetteerMarkFeatures(static_cast<QPainter*>(nullptr), &gz, 0, 40, 0, 20), 0);
  EXPECT_EQ(gz.markCount, 0);
  // 0.01 mm at 4 pixels per mm is 0.04 pixels, which is raised to 1.
  EXPECT_EQ(gz.markerPixels, 1);
}

}  // namespace
}  // namespace qel::test
