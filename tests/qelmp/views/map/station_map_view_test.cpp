// The station map view built without the main window, on the public P16C
// section: what the full pass finds and draws, judged by the stations of
// the public bottle file and the map's ranges and pixel box, and the light
// pass that puts the kept map back on a cleared canvas.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/view_model.h"
#include "tests/qelmp/views/support/views_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

struct Position {
  float lon;
  float lat;
};

// The position of every cast (station and cast number) of a WHP bottle file.
std::vector<Position> castPositions(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<std::string> columns;
  std::map<std::pair<std::string, std::string>, Position> casts;
  const auto fields = [](const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string f; std::getline(s, f, ',');) {
      const size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(" \r");
      out.push_back(a == std::string::npos ? std::string() : f.substr(a, b - a + 1));
    }
    return out;
  };
  bool units = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("BOTTLE", 0) == 0) continue;
    if (line.rfind("END_DATA", 0) == 0) break;
    if (columns.empty()) {
      columns = fields(line);
      units = true;
      continue;
    }
    if (std::exchange(units, false)) continue;
    std::map<std::string, std::string> row;
    const std::vector<std::string> values = fields(line);
    for (size_t i = 0; i < columns.size() && i < values.size(); ++i) row[columns[i]] = values[i];
    casts[{row["STNNBR"], row["CASTNO"]}] = {std::stof(row["LONGITUDE"]), std::stof(row["LATITUDE"])};
  }
  std::vector<Position> out;
  for (const auto& [cast, position] : casts) out.push_back(position);
  return out;
}

class StationMapViewTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    if (IsSkipped()) return;
    bottleFile = sharedDataFile("whp-bottle/p16c_31WTTUNES_3_example_hy1.csv");
    if (bottleFile.empty()) GTEST_SKIP() << "the public P16C bottle file is absent";
    openP16C();
    views.switchViewMode(kViewMap);
    // The middle of the section, between 10 S and 10 N, unprojected.
    clampMapDomain(viewModel(), collection, -170.0f, -10.0f, -130.0f, 10.0f);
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

  std::string bottleFile;
};

// The pass lists and dots the stations of the domain and says which becomes
// current; the collection's current station is the replot driver's to set.
TEST_F(StationMapViewTest, FullPassFindsTheDomainsStationsAndLeavesTheCurrentStation) {
  views.resetWindows(0);
  collection.currentIndex = 3;
  collection.currentSample = 2;
  const StationMapView::Findings found = views.stationMap().fullMapPass(canvas.painter);

  const std::vector<Position> inside = castsInDomain();
  ASSERT_GT(inside.size(), 10u);
  ASSERT_LT(inside.size(), castPositions(bottleFile).size()) << "the domain leaves stations out";
  EXPECT_EQ(found.validCount, static_cast<int>(inside.size()));
  EXPECT_EQ(collection.validCount, found.validCount);
  EXPECT_EQ(found.currentIndex, 1);
  EXPECT_EQ(collection.currentIndex, 3);
  EXPECT_EQ(collection.currentSample, 2);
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
