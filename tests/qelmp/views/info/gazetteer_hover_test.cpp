// Which gazetteer feature a resting pointer names: the nearest mark under
// it, within half the mark's side and 3 pixels, however few marks there are.
#include "bromlet/gazetteer.h"
#include "qelmp/views/info/gazetteer_hover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace qel::test {
namespace {

// Builds a gazetteer holding only what the pointer lookup is tested on: parallel arrays of mark
// position and feature number, with the count kept beside them. Features are numbered from 10, so
// returning a mark's index instead of its feature would fail. Positions are stored in 16 bits and
// must lie in 0..65535.
bromlet::Gazetteer marksAt(const std::vector<std::pair<int, int>>& points, int side = 4) {
  bromlet::Gazetteer gz;
  gz.markerPixels = side;
  for (size_t k = 0; k < points.size(); ++k) {
    gz.markX.push_back(static_cast<uint16_t>(points[k].first));
    gz.markY.push_back(static_cast<uint16_t>(points[k].second));
    gz.markFeature.push_back(static_cast<int32_t>(10 + k));
  }
  gz.markCount = static_cast<int32_t>(points.size());
  return gz;
}

// A mark of side 4 reaches 2 + 3 pixels: 25 squared pixels, one mark or many.
TEST(GazetteerHover, AMarkIsNamedOnlyUnderThePointerHoweverFewMarksThereAre) {
  // Marks at x = 0, 100, ..., 900. The fourth is at 300, 50, so the pointer at 303, 46 is 9 + 16 =
  // 25 squared pixels away, just within reach, and names feature 13.
  std::vector<std::pair<int, int>> spread;
  for (int k = 0; k < 10; ++k) spread.push_back({100 * k, 50});
  const struct {
    const char* name;
    bromlet::Gazetteer gz;
    int x, y, feature;
  } cases[] = {
      {"one mark, 25 squared pixels", marksAt({{2000, 2000}}), 2003, 2004, 10},
      {"one mark, 32 squared pixels", marksAt({{2000, 2000}}), 2004, 2004, -1},
      {"one mark, 1000 pixels away", marksAt({{2000, 2000}}), 1000, 1001, -1},
      {"four marks, 700 pixels away", marksAt({{0, 0}, {3000, 0}, {0, 3000}, {3000, 3000}}), 700, 0, -1},
      {"ten marks, on the fourth", marksAt(spread), 303, 46, 13},
      {"ten marks, 22 pixels from the fourth", marksAt(spread), 322, 50, -1},
      {"a mark of side 10, 8 pixels away", marksAt({{50, 50}}, 10), 58, 50, 10},
      {"a mark of no recorded side, 4 pixels away", marksAt({{50, 50}}, 0), 54, 50, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(nearestGazetteerFeature(c.gz, c.x, c.y), c.feature) << c.name;
}

TEST(GazetteerHover, TheNearestMarkWinsAndTheFirstOfEqualOnes) {
  // Side 10 reaches 5 + 3 = 8 pixels, so the marks overlap. At x = 107 the second is 3 away and
  // the first 7; at 95 the first and third are both 5 away.
  const bromlet::Gazetteer gz = marksAt({{100, 100}, {110, 100}, {90, 100}}, 10);
  EXPECT_EQ(nearestGazetteerFeature(gz, 107, 100), 11);
  EXPECT_EQ(nearestGazetteerFeature(gz, 95, 100), 10) << "as near as the third: the first";
  EXPECT_EQ(nearestGazetteerFeature(marksAt({}), 0, 0), -1);
}

}  // namespace
}  // namespace qel::test
