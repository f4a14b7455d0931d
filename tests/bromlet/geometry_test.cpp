// Directions, distances on the Earth, intersections, projection and point
// in polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "bromlet/geometry.h"

using namespace bromlet;

// Angles are in degrees from the +x axis, turning towards +y, and run on past 180 instead of going
// negative: (0, -1) gives 270. The two scale factors stretch the differences before the angle is
// taken, so (1, 1) with x doubled is atan(1/2), about 26.565. The 1e-9 tolerance on that case
// rules out a result rounded to float.
TEST(Angle, DirectionsOfTheCompass) {
  struct Case {
    float x2, y2, sx, sy;
    double want;
  };
  const Case cases[] = {
      {1, 0, 1, 1, 0},     {1, 1, 1, 1, 45},   {0, 1, 1, 1, 90},       {-1, 0, 1, 1, 180},
      {0, -1, 1, 1, 270},  {1, -1, 1, 1, 315}, {-1, -1, 1, 1, 225},
      {0.0005f, 0.0005f, 1, 1, 0},            // both differences within 0.001
      {1, 1, 2, 1, std::atan(0.5) * 57.29577951308232},  // x stretched by 2
      {0.00001f, 1, 1, 1, 90},                // almost vertical counts as vertical
  };
  for (const Case& c : cases)
    EXPECT_NEAR(angle(0, 0, c.x2, c.y2, c.sx, c.sy), c.want, 1e-9) << c.x2 << "," << c.y2;
}

// The kilometres shrink the longitude difference by the cosine of the middle latitude: one degree
// at 60 N counts half. The direction uses the plain degree differences. With the cosine included,
// the diagonal case would give about 45.001, outside the 1e-4 tolerance.
TEST(Distance, FlatApproximationAndDirectionFromEast) {
  struct Case {
    float lon1, lat1, lon2, lat2;
    double km;
    float dir;
  };
  const Case cases[] = {
      {10, 20, 10, 20, 0, 0},
      {0, 0, 0, 1, 111.19493, 90},
      {0, 0, 1, 0, 111.19493, 0},
      {0, 0, -1, 0, 111.19493, 180},
      {0, 0, 0, -1, 111.19493, 270},
      {0, 60, 1, 60, 111.19493 * 0.5, 0},
      {0, 0, 1, 1, 111.19493 * std::sqrt(1 + std::pow(std::cos(0.5 * 0.01745329), 2)), 45},
      {0, 0, 1, -1, 111.19493 * std::sqrt(1 + std::pow(std::cos(0.5 * 0.01745329), 2)), 315},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that the direction is written in every case, even for two equal
    // points, where 0 is expected.
    float dir = -1;
    EXPECT_NEAR(distance(c.lon1, c.lat1, c.lon2, c.lat2, &dir), c.km, 1e-4) << c.lon2 << "," << c.lat2;
    EXPECT_NEAR(dir, c.dir, 1e-4) << c.lon2 << "," << c.lat2;
  }
}

TEST(CalDistance, StepsAlongTheLineInLongitudeAndLatitude) {
  EXPECT_NEAR(calDistance(5, 10, 5, 12.5f), 2.5 * 111.194929, 1e-9);
  EXPECT_NEAR(calDistance(5, 12.5f, 5, 10), -2.5 * 111.194929, 1e-9);  // southward is negative
  EXPECT_NEAR(calDistance(0, 0, 10, 0), 10 * 111.194929, 1e-9);
  // Cosines to the precision of the stored degree factor 0.01745329.
  EXPECT_NEAR(calDistance(0, 60, 2, 60), 2 * 111.194929 * std::cos(60 * 0.01745329), 1e-5);
  // Two steps, each scaled at its middle latitude.
  const double want = std::hypot(std::cos(10.375 * 0.01745329) * 0.5 * 111.194929, 0.75 * 111.194929) +
                      std::hypot(std::cos(11.125 * 0.01745329) * 0.5 * 111.194929, 0.75 * 111.194929);
  // The steps cover latitudes 10 to 10.75 and 10.75 to 11.5, hence the middles 10.375 and 11.125.
  // One step scaled at 10.75 would come out about 0.001 km longer, which the tolerance detects.
  EXPECT_NEAR(calDistance(0, 10, 1, 11.5f), want, 1e-5);
  // A missing-value latitude must not run for ever.
  EXPECT_GT(calDistance(0, -1.0e10f, 1, 0), 0.0);
}

// The points define endless lines, not segments: in the vertical cases y = 2x meets x = 3 at (3,
// 6), beyond the ends of both given pieces.
TEST(FindLineIntersect, CrossingParallelVerticalAndDegenerateLines) {
  struct Case {
    const char* what;
    float x1, y1, x2, y2, x3, y3, x4, y4;
    int found;
    float x, y;
  };
  const Case cases[] = {
      {"crossing", 0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 1},
      {"parallel", 0, 0, 1, 1, 0, 1, 1, 2, 0, 0, 0},
      {"first vertical", 3, -1, 3, 5, 0, 0, 1, 2, 1, 3, 6},
      {"second vertical", 0, 0, 1, 2, 3, -1, 3, 5, 1, 3, 6},
      {"both vertical", 1, 0, 1, 1, 2, 0, 2, 1, 0, 0, 0},
      {"first a point", 1, 1, 1, 1, 0, 0, 2, 2, 0, 0, 0},
      {"second a point", 0, 0, 2, 2, 1, 1, 1, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    float x = 99, y = 99;
    ASSERT_EQ(FindLineIntersect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, &x, &y), c.found) << c.what;
    // Without a crossing only the return value is fixed; what x and y hold then is left open.
    if (!c.found) continue;
    EXPECT_FLOAT_EQ(x, c.x) << c.what;
    EXPECT_FLOAT_EQ(y, c.y) << c.what;
  }
}

TEST(FindRectIntersect, FirstSideWithinTheSegment) {
  float x, y;
  // From inside (1, 1) to outside above (3, 5) of the box 0..4 x 0..4: crosses y = 4.
  ASSERT_EQ(FindRectIntersect(1, 1, 3, 5, 0, 0, 4, 4, &x, &y), 1);
  // The slope is 2, so y rises by 3 from the start at (1, 1) while x rises by 1.5.
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, 4.0f);
  // Leaving to the right: y = 0 and y = 4 lie outside the segment's box; x = 4 is hit.
  ASSERT_EQ(FindRectIntersect(2, 1, 6, 3, 0, 0, 4, 4, &x, &y), 1);
  EXPECT_FLOAT_EQ(x, 4.0f);
  EXPECT_FLOAT_EQ(y, 2.0f);
  // The extended line y = x meets the box at its corners (0, 0) and (4, 4), but both lie outside
  // the segment's range of 1 to 2.
  EXPECT_EQ(FindRectIntersect(1, 1, 2, 2, 0, 0, 4, 4, &x, &y), 0);  // entirely inside
}

// The foot is found after both axes are scaled and is returned in unscaled coordinates. With y
// doubled the direction is (1, 2); the point (5, 0) projects to 5/5 = 1 times it, which is (1, 1)
// once the doubling is undone. Two equal end points give result 1 and hand the point back
// unchanged.
TEST(ProjectOntoLine, FootOfThePerpendicularInTheScaledPlane) {
  struct Case {
    const char* what;
    float x1, y1, x2, y2, sx, sy, px, py;
    int result;
    double x, y;
  };
  const Case cases[] = {
      {"onto the x axis", 0, 0, 10, 0, 1, 1, 3, 5, 0, 3, 0},
      {"onto the diagonal", 0, 0, 1, 1, 1, 1, 2, 0, 0, 1, 1},
      {"steep: X = k Y + r", 0, 0, 1, 4, 1, 1, 4, 1, 0, 8.0 / 17, 32.0 / 17},
      {"diagonal of slope 2 when y is doubled", 0, 0, 1, 1, 1, 2, 5, 0, 0, 1, 1},
      {"vertical line", 2, 0, 2, 5, 1, 1, 7, 3, 0, 2, 3},
      {"no line at all", 2, 2, 2, 2, 1, 1, 7, 3, 1, 7, 3},
  };
  for (const Case& c : cases) {
    float x, y;
    EXPECT_EQ(ProjectOntoLine(c.x1, c.y1, c.x2, c.y2, c.sx, c.sy, c.px, c.py, &x, &y), c.result) << c.what;
    EXPECT_NEAR(x, c.x, 1e-6) << c.what;
    EXPECT_NEAR(y, c.y, 1e-6) << c.what;
  }
}

TEST(MyPtInPolygon, InsideOutsideAndVerticesLevelWithThePoint) {
  // A diamond with vertices at y = 1 level with test points.
  const float xs[5] = {0, 2, 4, 2, 0};
  // The first vertex is repeated at the end to close the outline, so four corners take five
  // entries.
  const float ys[5] = {1, 3, 1, -1, 1};
  EXPECT_EQ(MyPtInPolygon(xs, ys, 5, 2, 1), 1);
  EXPECT_EQ(MyPtInPolygon(xs, ys, 5, 2, 2.5f), 1);
  // A horizontal line through the point runs exactly through the corners (0, 1) and (4, 1), where
  // counting edge crossings can easily go wrong.
  EXPECT_EQ(MyPtInPolygon(xs, ys, 5, 5, 1), 0);  // level with two vertices, outside
  EXPECT_EQ(MyPtInPolygon(xs, ys, 5, -1, 1), 0);
  EXPECT_EQ(MyPtInPolygon(xs, ys, 5, 2, 3.5f), 0);
  // The same point is inside the full diamond, but a single vertex encloses nothing.
  EXPECT_EQ(MyPtInPolygon(xs, ys, 1, 2, 1), 0);
}

TEST(MyPtInPolygon, NeverMovesTheCallersVertices) {
  float xs[5] = {0, 4, 4, 0, 0};
  float ys[5] = {0, 0, 3, 3, 0};
  float before[5];
  std::memcpy(before, ys, sizeof ys);
  EXPECT_EQ(MyPtInPolygon(xs, ys, 5, 2, 3), 1);  // level with the top edge
  EXPECT_EQ(MyPtInPolygon(xs, ys, 5, 2, 3), 1);  // and again: same polygon, same answer
  // The comparison is byte for byte, so even a tiny shift of a vertex level with the point would
  // show.
  EXPECT_EQ(std::memcmp(before, ys, sizeof ys), 0);
}

TEST(MyPtInPolygon, IntegerVertices) {
  const int xs[5] = {0, 100, 100, 0, 0};
  const int ys[5] = {0, 0, 50, 50, 0};
  EXPECT_EQ(MyPtInPolygonI(xs, ys, 5, 50, 25), 1);
  EXPECT_EQ(MyPtInPolygonI(xs, ys, 5, 150, 25), 0);
  // A point on the top edge counts as inside, as with float vertices.
  EXPECT_EQ(MyPtInPolygonI(xs, ys, 5, 50, 50), 1);
}

TEST(MyPtInRect, BoundsAreInclusive) {
  const int rect[4] = {10, 20, 30, 40};  // left, top, right, bottom
  EXPECT_EQ(MyPtInRect(rect, 10, 20), 1);
  EXPECT_EQ(MyPtInRect(rect, 30, 40), 1);
  EXPECT_EQ(MyPtInRect(rect, 20, 30), 1);
  // One unit beyond the left or the bottom bound is already outside.
  EXPECT_EQ(MyPtInRect(rect, 9, 30), 0);
  EXPECT_EQ(MyPtInRect(rect, 20, 41), 0);
}
