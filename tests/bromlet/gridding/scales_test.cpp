// Rounded axis ranges and the colour map that contour levels are chosen from.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bromlet/autoscale.h"
#include "bromlet/colormap.h"

using namespace bromlet;

TEST(AutoScale, RoundsTheRangeOutwardsToWholeTicks) {
  struct Case {
    float a, b;
    float min, max, start, tic, ltic;
  };
  const Case cases[] = {
      {0, 27, 0, 27.5f, 0, 2.5f, 5},        // 27 unit steps: labels every 5
      {27, 0, 27.5f, 0, 25, -2.5f, -5},     // a reversed axis: negative spacings
      {3, 3, 2, 4, 2, 0.1f, 0.5f},          // no range: a unit either side
      {0, 5, 0, 5, 0, 0.5f, 1},             // 5 unit steps: labels every unit
      {0, 2, 0, 2, 0, 0.25f, 0.5f},         // 20 tenths: labels every 5 tenths
      {-3.2f, 8.9f, -4, 9, -2, 1, 2},       // 12 steps: labels every 2
  };
  for (const Case& c : cases) {
    float min, max, start, tic, ltic;
    AutoScale(c.a, c.b, &min, &max, &start, &tic, &ltic);
    SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
    EXPECT_FLOAT_EQ(min, c.min);
    EXPECT_FLOAT_EQ(max, c.max);
    EXPECT_FLOAT_EQ(start, c.start);
    EXPECT_FLOAT_EQ(tic, c.tic);
    EXPECT_FLOAT_EQ(ltic, c.ltic);
  }
}

class ColorMapTest : public testing::Test {
 protected:
  void TearDown() override { Vcmap = ColorMap{}; }
};

TEST_F(ColorMapTest, GreyLevelsFollowTheTanhStretch) {
  CMapInitialize(0, 10, 1, -1);  // stretch parameters in either order
  EXPECT_FLOAT_EQ(Vcmap.stretchMin, -1);
  EXPECT_FLOAT_EQ(Vcmap.stretchMax, 1);
  const double t1 = std::tanh(1.0);
  for (float z : {0.0f, 2.5f, 5.0f, 7.5f, 10.0f, -4.0f, 13.0f}) {
    const double t = z / 10.0;
    const double expected = (std::tanh(2.0 * t - 1.0) + t1) / (2.0 * t1);
    EXPECT_NEAR(CMapCalGray(z), expected, 1e-6) << z;
    EXPECT_NEAR(CMapCalZval(static_cast<float>(CMapCalGray(z))), z, 1e-4) << z;
  }
}

TEST_F(ColorMapTest, ColourIndicesCoverTheScaleWithOneEntryBelowAndAbove) {
  CMapInitialize(0, 10, -1, 1);
  EXPECT_EQ(CMapCalColor(0), 33);
  EXPECT_EQ(CMapCalColor(10), 143);
  EXPECT_EQ(CMapCalColor(2.5f), 33 + 21);  // grey level 0.1966
  EXPECT_EQ(CMapCalColor(-0.1f), 32);
  EXPECT_EQ(CMapCalColor(10.1f), 144);
  EXPECT_EQ(CMapCalColor(std::numeric_limits<float>::quiet_NaN()), 32);
}

TEST_F(ColorMapTest, EqualStretchParametersGiveTheLinearMap) {
  // The tanh formula is 0/0 there; its limit is the straight line.
  CMapInitialize(-2, 14, 0.5f, 0.5f);
  EXPECT_DOUBLE_EQ(CMapCalGray(6), 0.5);
  EXPECT_DOUBLE_EQ(CMapCalGray(-2), 0.0);
  EXPECT_FLOAT_EQ(CMapCalZval(0.25f), 2.0f);
  EXPECT_EQ(CMapCalColor(14), 143);
}
