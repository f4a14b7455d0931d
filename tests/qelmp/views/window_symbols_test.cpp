// Points of a window drawn as marks, numbers and arrows on an image and as
// the "QEL_ScatterData" PostScript object.
#include "bromlet/objective_analysis.h"
#include "qelmp/draw/fields.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/window_symbols.h"
#include "tests/support/missing_value.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "bromlet/colormap.h"
#include "platform/cnumeric.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/model/gridding_properties.h"
#include "tests/qelmp/views/window_data_fixture.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {


// Draws the points of a set as dots, numbers or arrows and checks the result, either as pixels of
// an image or as the text of a PostScript file. The constructor prepares the global drawing state
// and a window of 5 by 5 cm with both axes from 0 to 1. Tests then add points and call the
// plotting functions with a painter or a PostScript stream, passing null for the other. The image,
// the window settings and the point set belong to the fixture and start anew for each test.
class WindowSymbolsTest : public WindowDataTest {
 protected:
  WindowSymbolsTest() : image(400, 300, QImage::Format_RGB32) {
    image.fill(Qt::white);
    InitCGS(&mCGS, &currentColor);
    // With this scale the 5 cm window is 200 pixels wide, so 0.01 on an axis equals 2 pixels.
    setCanvasExtent(400, 300, 10.0f, 7.5f);  // 40 pixels per cm
    w.xMin = 0.0f;
    w.xMax = 1.0f;
    w.yMin = 0.0f;
    w.yMax = 1.0f;
    w.xLengthCm = 5.0f;
    w.yLengthCm = 5.0f;
    w.xOffsetCm = 2.0f;
    w.yOffsetCm = 1.0f;
    // Maps user coordinates to the canvas with the same limits, lengths and offsets as the window
    // settings above. The two must be changed together, or points land away from the window
    // described by w.
    SetupUsrSys(0, 1, 5, 2, 0, 1, 5, 1);
    bromlet::OAAllocSet(&set, 1.0f, 1.0f, 10, 20);
  }
  ~WindowSymbolsTest() override { bromlet::OAFreeSet(&set); }
  // Appends one point. The arrow components travel in the set's error and weight arrays. The set
  // was allocated for 20 points and nothing is checked here, so a test may add no more than that.
  void add(float x, float y, float z, float u = 1.0f, float v = 1.0f) {
    const auto k = static_cast<size_t>(set.nPoints++);
    set.x[k] = x;
    set.y[k] = y;
    set.value[k] = z;
    set.error[k] = u;
    set.weight[k] = v;
    set.inUse[k] = 1;
  }
  // The PostScript the points write.
  std::string postScriptOf(int plotMode, int colored, float size = 1.0f) {
    const std::string path = dir.file("points.ps");
    {
      // The stream lives in its own block and is closed before the file is read back; otherwise
      // buffered text could be missing from the result.
      PostScriptStream ps(path);
      plotWindowPoints(nullptr, &ps, context(), set, w, plotMode, 0, size, colored);
      EXPECT_TRUE(ps.close());
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Counts pixels of pure black, so a grey or coloured pixel adds nothing.
  int blackPixels() const {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) == 0;
    return n;
  }
  // Describes a scatter window. A test for another view mode has to build its own context.
  WindowPointContext context() {
    return {collection.variables(), collection.host(), host.runStatus(), kViewScatter, false};
  }

  QImage image;
  WindowSettings w;
  bromlet::OASet set;
};

TEST_F(WindowSymbolsTest, OnlyPointsWithinOnePercentOfTheRangeAreDrawn) {
  // The range is 1 wide, so the limits are -0.01 and 1.01. A point exactly on a limit is left out,
  // and -0.0099 just inside is drawn.
  add(-0.01f, 0.5f, kMiss);
  add(-0.0099f, 0.5f, kMiss);
  add(1.01f, 0.5f, kMiss);
  add(0.5f, kMiss, kMiss);
  const std::string ps = postScriptOf(0, 0);
  EXPECT_EQ(ps.find("-0.01 0.5 e"), std::string::npos);
  EXPECT_NE(ps.find("-0.0099 0.5 e\n"), std::string::npos);
  EXPECT_EQ(ps.find("1.01 0.5 e"), std::string::npos);
  // The header defines two dot commands: d runs C before drawing the dot, e draws it directly.
  // Uncoloured points therefore end in e, and coloured ones carry an index and end in d.
  EXPECT_NE(ps.find("\n%%PS-OBJECT: QEL_ScatterData begin\ngsave\n/d { C 0.800 dotr } bind def /e { 0.800 dotr } "
                    "bind def\n/A { C arrow } bind def /a { arrow } bind def\n/stroke? false def /fill? true def\n"
                    "dousrclip\n0.01 smul setlinewidth\n"),
            std::string::npos);
  // The closing text is 42 characters long, so this compares the very end of the file and shows
  // that nothing follows the object.
  EXPECT_EQ(ps.substr(ps.size() - 42), "grestore\n%%PS-OBJECT: QEL_ScatterData end\n");
}

// Marks of radius 0, 1 and 2: a pixel, a plus of arm one, a disc 4 wide.
TEST_F(WindowSymbolsTest, MarkRadiusGivesPointPlusOrDisc) {
  add(0.5f, 0.5f, kMiss);
  const int px = VX.pixel(0.5f), py = VY.pixel(0.5f);
  const struct {
    int radius, pixels, width;
  } cases[] = {{0, 1, 1}, {1, 5, 3}};
  // Radius 1 gives 5 pixels: the centre and one on each of four sides. The image is cleared for
  // each case so that the counts do not add up.
  for (const auto& c : cases) {
    image.fill(Qt::white);
    QPainter p(&image);
    SetColor(0);
    plotWindowPoints(&p, nullptr, context(), set, w, 0, c.radius, 1.0f, 0);
    // The painter has to end before the pixels are read.
    p.end();
    EXPECT_EQ(blackPixels(), c.pixels) << "radius " << c.radius;
    EXPECT_EQ(qGray(image.pixel(px, py)), 0);
  }
  image.fill(Qt::white);
  QPainter p(&image);
  SetColor(0);
  plotWindowPoints(&p, nullptr, context(), set, w, 0, 2, 1.0f, 0);
  p.end();
  // The start values make an empty row fail: with no black pixel the width would come out as
  // -9999.
  int left = 9999, right = -1;
  for (int x = 0; x < image.width(); ++x)
    if (qGray(image.pixel(x, py)) == 0) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  EXPECT_EQ(right - left + 1, 5) << "the ellipse of width 4 with its pen";
  EXPECT_EQ(qGray(image.pixel(px, py)), 0) << "filled";
}

// Marks stored straight into an RGB image (inside the clip, across its
// edges, on centres drawn before, in one colour and in changing colours)
// have exactly the pixels the painter draws where it must draw them itself.
TEST_F(WindowSymbolsTest, MarksStoredIntoTheImageAreThePaintersMarks) {
  w.zMin = 0.0f;
  w.zMax = 10.0f;
  bromlet::CMapInitialize(0.0f, 10.0f, w.colorStretchLow, w.colorStretchHigh);
  for (int i = 0; i < 6; ++i) {  // the set holds 20 points
    const float f = static_cast<float>(i) / 5.0f;
    add(f, 0.5f + 0.5f * std::sin(7.0f * f), 10.0f * f);         // across the window, out at top and bottom
    // These centres lie up to 2 pixels left of the window (0.0099 * 200 = 1.98), so small marks
    // fall beside it and larger ones reach across the edge.
    add(-0.0099f + 0.001f * static_cast<float>(i % 3), f, 9.0f);  // on the left edge
    // The six marks share one centre and take the z values 0, 1, 2, 3, 0, 1, so in colour the last
    // one drawn must win in both images.
    add(0.3f, 0.3f, static_cast<float>(i % 4));                    // one centre over and over
  }
  // Draws the same points into an image of the given format and converts the result to RGB32, so
  // that images of different formats can be compared pixel by pixel.
  const auto draw = [&](QImage::Format format, int radius, int colored) {
    QImage target(image.size(), format);
    target.fill(Qt::white);
    QPainter p(&target);
    SetColor(3);
    plotWindowPoints(&p, nullptr, context(), set, w, 0, radius, 1.0f, colored);
    p.end();
    return target.convertToFormat(QImage::Format_RGB32);
  };
  for (int radius : {0, 1, 2, 3, 6})
    for (int colored : {0, 1}) {
      SCOPED_TRACE(platform::cformat("radius %d, coloured %d", radius, colored));
      const QImage stored = draw(QImage::Format_RGB32, radius, colored);
      // The premultiplied format makes the painter draw the marks itself, which gives the
      // reference for the marks stored directly.
      const QImage painted = draw(QImage::Format_ARGB32_Premultiplied, radius, colored);
      EXPECT_EQ(stored, painted);
      // Two blank images would be equal as well. A different radius must change the picture, which
      // shows that marks were really drawn.
      EXPECT_NE(stored, draw(QImage::Format_RGB32, radius + 1, colored)) << "the marks were drawn";
    }
}

TEST_F(WindowSymbolsTest, ColouredPointsWriteTheirColourIndex) {
  w.zMin = 0.0f;
  w.zMax = 10.0f;
  bromlet::CMapInitialize(0.0f, 10.0f, w.colorStretchLow, w.colorStretchHigh);
  add(0.2f, 0.3f, 5.0f);
  add(0.4f, 0.3f, kMiss);
  const std::string ps = postScriptOf(0, 1);
  // The index is padded to three characters. It is taken from the colour map initialised above, so
  // the test does not depend on a particular index.
  EXPECT_NE(ps.find(platform::cformat("0.2 0.3 %3d d\n", bromlet::CMapCalColor(5.0f))), std::string::npos);
  // Without colouring, a point lacking a z value is drawn; here it has no colour to take and is
  // skipped.
  EXPECT_EQ(ps.find("0.4 0.3"), std::string::npos) << "no Z value, no coloured point";
}

TEST_F(WindowSymbolsTest, ArrowsNeedAScaleAndBothComponents) {
  GriddingProperties grid;
  w.plotMode = 6;
  w.arrowColor = 3;  // plain colour 1
  w.arrowScale = 0.0f;
  add(0.5f, 0.5f, kMiss, 2.0f, 0.0f);
  add(0.6f, 0.5f, kMiss, kMiss, 1.0f);
  {
    // The block ends the painter before the pixels are counted.
    QPainter p(&image);
    plotWindowSymbols(&p, nullptr, context(), set, w, grid);
  }
  EXPECT_EQ(blackPixels(), 0) << "arrowScale 0 draws nothing";
  w.arrowScale = 1.0f;
  const std::string ps = postScriptOf(6, 0);
  // The components 2 and 0 at scale 1 give length 2 and angle 0, followed by the position of the
  // point.
  EXPECT_NE(ps.find("2 0 0.5 0.5 a\n"), std::string::npos) << "2 cm long, pointing east";
  EXPECT_EQ(ps.find(" 0.6 0.5 a"), std::string::npos) << "a missing component: no arrow";
  EXPECT_NE(ps.find("dousrclip\nvery_thin_line\n"), std::string::npos);
}

// Numbers are the Z values rounded to the decimals of the variable (the
// library's rounding, which leaves small values alone) and printed with
// four and trimmed, in the SURFACE
// mode of the variable an iso-surface variable takes.
TEST_F(WindowSymbolsTest, NumbersTakeTheDecimalsOfTheirVariable) {
  add(0.5f, 0.5f, 1234.5678f);
  // In scatter mode this number means variable 4, in surface mode iso-surface variable 4. The
  // second half of the test relies on that difference.
  w.zVar = 4;
  writableVariables(collection).vars[4].decimals = 2;
  std::string ps = postScriptOf(4, 1, 2.0f);
  EXPECT_NE(ps.find("(1234.57) 0.5 0.5 showstring\n"), std::string::npos) << ps;
  // The numbers are set to gray 0 although colouring was asked for.
  EXPECT_NE(ps.find("15 SetMyFont /lorg 0 def /fill? false def 0 setgray\n0.01 smul setlinewidth\n"), std::string::npos);
  // The path now leads from iso-surface variable 4 to variable 3 with one decimal, giving 1234.6.
  // Looking up variable 4 directly would print 1234.57 again.
  writableVariables(collection).isoVars[4].variable = 3;
  writableVariables(collection).vars[3].decimals = 1;
  const std::string path = dir.file("surface.ps");
  {
    PostScriptStream out(path);
    plotWindowPoints(nullptr, &out, {collection.variables(), collection.host(), host.runStatus(), kViewSurface, false},
                     set, w, 4, 0, 2.0f, 1);
    out.close();
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("(1234.6) 0.5 0.5 showstring\n"), std::string::npos);
}

}  // namespace
}  // namespace qel::test
