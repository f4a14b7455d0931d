/*
 * Checks how a map is clipped and framed, once as pixels on the test canvas and once as PostScript
 * text read back from a file. A test first calls map(), which lays out the projection and keeps
 * the window in w and the domain in lon0 to lat1; clip() and frame() pass these kept values on, so
 * they make sense only after map(). A painter with a null stream exercises the screen branch, a
 * null painter with a stream the PostScript branch.
 */
#include "qelmp/draw/map_frame.h"
#include "qelmp/draw/postscript.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "bromlet/map_frame.h"
#include "bromlet/projection.h"
#include "qelmp/draw/drawing_state.h"
#include "tests/qelmp/draw/canvas_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class MapFrameTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // proj is a global that outlives a test. It is reset here and again in TearDown, so that
    // neither the next test here nor one in another fixture starts with a leftover projection.
    bromlet::proj = bromlet::MapProjection{};
  }
  void TearDown() override {
    bromlet::proj = bromlet::MapProjection{};
    CanvasTest::TearDown();
  }
  // The projection and the user system of a map fitted into 20 x 10 cm at (2, 2).
  void map(int type, float lonMin, float lonMax, float latMin, float latMax) {
    // The map is centred on the middle of its domain: 0 to 40 gives 20, and -180 to 180 gives 0.
    float centreLon = 0.5f * (lonMin + lonMax), centreLat = 0.5f * (latMin + latMax);
    bromlet::adjustMapLayout(&w.xMin, &w.xMax, &w.xLength, &w.xOffset, &w.yMin, &w.yMax, &w.yLength, &w.yOffset,
                             &lonMin, &lonMax, &centreLon, &latMin, &latMax, &centreLat, type, 20, 2, 10, 2);
    SetupUsrSys(w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset);
    // Taken after adjustMapLayout, which received the addresses of these limits, so the members
    // hold what it left there and not necessarily the arguments. A test that needs the plain
    // domain sets lon0 and lon1 again.
    lon0 = lonMin, lon1 = lonMax, lat0 = latMin, lat1 = latMax;
  }
  void clip(QPainter* p, PostScriptStream* ps, int frame) {
    ClipMapWindow(p, ps, lon0, lon1, lat0, lat1, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength,
                  w.yOffset, frame);
  }
  // The 10 is the font size and the 4 the colour: the tests look for "10 SetMyFont" in the file
  // and for entry(4) on the canvas.
  void frame(QPainter* p, PostScriptStream* ps, int grid, int labels) {
    DrawMapFrame(p, ps, lon0, lon1, lat0, lat1, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength,
                 w.yOffset, 10, 4, grid, labels);
  }
  std::string postscriptOf(const std::function<void(PostScriptStream*)>& write) {
    {
      // The inner block closes and destroys the stream before the file is read; otherwise buffered
      // output could still be missing from the text.
      PostScriptStream ps(path);
      write(&ps);
      ps.close();
    }
    return readFile(path);
  }
  bromlet::MapWindow w;
  float lon0 = 0, lon1 = 0, lat0 = 0, lat1 = 0;
  TempDir dir;
  // Must stay below dir, because members are initialised in the order of declaration and this one
  // uses the directory's name.
  std::string path = dir.path() + "/map.ps";
};

TEST_F(MapFrameTest, RectangularMapClipsToItsViewportAndClipOffRestoresTheWholeCanvas) {
  map(bromlet::kProjDefault, 0, 40, 0, 20);
  QPainter p(&image);
  clip(&p, nullptr, 1);
  // The fill covers the whole image rectangle, so the clip alone decides what turns red. User
  // point (20, 10) is the middle of the 0 to 40 by 0 to 20 map; the two white points lie three
  // pixels outside an edge.
  p.fillRect(image.rect(), Qt::red);
  EXPECT_EQ(image.pixel(VX.pixel(20), VY.pixel(10)), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(VX.pix0 - 3, VY.pixel(10)), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(VX.pixel(20), VY.pix1 - 3), qRgb(255, 255, 255));
  ClipVWP(&p, 0);
  p.fillRect(image.rect(), Qt::blue);
  p.end();
  EXPECT_EQ(image.pixel(kWidth - 1, kHeight - 1), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
}

TEST_F(MapFrameTest, MollweideClipLeavesTheCornersOutAndDrawsTheOutline) {
  map(bromlet::kProjMollweide, -180, 180, -90, 90);
  QPainter p(&image);
  clip(&p, nullptr, 1);
  // The outline is drawn in colour 0 before the clip is set.
  EXPECT_GT(countColour(entry(0)), 0);
  p.fillRect(image.rect(), Qt::red);
  p.end();
  const int middleX = (VX.pix0 + VX.pix1) / 2, middleY = (VY.pix0 + VY.pix1) / 2;
  EXPECT_EQ(image.pixel(middleX, middleY), qRgb(255, 0, 0));
  // This point is two pixels in from a corner: inside the rectangular viewport but outside the
  // ellipse. A clip to the viewport alone would let the red through here.
  EXPECT_NE(image.pixel(VX.pix0 + 2, VY.pix1 + 2), qRgb(255, 0, 0));
}

TEST_F(MapFrameTest, PostScriptClipPathRunsOnTheWholeNumberGrid) {
  map(bromlet::kProjMollweide, -180, 180, -90, 90);
  const std::string text = postscriptOf([&](PostScriptStream* ps) { clip(nullptr, ps, 1); });
  ASSERT_NE(text.find("%%PS-OBJECT: MapClipPath begin\n0 5000 "), std::string::npos) << text;
  EXPECT_NE(text.find("gsave medium_line stroke grestore\nclip\n"), std::string::npos);
  EXPECT_NE(text.find("%%PS-OBJECT: MapClipPath end\n"), std::string::npos);
  std::istringstream lines(text);
  std::string line;
  double x = 0, y = 0;
  int points = 0;
  while (std::getline(lines, line)) {
    double a = 0, b = 0;
    char op[8] = {};
    // Lines that are not two numbers and a word are passed over. The width 7 leaves room for the
    // terminating zero in op.
    if (std::sscanf(line.c_str(), "%lf %lf %7s", &a, &b, op) != 3) continue;
    if (std::string(op) == "M") {
      x = a, y = b;
    } else if (std::string(op) == "R") {
      // R steps are relative, so the position is summed up: a step of 3 -40 from 0 5000 would lead
      // to 3 4960. Whole numbers of this size are exact in a double, so comparing with trunc needs
      // no tolerance.
      x += a, y += b;
    } else {
      continue;
    }
    ++points;
    EXPECT_EQ(x, std::trunc(x)) << line;
    EXPECT_EQ(y, std::trunc(y)) << line;
    EXPECT_TRUE(x >= 0 && x <= 5000 && y >= 0 && y <= 5000) << line;
  }
  // Without this check a file with no path lines would pass, since the expectations in the loop
  // would never run.
  EXPECT_GT(points, 100);
}

TEST_F(MapFrameTest, RectangularPostScriptFrameWritesGridLineBeforeEachLabel) {
  map(bromlet::kProjDefault, 0, 40, 0, 20);
  for (int grid : {0, 1}) {
    SCOPED_TRACE(grid);
    const std::string text = postscriptOf([&](PostScriptStream* ps) { frame(nullptr, ps, grid, 1); });
    ASSERT_NE(text.find("\n%%PS-OBJECT: MapFrame begin\ngsave\n/fill? false def /stroke? false def\n"),
              std::string::npos);
    EXPECT_NE(text.find("very_thin_line 10 SetMyFont\n"), std::string::npos);
    std::istringstream lines(text);
    std::string line, previous;
    int lonLabels = 0, latLabels = 0;
    while (std::getline(lines, line)) {
      if (line.find("xmaplabl") != std::string::npos) {
        ++lonLabels;
        // Comparing two truth values checks both cases: with grid 1 the line before the label must
        // be a grid line, with grid 0 it must not be one.
        EXPECT_EQ(grid != 0, previous.find("ymax Line") != std::string::npos) << previous;
      }
      if (line.find("ymaplabl") != std::string::npos) {
        ++latLabels;
        EXPECT_EQ(grid != 0, previous.find("xmax") != std::string::npos) << previous;
      }
      previous = line;
    }
    EXPECT_GT(lonLabels, 1);
    EXPECT_GT(latLabels, 1);
    EXPECT_NE(text.find("grestore\n%%PS-OBJECT: MapFrame end\n"), std::string::npos);
  }
}

// A whole circle of longitudes round a pole would draw the meridian of the
// last label twice; other projections draw both ends.
TEST_F(MapFrameTest, GlobalPolarMapDrawsTheClosingMeridianOnce) {
  struct Case {
    int type;
    int lonLabelsLeftOut;
  };
  for (const Case c : {Case{bromlet::kProjNorthPolar, 1}, Case{bromlet::kProjMollweide, 0}}) {
    SCOPED_TRACE(c.type);
    map(c.type, -180, 180, c.type == bromlet::kProjNorthPolar ? 0 : -90, 90);
    // The domain the caller passes: a whole circle.
    lon0 = -180, lon1 = 180;
    float start = 0, minor = 0, step = 0;
    int first = 0, last = -1;
    // The label positions are worked out again from the same domain, to know how many longitudes
    // the frame can label.
    bromlet::AdjustMapLabelPos(lon0, lon1, &start, &minor, &step, &first, &last, 0);
    int inside = 0;
    for (int k = first; k <= last; ++k) {
      // The position as a fraction of the circle: -180 gives 0, 0 gives 0.5 and 180 gives 1. Both
      // ends count as inside, though on a polar map they are the same meridian, hence the one
      // label fewer expected there.
      const float f = (start + k * step - lon0) / 360.0f;
      inside += f >= 0 && f <= 1;
    }
    const std::string text = postscriptOf([&](PostScriptStream* ps) { frame(nullptr, ps, 0, 1); });
    // Longitude labels follow the lone label-origin line.
    std::istringstream lines(text);
    std::string line;
    bool longitudes = false;
    int written = 0;
    while (std::getline(lines, line)) {
      int origin = 0;
      char rest = 0;
      // The result is 1 only if nothing follows "def"; with more text on the line, rest is filled
      // too and the result is 2. Rotated labels before this line are therefore not counted as
      // longitudes.
      if (std::sscanf(line.c_str(), "/lorg %d def%c", &origin, &rest) == 1) longitudes = true;
      if (longitudes && line.find("rotlabl") != std::string::npos) ++written;
    }
    EXPECT_EQ(written, inside - c.lonLabelsLeftOut);
  }
}

TEST_F(MapFrameTest, ScreenFrameOfAProjectedMapDrawsInItsColourAndEndsClippedToTheViewport) {
  map(bromlet::kProjMollweide, -180, 180, -90, 90);
  QPainter p(&image);
  frame(&p, nullptr, 1, 1);
  EXPECT_EQ(mCGS.gridLines, 1);
  EXPECT_EQ(mCGS.doFill, 0);
  // Has to be asked before end(), while the painter still holds its state.
  EXPECT_TRUE(p.hasClipping());
  p.end();
  EXPECT_GT(countColour(entry(4)), 500);
}

}  // namespace
}  // namespace qel::test
