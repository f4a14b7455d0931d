// The places of contour labels and the gaps they leave in the lines, as
// numbers on tiny inline paths in the layout plane: the labelling rule's
// choice of paths and counts, labels moved apart or dropped where they would
// collide, kept off other lines, bends and the frame, spaced by a distance
// that grows with the viewport, and lines cut exactly round their boxes.
#include "bromlet/contour.h"
#include "bromlet/contour_label_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bromlet/contour_line_gaps.h"
#include "bromlet/contour_output.h"
#include "bromlet/contour_plane.h"

using namespace bromlet;

namespace {

// Text 6 units wide per character and 10 high (times scale): a box of
// 6 * chars + 6 by 11 units.
struct FixedMeasure {
  double scale = 1;
  TextExtent operator()(const std::string& text, int) const {
    return {6.0 * scale * static_cast<double>(text.size()), 10.0 * scale};
  }
};

// A path through the points, its user units a tenth of the plane's (y upwards).
TracedPath through(int level, const std::vector<PlanePoint>& points) {
  TracedPath path;
  path.level = level;
  for (const PlanePoint& p : points) {
    path.plane.push_back(p);
    path.user.push_back(static_cast<float>(p.x / 10));
    path.user.push_back(static_cast<float>(-p.y / 10));
  }
  return path;
}

// The path through the corners, each leg in `steps` equal steps.
TracedPath polyline(int level, const std::vector<PlanePoint>& corners, int steps) {
  std::vector<PlanePoint> points{corners.front()};
  for (size_t c = 0; c + 1 < corners.size(); ++c) {
    const PlanePoint& a = corners[c];
    const PlanePoint& b = corners[c + 1];
    for (int k = 1; k <= steps; ++k) {
      const double t = static_cast<double>(k) / steps;
      points.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
  }
  return through(level, points);
}

// n evenly spaced points from a to b.
TracedPath straight(int level, PlanePoint a, PlanePoint b, int n) { return polyline(level, {a, b}, n - 1); }

ContourLevel labelled(float value, int labelsPerPath = 1) {
  ContourLevel level;
  level.level = value;
  level.labelsPerPath = labelsPerPath;
  level.labelColour = 3;
  level.labelSize = 12;
  level.labelFill = 1;
  return level;
}

PlaneRect viewport(double width, double height) { return {0, 0, width, height}; }

class LabelLayout : public testing::Test {
 protected:
  void SetUp() override { CTseedLabelPlaces(); }

  std::vector<PlacedLabel> layOut(const std::vector<TracedPath>& paths, const PlaneRect& area, double scale = 1) {
    return CTlayOutLabels(paths, levels.data(), area, 250, FixedMeasure{scale});
  }

  std::vector<ContourLevel> levels{labelled(5), labelled(7.5f), labelled(10, 0), labelled(12.5f, 12), labelled(15, 9)};
};

// Whether any segment of the path passes through the box.
bool crosses(const TracedPath& path, const LabelBox& box) {
  for (int i = 0; i + 1 < path.size(); ++i) {
    double t0 = 0, t1 = 0;
    if (box.clip(path.plane[static_cast<size_t>(i)], path.plane[static_cast<size_t>(i) + 1], &t0, &t1)) return true;
  }
  return false;
}

double distanceOf(PlanePoint a, PlanePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TEST(LabelPlaces, TheRuleLabelsPathsOfMoreThan20PointsPerStartedGroup) {
  struct Case {
    int points, perPath, labels;
  };
  for (const Case c :
       {Case{21, 1, 1}, Case{20, 3, 0}, Case{260, 2, 4}, Case{499, 1, 2}, Case{600, 1, 3}, Case{100, 0, 0}}) {
    SCOPED_TRACE(c.points);
    CTseedLabelPlaces();
    const std::vector<LabelPlace> places = CTlabelPlaces(c.points, c.perPath, 250);
    ASSERT_EQ(static_cast<int>(places.size()), c.labels);
    for (size_t m = 0; m < places.size(); ++m) {
      // Each in its own equal piece of the path.
      const int piece = c.points / c.labels;
      EXPECT_EQ(places[m].first, static_cast<int>(m) * piece);
      EXPECT_GE(places[m].point, places[m].first);
      EXPECT_LE(places[m].point, std::min(places[m].last, c.points - 2));
    }
  }
}

TEST(LabelPlaces, TextNeverStandsUpsideDown) {
  struct Case {
    double in, out;
  };
  for (const Case c : {Case{0, 0}, Case{90, 90}, Case{91, 271}, Case{180, 360}, Case{269, 449 - 360}, Case{270, 270},
                       Case{359, 359}}) {
    EXPECT_DOUBLE_EQ(CTuprightAngle(c.in), c.out) << c.in;
  }
}

TEST(LabelBoxes, OverlapAndClippingInTheBoxesOwnFrame) {
  // A box 20 long and 10 high round (100, 100), turned by 45 degrees.
  const double r = std::sqrt(0.5);
  const LabelBox box{{100, 100}, {r, -r}, 10, 5};
  const LabelBox level{{100, 120}, {1, 0}, 10, 5};
  EXPECT_FALSE(box.overlaps(level)) << "its lowest corner lies 10.6 below the centre";
  EXPECT_TRUE(box.overlaps(LabelBox{{100, 112}, {1, 0}, 10, 5}));
  EXPECT_FALSE((LabelBox{{0, 0}, {1, 0}, 10, 5}.overlaps(LabelBox{{20, 0}, {1, 0}, 10, 5}))) << "touching ends";
  // A line along the box's own direction is inside it for its length of 20.
  double t0 = 0, t1 = 0;
  ASSERT_TRUE(box.clip({100 - 20 * r, 100 + 20 * r}, {100 + 20 * r, 100 - 20 * r}, &t0, &t1));
  EXPECT_NEAR(t0, 0.25, 1e-12);
  EXPECT_NEAR(t1, 0.75, 1e-12);
  EXPECT_FALSE(box.clip({0, 0}, {50, 0}, &t0, &t1));
}

TEST_F(LabelLayout, AStraightLineCarriesItsLabelCentredOnItAndAlongIt) {
  struct Case {
    PlanePoint a, b;
    float angle;
  };
  // Directions read left to right or upwards, never upside down.
  for (const Case c :
       {Case{{50, 100}, {350, 100}, 0}, Case{{350, 100}, {50, 100}, 360}, Case{{200, 180}, {200, 20}, 90},
        Case{{200, 20}, {200, 180}, 270}, Case{{100, 150}, {250, 0}, 45}}) {
    SCOPED_TRACE(c.angle);
    CTseedLabelPlaces();
    const TracedPath path = straight(0, c.a, c.b, 40);
    const std::vector<PlacedLabel> labels = layOut({path}, viewport(400, 200));
    ASSERT_EQ(labels.size(), 1u);
    const PlacedLabel& l = labels[0];
    EXPECT_NEAR(l.label.angle, c.angle, 1e-3);
    EXPECT_EQ(l.label.value, 5.0f);
    EXPECT_EQ(l.label.colour, 3);
    EXPECT_EQ(l.label.size, 12);
    EXPECT_EQ(l.label.fill, 1);
    // On the line, in user units as in the plane.
    const PlanePoint at{l.label.x * 10.0, -l.label.y * 10.0};
    EXPECT_NEAR(distanceOf(at, l.box.centre), 0, 1e-3);
    const double along = ((at.x - c.a.x) * (c.b.x - c.a.x) + (at.y - c.a.y) * (c.b.y - c.a.y)) / distanceOf(c.a, c.b);
    const PlanePoint foot{c.a.x + along * (c.b.x - c.a.x) / distanceOf(c.a, c.b),
                          c.a.y + along * (c.b.y - c.a.y) / distanceOf(c.a, c.b)};
    EXPECT_NEAR(distanceOf(at, foot), 0, 1e-3);
    // A box of the text with its margins: "5" is 6 wide and 10 high.
    EXPECT_NEAR(l.box.halfLength, 3 + 3, 1e-9);
    EXPECT_NEAR(l.box.halfHeight, 5 + 0.5, 1e-9);
  }
}

TEST_F(LabelLayout, TheRuleDecidesWhichPathsCarryLabels) {
  // 20 points carry none, 21 one; a level without labels none.
  const std::vector<TracedPath> paths{straight(0, {20, 40}, {380, 40}, 20), straight(1, {20, 100}, {380, 100}, 21),
                                      straight(2, {20, 160}, {380, 160}, 300)};
  const std::vector<PlacedLabel> labels = layOut(paths, viewport(400, 200));
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].label.value, 7.5f);
}

TEST_F(LabelLayout, LabelsThatWouldCollideAreMovedApartOrDropped) {
  // Two lines 9 apart: boxes 11 high overlap wherever the labels stand side
  // by side. Long lines leave room to move one; lines 30 long do not (the
  // box of "7.5" is 24 long, that of "5" 12), and the later label is dropped.
  for (const double length : {300.0, 30.0}) {
    SCOPED_TRACE(length);
    CTseedLabelPlaces();
    const std::vector<TracedPath> paths{straight(0, {100, 100}, {100 + length, 100}, 30),
                                        straight(1, {100, 109}, {100 + length, 109}, 30)};
    const std::vector<PlacedLabel> labels = layOut(paths, viewport(400, 200));
    if (length > 100) {
      ASSERT_EQ(labels.size(), 2u);
      EXPECT_FALSE(labels[0].box.overlaps(labels[1].box));
    } else {
      ASSERT_EQ(labels.size(), 1u);
      EXPECT_EQ(labels[0].label.value, 5.0f) << "the first placed stays";
    }
  }
}

TEST_F(LabelLayout, NoOtherLineCrossesALabel) {
  // A vertical line of an unlabelled level crosses each horizontal one at
  // x = 200. The long line's label keeps off the crossing; the short one
  // (no room beside it) gets none.
  for (const double halfLength : {150.0, 8.0}) {
    SCOPED_TRACE(halfLength);
    CTseedLabelPlaces();
    const std::vector<TracedPath> paths{straight(0, {200 - halfLength, 100}, {200 + halfLength, 100}, 61),
                                        straight(2, {200, 10}, {200, 190}, 61)};
    const std::vector<PlacedLabel> labels = layOut(paths, viewport(400, 200));
    if (halfLength > 100) {
      ASSERT_EQ(labels.size(), 1u);
      EXPECT_FALSE(crosses(paths[1], labels[0].box));
    } else {
      EXPECT_TRUE(labels.empty());
    }
  }
}

TEST_F(LabelLayout, LabelsSitOnStraightStretchesOfTheirOwnLine) {
  // An L whose legs are 11 long, less than a box (12): no stretch of it is
  // straight enough to carry the text.
  const TracedPath corner = polyline(0, {{100, 100}, {111, 100}, {111, 89}}, 20);
  EXPECT_TRUE(layOut({corner}, viewport(400, 200)).empty());
  // With a long leg the label moves onto it, clear of the corner.
  CTseedLabelPlaces();
  const TracedPath longer = polyline(0, {{100, 100}, {111, 100}, {111, 20}}, 20);
  const std::vector<PlacedLabel> labels = layOut({longer}, viewport(400, 200));
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_NEAR(labels[0].label.angle, 90, 1e-6);
  EXPECT_LE(labels[0].box.centre.y, 100 - labels[0].box.halfLength);
  // Its own line enters and leaves through the box's ends only.
  const std::vector<TracedPath> pieces = LabelGaps(labels).visiblePieces(longer);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(std::abs(labels[0].box.local(pieces[0].plane.back()).x), labels[0].box.halfLength, 1e-9);
  EXPECT_NEAR(std::abs(labels[0].box.local(pieces[1].plane.front()).x), labels[0].box.halfLength, 1e-9);
}

TEST_F(LabelLayout, LabelsStayInsideTheViewportClearOfTheFrame) {
  struct Case {
    double y;
    bool labelled;
  };
  // A box reaches 5.5 either side of its line, and keeps 2 from the frame.
  for (const Case c :
       {Case{3, false}, Case{7, false}, Case{8, true}, Case{100, true}, Case{192, true}, Case{193, false}}) {
    SCOPED_TRACE(c.y);
    CTseedLabelPlaces();
    const std::vector<PlacedLabel> labels = layOut({straight(0, {20, c.y}, {380, c.y}, 30)}, viewport(400, 200));
    ASSERT_EQ(labels.size(), c.labelled ? 1u : 0u);
  }
  // A line that leaves the viewport is labelled on its inside part.
  CTseedLabelPlaces();
  const std::vector<PlacedLabel> labels = layOut({straight(0, {-300, 50}, {30, 50}, 200)}, viewport(400, 200));
  ASSERT_EQ(labels.size(), 1u);
  const PlaneRect box = labels[0].box.bounds();
  EXPECT_GE(box.left, 2);
  EXPECT_LE(box.right, 30);
}

TEST_F(LabelLayout, LabelsOfALineAreSpacedByAPartOfTheViewport) {
  EXPECT_DOUBLE_EQ(CTlabelSpacing(viewport(800, 400)), 2 * CTlabelSpacing(viewport(400, 200)));
  // A line across the viewport that the rule gives 12 labels: they keep
  // the spacing, and a twice larger drawing of the same (viewport, line and
  // text) shows the same labels at twice the distances.
  std::vector<std::vector<PlacedLabel>> drawings;
  for (const double scale : {1.0, 2.0}) {
    CTseedLabelPlaces();
    const TracedPath path = straight(3, {10 * scale, 100 * scale}, {390 * scale, 100 * scale}, 200);
    drawings.push_back(layOut({path}, viewport(400 * scale, 200 * scale), scale));
  }
  const std::vector<PlacedLabel>& small = drawings[0];
  const std::vector<PlacedLabel>& large = drawings[1];
  ASSERT_GE(small.size(), 2u);
  EXPECT_LT(small.size(), 12u) << "a 380 long line holds at most 5 labels 90 apart";
  ASSERT_EQ(large.size(), small.size());
  std::vector<double> xs;
  for (size_t k = 0; k < small.size(); ++k) {
    xs.push_back(small[k].box.centre.x);
    EXPECT_NEAR(large[k].box.centre.x, 2 * small[k].box.centre.x, 1e-6);
  }
  std::sort(xs.begin(), xs.end());
  for (size_t k = 1; k < xs.size(); ++k) EXPECT_GE(xs[k] - xs[k - 1], CTlabelSpacing(viewport(400, 200)) - 1e-9);
}

TEST_F(LabelLayout, AClosedLineKeepsTheSpacingAcrossItsJoin) {
  // A square ring of 4 x 100 in 81 points, closed in the middle of its top
  // side, whose rule asks for 9 labels, one in each ninth of it: round the
  // ring any two stand at least the spacing (90) apart, also across the
  // point where the ring closes.
  const TracedPath ring = polyline(4, {{200, 50}, {250, 50}, {250, 150}, {150, 150}, {150, 50}, {200, 50}}, 16);
  ASSERT_EQ(ring.size(), 81);
  const std::vector<PlacedLabel> labels = layOut({ring}, viewport(400, 200));
  ASSERT_GE(labels.size(), 2u);
  const auto arcOf = [](const PlanePoint& p) {
    if (std::abs(p.y - 50) < 1e-6) return p.x >= 200 ? p.x - 200 : 350 + p.x - 150;
    if (std::abs(p.x - 250) < 1e-6) return 50 + p.y - 50;
    if (std::abs(p.y - 150) < 1e-6) return 150 + 250 - p.x;
    return 250 + 150 - p.y;
  };
  for (size_t a = 0; a < labels.size(); ++a)
    for (size_t b = a + 1; b < labels.size(); ++b) {
      const double d = std::abs(arcOf(labels[a].box.centre) - arcOf(labels[b].box.centre));
      EXPECT_GE(std::min(d, 400 - d), 90 - 1e-9) << a << " " << b;
    }
}

TEST_F(LabelLayout, AtMost500Labels) {
  // 600 short lines, 20 apart, each with room for its label.
  std::vector<TracedPath> paths;
  for (int k = 0; k < 600; ++k) paths.push_back(straight(0, {100, 20.0 * k + 20}, {200, 20.0 * k + 20}, 25));
  EXPECT_EQ(layOut(paths, viewport(400, 20 * 601)).size(), 500u);
}

TEST_F(LabelLayout, TheSameLinesGetTheSameLabelsEveryTime) {
  const std::vector<TracedPath> paths{straight(3, {10, 60}, {390, 80}, 300), straight(1, {10, 140}, {390, 120}, 40)};
  const std::vector<PlacedLabel> first = layOut(paths, viewport(400, 200));
  CTseedLabelPlaces();
  const std::vector<PlacedLabel> second = layOut(paths, viewport(400, 200));
  ASSERT_EQ(first.size(), second.size());
  for (size_t k = 0; k < first.size(); ++k) {
    EXPECT_EQ(first[k].label.x, second[k].label.x);
    EXPECT_EQ(first[k].label.y, second[k].label.y);
  }
}

TEST(ContourLineGaps, LinesAreCutWhereTheyCrossABox) {
  // Boxes 20 long and 10 high round (100, 100) and (160, 100).
  const std::vector<PlacedLabel> labels{{ContourLabel{}, LabelBox{{100, 100}, {1, 0}, 10, 5}},
                                        {ContourLabel{}, LabelBox{{160, 100}, {1, 0}, 10, 5}}};
  const LabelGaps gaps(labels);
  // Along both boxes: three pieces that end on their ends; user points at
  // the same fractions as the plane's.
  const TracedPath through = straight(4, {0, 100}, {300, 100}, 7);
  const std::vector<TracedPath> pieces = gaps.visiblePieces(through);
  ASSERT_EQ(pieces.size(), 3u);
  const double ends[3][2] = {{0, 90}, {110, 150}, {170, 300}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(pieces[k].level, 4);
    EXPECT_NEAR(pieces[k].plane.front().x, ends[k][0], 1e-9);
    EXPECT_NEAR(pieces[k].plane.back().x, ends[k][1], 1e-9);
    EXPECT_NEAR(pieces[k].user.front() * 10.0, ends[k][0], 1e-4);
    EXPECT_NEAR(pieces[k].user[pieces[k].user.size() - 2] * 10.0, ends[k][1], 1e-4);
    for (const PlanePoint& p : pieces[k].plane) EXPECT_TRUE(p.x <= 90 || (p.x >= 110 && p.x <= 150) || p.x >= 170);
  }
  // The points between the cuts are the path's own.
  EXPECT_EQ(pieces[0].size(), 3);
  EXPECT_EQ(pieces[0].plane[1].x, 50);
  // A line that passes beside the boxes, or touches one, stays whole.
  for (const double y : {80.0, 105.0}) {
    const TracedPath beside = straight(4, {0, y}, {300, y}, 7);
    const std::vector<TracedPath> whole = gaps.visiblePieces(beside);
    ASSERT_EQ(whole.size(), 1u) << y;
    EXPECT_EQ(whole[0].plane.size(), beside.plane.size());
  }
  // A line that starts and ends inside boxes keeps its middle.
  const std::vector<TracedPath> middle = gaps.visiblePieces(straight(4, {100, 100}, {160, 100}, 2));
  ASSERT_EQ(middle.size(), 1u);
  EXPECT_NEAR(middle[0].plane.front().x, 110, 1e-9);
  EXPECT_NEAR(middle[0].plane.back().x, 150, 1e-9);
}
