// The station map view built without the main window, on the public P16C
// section: what the full pass finds and draws, judged by the stations of
// the public bottle file and the map's ranges and pixel box, and the light
// pass that puts the kept map back on a cleared canvas.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <cmath>
#include <vector>

#include "qelmp/collection/current_station.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/views/support/bottle_casts.h"
#include "tests/qelmp/views/support/views_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

using Position = CastPosition;

class StationMapViewTest : public P16CBottleTest {
 protected:
  void SetUp() override {
    P16CBottleTest::SetUp();
    if (IsSkipped()) return;
    views.switchViewMode(kViewMap);
    // The middle of the section, between 10 S and 10 N, unprojected.
    ASSERT_EQ(clampMapDomain(viewModel(), collection, -170.0f, -10.0f, -130.0f, 10.0f), 1);
    views.owe({.map = true});  // as a command that changed the domain leaves it
    ASSERT_EQ(viewModel().map.projection, 0);
  }

  // The canvas pixel of a position by the map's ranges and pixel box.
  static QPoint mapPixel(const Position& p) {
    const MapSettings& m = viewModel().map;
    return {m.pixelBox[0] + static_cast<int>((p.lon - m.projXMin) * m.xPixPerUser),
            m.pixelBox[3] + static_cast<int>((p.lat - m.projYMin) * m.yPixPerUser)};
  }

  // A dot's pixel within 3 pixels: a grid line of the frame may cross it.
  // A dot on a 5-degree parallel lies under the grid line all along.
  static bool dotNear(const QImage& image, const Position& position) {
    if (std::fabs(position.lat / 5.0f - std::round(position.lat / 5.0f)) < 0.02f) return true;
    const QPoint p = mapPixel(position);
    const int c = viewModel().map.dotColor;
    const QColor dot(Vcolor[c][0], Vcolor[c][1], Vcolor[c][2]);
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (image.pixelColor(p.x() + dx, p.y() + dy) == dot) return true;
    return false;
  }

  // The casts of the bottle file inside the map's domain, whose longitudes
  // run from 0 to 360 degrees east.
  std::vector<Position> castsInDomain() const {
    const MapSettings& m = viewModel().map;
    std::vector<Position> inside;
    for (Position p : castPositions(bottleFile)) {
      if (p.lon < 0.0f) p.lon += 360.0f;
      if (p.lon >= m.lonMin && p.lon <= m.lonMax && p.lat >= m.latMin && p.lat <= m.latMax) inside.push_back(p);
    }
    return inside;
  }

};

// The pass lists and dots the stations of the domain and says which becomes
// current; the collection's current station is the replot driver's to set.
TEST_F(StationMapViewTest, FullPassFindsTheDomainsStationsAndLeavesTheCurrentStation) {
  views.resetWindows(0);
  collection.currentStation().cursor().index = 3;
  collection.currentStation().cursor().sample = 2;
  const StationMapView::Findings found = views.stationMap().fullMapPass(canvas.painter);

  const std::vector<Position> inside = castsInDomain();
  ASSERT_GT(inside.size(), 10u);
  ASSERT_LT(inside.size(), castPositions(bottleFile).size()) << "the domain leaves stations out";
  EXPECT_EQ(found.validCount, static_cast<int>(inside.size()));
  EXPECT_EQ(collection.selection.validCount, found.validCount);
  EXPECT_EQ(found.currentIndex, 1);
  EXPECT_EQ(collection.currentStation().cursor().index, 3);
  EXPECT_EQ(collection.currentStation().cursor().sample, 2);
  const QImage image = canvasImage();
  for (const Position& p : inside) EXPECT_TRUE(dotNear(image, p)) << p.lon << " " << p.lat;
}

// The light pass puts the kept map with every dot back on a canvas cleared
// since the full pass.
TEST_F(StationMapViewTest, LightPassPutsTheKeptMapBackOnAClearedCanvas) {
  views.redraw({});
  canvas.clear();
  views.stationMap().drawStationMap(canvas.painter);
  const QImage image = canvasImage();
  const std::vector<Position> inside = castsInDomain();
  ASSERT_FALSE(inside.empty());
  for (const Position& p : inside) EXPECT_TRUE(dotNear(image, p)) << p.lon << " " << p.lat;
}

}  // namespace
}  // namespace qel::test
