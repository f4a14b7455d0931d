// Which gazetteer feature a resting pointer names: the nearest mark within
// a reach that shrinks as the marks crowd.
#include "bromlet/gazetteer.h"
#include "qelmp/views/info/gazetteer_hover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace qel::test {
namespace {

bromlet::Gazetteer marksAt(const std::vector<std::pair<int, int>>& points) {
  bromlet::Gazetteer gz;
  for (size_t k = 0; k < points.size(); ++k) {
    gz.markX.push_back(static_cast<uint16_t>(points[k].first));
    gz.markY.push_back(static_cast<uint16_t>(points[k].second));
    gz.markFeature.push_back(static_cast<int32_t>(10 + k));
  }
  gz.markCount = static_cast<int32_t>(points.size());
  return gz;
}

TEST(GazetteerHover, OneMarkReachesFarManyMarksOnlyNear) {
  const bromlet::Gazetteer one = marksAt({{2000, 2000}});
  EXPECT_EQ(nearestGazetteerFeature(one, 1000, 1001), 10) << "1,998,001 squared pixels";
  EXPECT_EQ(nearestGazetteerFeature(one, 1000, 1000), -1) << "2,000,000 is not below the reach";
  // Four marks: 500,000 squared pixels.
  const bromlet::Gazetteer four = marksAt({{0, 0}, {3000, 0}, {0, 3000}, {3000, 3000}});
  EXPECT_EQ(nearestGazetteerFeature(four, 700, 0), 10);
  EXPECT_EQ(nearestGazetteerFeature(four, 708, 0), -1);
  // Ten marks or more: 500 squared pixels.
  std::vector<std::pair<int, int>> spread;
  for (int k = 0; k < 10; ++k) spread.push_back({100 * k, 50});
  const bromlet::Gazetteer ten = marksAt(spread);
  EXPECT_EQ(nearestGazetteerFeature(ten, 310, 60), 13) << "200 squared pixels";
  EXPECT_EQ(nearestGazetteerFeature(ten, 322, 50), 13) << "484";
  EXPECT_EQ(nearestGazetteerFeature(ten, 323, 50), -1) << "529";
}

TEST(GazetteerHover, TheNearestMarkWinsAndTheFirstOfEqualOnes) {
  const bromlet::Gazetteer gz = marksAt({{100, 100}, {110, 100}, {90, 100}});
  EXPECT_EQ(nearestGazetteerFeature(gz, 107, 100), 11);
  EXPECT_EQ(nearestGazetteerFeature(gz, 95, 100), 10) << "as near as the third: the first";
  EXPECT_EQ(nearestGazetteerFeature(marksAt({}), 0, 0), -1);
}

}  // namespace
}  // namespace qel::test
