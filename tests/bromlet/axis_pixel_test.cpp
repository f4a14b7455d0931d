// The pixel of a user value: trunc((value - umin) * pixPerUser + pix0) in
// extended precision, whatever path computes it, one value at a time or
// many at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "bromlet/axis_system.h"

namespace {

using bromlet::AxisSystem;

int32_t extendedReference(const AxisSystem& a, float value) {
  const long double p = (static_cast<long double>(value) - a.umin) * a.pixPerUser + a.pix0;
  if (std::isnan(p)) return a.pix0;
  if (p <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (p >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(p));
}

// The pixels of values converted all at once, each checked against the
// reference: pixels() takes its own path for values the double one cannot decide.
void expectPixelsOfAll(const AxisSystem& a, const std::vector<float>& values) {
  std::vector<int32_t> pixels(values.size(), 0);
  a.pixels(values.data(), static_cast<int>(values.size()), pixels.data());
  for (size_t k = 0; k < values.size(); ++k)
    ASSERT_EQ(pixels[k], extendedReference(a, values[k])) << "value " << values[k] << " at " << k;
}

AxisSystem axis(float umin, float pixPerUser, int32_t pix0) {
  AxisSystem a;
  a.umin = umin;
  a.pixPerUser = pixPerUser;
  a.pix0 = pix0;
  return a;
}

TEST(AxisPixel, RandomValuesOfMapAndPlotAxesGiveTheExtendedResult) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (const AxisSystem a : {axis(-3.1416f, 181.3f, 57), axis(0.0f, -37.8f, 800), axis(1.0e-3f, 1.0e6f, 12),
                             axis(-2.5e4f, 0.0123f, 3000)}) {
    std::vector<float> values;
    for (int i = 0; i < 200000; ++i) {
      const float value = a.umin + unit(random) * 4000.0f / std::abs(a.pixPerUser);
      ASSERT_EQ(a.pixel(value), extendedReference(a, value)) << "value " << value;
      values.push_back(value);
    }
    expectPixelsOfAll(a, values);
  }
}

TEST(AxisPixel, ResultsOnOrNextToAnIntegerGiveTheExtendedResult) {
  // User values a tenth of a pixel apart land on exact integers and on the
  // floats either side of them.
  const AxisSystem a = axis(-180.0f, 10.0f, 38);
  std::vector<float> values;
  for (int k = -5000; k <= 5000; ++k) {
    const float onPixel = -180.0f + static_cast<float>(k) * 0.1f;
    for (const float value : {onPixel, std::nextafter(onPixel, -1.0e9f), std::nextafter(onPixel, 1.0e9f)}) {
      ASSERT_EQ(a.pixel(value), extendedReference(a, value)) << "value " << value;
      values.push_back(value);
    }
  }
  expectPixelsOfAll(a, values);
  EXPECT_EQ(axis(0.0f, 1.0f, 0).pixel(-0.5f), 0);
  EXPECT_EQ(axis(0.0f, 1.0f, 0).pixel(-1.0f), -1);
  EXPECT_EQ(axis(0.0f, 1.0f, 0).pixel(2.0f), 2);
}

TEST(AxisPixel, OutOfRangeAndNotANumberAreHeld) {
  const AxisSystem a = axis(0.0f, 1.0e6f, 5);
  EXPECT_EQ(a.pixel(1.0e30f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(a.pixel(-1.0e30f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(a.pixel(std::numeric_limits<float>::quiet_NaN()), 5);
  EXPECT_EQ(a.pixel(std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::max());
  // Among ordinary values, as a layer's record holds them beside its gaps.
  expectPixelsOfAll(a, {1.0e-6f, 1.0e30f, 2.5e-6f, -1.0e30f, std::numeric_limits<float>::quiet_NaN(), 3.0e-6f,
                        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 0.0f});
}

}  // namespace
