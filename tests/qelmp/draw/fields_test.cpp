/*
 * Checks how gridded fields, erased cells and data marks are drawn, on the screen image and as
 * PostScript. The fixture sets one user system of 0..10 by 0..5, and each drawing call gets either
 * a painter or a stream, with null for the other. Screen results are read back as pixels,
 * PostScript is compared as exact text, and the last two tests render the PostScript to a page
 * image and probe it at user positions. A separate test checks the node counts that OAAllocSet
 * chooses.
 */
#include "bromlet/objective_analysis.h"
#include "qelmp/draw/fields.h"
#include "qelmp/draw/postscript.h"
#include "tests/support/ghostscript.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRgb>
#include <array>
#include <string>

#include "bromlet/colormap.h"
#include "qelmp/draw/drawing_state.h"
#include "tests/qelmp/draw/canvas_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class FieldTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    SetupUsrSys(0, 10, 20, 2, 0, 5, 10, 2);  // 80 .. 880 by 520 .. 120
  }
  TempDir dir;
  std::string path = dir.path() + "/field.ps";
  // Rendered pages: user (u, v) lies at page cm (0.5 + 2u, 0.5 + 2v).
  static constexpr std::array<float, 8> kPageSystem{0, 10, 20, 0.5f, 0, 5, 10, 0.5f};
  static QRgb atUser(const QImage& page, float u, float v) { return pagePixel(page, 0.5f + 2 * u, 0.5f + 2 * v); }
};

TEST_F(FieldTest, ShadedCellsTakeTheColourMapColourAndMeetHalfway) {
  // Two columns at x = 2 and 6, one row; values below and above the range.
  const float x[] = {2, 6}, y[] = {1, 3}, values[] = {-5, 50, -5, 50};
  QPainter p(&image);
  ShadeField(&p, nullptr, values, nullptr, nullptr, x, 2, y, 2, 0, 1, 0, 10);
  p.end();
  // Cells end at the outer nodes; the boundary between the columns is x = 4.
  EXPECT_EQ(image.pixel(VX.pixel(3), VY.pixel(1.5f)), entry(bromlet::kColorBelowRange));
  EXPECT_EQ(image.pixel(VX.pixel(5), VY.pixel(1.5f)), entry(bromlet::kColorAboveRange));
  EXPECT_EQ(image.pixel(VX.pixel(1.9f), VY.pixel(1.5f)), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(VX.pixel(5), VY.pixel(3.1f)), qRgb(255, 255, 255));
}

// With a single node both edges of the cell fall on the node itself; the cell must still cover one
// pixel rather than vanish.
TEST_F(FieldTest, OneNodeShadesACellOnePixelWide) {
  const float x[] = {5}, y[] = {2}, values[] = {5};
  QPainter p(&image);
  ShadeField(&p, nullptr, values, nullptr, nullptr, x, 1, y, 1, 0, 1, 0, 10);
  p.end();
  EXPECT_EQ(countColour(qRgb(255, 255, 255)), kWidth * kHeight - 1);
}

// The column at x = 0 holds -1, -1, 20 from the bottom up: the first cell writes its grey with G,
// the second repeats it with a bare g, and the third changes it. The inner edges in yg are
// midpoints between nodes, 0.5 and 1.5, while the outer ones stay at 0 and 2.
TEST_F(FieldTest, ShadedFieldWritesColumnsWithRepeatedColoursShort) {
  const float x[] = {0, 2}, y[] = {0, 1, 2}, values[] = {-1, 20, -1, 20, 20, 20};
  {
    PostScriptStream ps(path);
    ShadeField(nullptr, &ps, values, nullptr, nullptr, x, 2, y, 3, 0, 1, 0, 10);
    ps.close();
  }
  EXPECT_EQ(readFile(path),
            "\n%%PS-OBJECT: ShadedField begin\n/yg [\n0\n0.5\n1.5\n2\n] def\n\n"
            "/xll 0.000000 def /xur 1.000000 def 0\n32 G\ng\n144 G\npop\n"
            // The colour written last carries over into the next column.
            "/xll 1.000000 def /xur 2.000000 def 0\ng\ng\ng\npop\n"
            "%%PS-OBJECT: ShadedField end\n\n");
}

// Only the weight 2.0, at x = 6 in the lower row, exceeds the threshold 1.0; the weight at x = 2
// in the upper row equals it and must stay.
TEST_F(FieldTest, ErasedCellsAboveTheThresholdOnly) {
  const float x[] = {2, 6}, y[] = {1, 3}, weights[] = {0.5f, 2.0f, 1.0f, 0.1f};
  QPainter p(&image);
  EraseField(&p, nullptr, weights, 1.0f, x, 2, y, 2, 4);
  // Without weights nothing is erased: had this call painted, colour 1 would have replaced colour
  // 4 in the cell checked below.
  EraseField(&p, nullptr, nullptr, 1.0f, x, 2, y, 2, 1);
  p.end();
  EXPECT_EQ(image.pixel(VX.pixel(5), VY.pixel(1.5f)), entry(4));      // 2.0 > 1
  EXPECT_EQ(image.pixel(VX.pixel(3), VY.pixel(2.5f)), qRgb(255, 255, 255));  // equal to the threshold
  EXPECT_EQ(image.pixel(VX.pixel(3), VY.pixel(1.5f)), qRgb(255, 255, 255));
  {
    PostScriptStream ps(path);
    EraseField(nullptr, &ps, weights, 1.0f, x, 2, y, 2, 15);
    ps.close();
  }
  // A column without erased cells still writes its x edges; the 0 before E is the row index of the
  // one erased cell.
  EXPECT_EQ(readFile(path),
            "\n%%PS-OBJECT: ErasedField begin\n\n0.996094 setgray\n\n/yg [\n1\n2\n3\n] def\n\n"
            "/xll 2.000000 def /xur 4.000000 def\n/xll 4.000000 def /xur 6.000000 def\n0 E\n"
            "%%PS-OBJECT: ErasedField end\n\n");
}

// The two points differ in inUse so that each output shows which it picks: with a last argument of
// 0 the screen marks the point whose flag is 0, while PostScript writes the one whose flag is 1.
TEST_F(FieldTest, DataMarksShowOneSetOnScreenAndTheFlaggedInPostScript) {
  bromlet::OASet set;
  ASSERT_EQ(OAAllocSet(&set, 1.0f, 1.0f, 10, 2), 1);
  set.nPoints = 2;
  set.x[0] = 2;
  set.y[0] = 1;
  set.inUse[0] = 0;
  set.x[1] = 8;
  set.y[1] = 4;
  set.inUse[1] = 1;
  QPainter p(&image);
  OAMarkDataPos(&p, nullptr, &set, 2.0f, 4, 0);
  p.end();
  EXPECT_EQ(image.pixel(VX.pixel(2), VY.pixel(1)), entry(4));
  EXPECT_EQ(image.pixel(VX.pixel(8), VY.pixel(4)), qRgb(255, 255, 255));
  // Marking in colour 4 must not leave that colour selected for whatever is drawn next.
  EXPECT_EQ(mCGS.colorIndex[0], 0);
  {
    PostScriptStream ps(path);
    OAMarkDataPos(nullptr, &ps, &set, 2.0f, 4, 0);
    ps.close();
  }
  // The red of colour 4 is written as 204 / 256 = 0.796875, and the mark size 2 becomes 0.75 * 2 =
  // 1.5.
  EXPECT_EQ(readFile(path),
            "\n%%PS-OBJECT: DataPointMarks begin\n0.796875 0 0 S\n"
            "/d { 1.500 dotr } bind def /fill? true def 0.01 smul setlinewidth\n8 4 d\n"
            "0 setgray thin_line /fill? false def\n%%PS-OBJECT: DataPointMarks end\n\n");
}

// A width of 5 gives 5 * 30 = 150 columns, while 10 would give 300 and is held at maxColumns. In
// the last case 0.01 * 30 = 0.3 falls short of a node, yet each axis must keep at least one.
TEST(MainProgramGridding, ThirtyNodesPerUnit) {
  const struct {
    float width, height;
    int maxColumns, nx, ny;
  } cases[] = {{10, 10, 200, 200, 200}, {5, 5, 200, 150, 150}, {5, 2.5f, 200, 150, 75}, {0.01f, 1, 200, 1, 1}};
  for (const auto& c : cases) {
    bromlet::OASet set;
    ASSERT_EQ(OAAllocSet(&set, c.width, c.height, c.maxColumns, 10), 1);
    EXPECT_EQ(set.xAxis.nNodes, c.nx) << c.width;
    EXPECT_EQ(set.yAxis.nNodes, c.ny) << c.width;
    bromlet::OAFreeSet(&set);
  }
}

TEST_F(FieldTest, RenderedShadingMatchesTheScreen) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  // The values form a chequerboard, so a page with its rows or columns swapped would fail.
  const float x[] = {2, 6}, y[] = {1, 3}, values[] = {-5, 50, 50, -5};
  const QImage page = renderPage(path, kPageSystem, [&](PostScriptStream* ps) {
    ShadeField(nullptr, ps, values, nullptr, nullptr, x, 2, y, 2, 0, 1, 0, 10);
  });
  ASSERT_FALSE(page.isNull());
  const auto at = [&](float u, float v) { return atUser(page, u, v); };
  // The colours are compared loosely because PostScript carries them as rounded fractions: 204 is
  // written as 0.796875, which is 203.2 on a scale of 255.
  EXPECT_TRUE(closeColours(at(3, 1.5f), entry(bromlet::kColorBelowRange)));
  EXPECT_TRUE(closeColours(at(5, 1.5f), entry(bromlet::kColorAboveRange)));
  EXPECT_TRUE(closeColours(at(3, 2.5f), entry(bromlet::kColorAboveRange)));
  EXPECT_TRUE(closeColours(at(5, 2.5f), entry(bromlet::kColorBelowRange)));
  EXPECT_EQ(at(1, 1.5f), qRgb(255, 255, 255));
}

TEST_F(FieldTest, RenderedMarksAndErasedCells) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  // Only the cell from x = 2 to 4 and y = 1 to 2 has a weight above the threshold.
  const float x[] = {2, 6}, y[] = {1, 3}, weights[] = {2, 0, 0, 0};
  bromlet::OASet set;
  ASSERT_EQ(OAAllocSet(&set, 1.0f, 1.0f, 10, 1), 1);
  set.nPoints = 1;
  set.x[0] = 8;
  set.y[0] = 4;
  set.inUse[0] = 1;
  const QImage page = renderPage(path, kPageSystem, [&](PostScriptStream* ps) {
    EraseField(nullptr, ps, weights, 1.0f, x, 2, y, 2, 4);
    OAMarkDataPos(nullptr, ps, &set, 5.0f, 1, 1);
  });
  ASSERT_FALSE(page.isNull());
  const auto at = [&](float u, float v) { return atUser(page, u, v); };
  EXPECT_TRUE(closeColours(at(3, 1.5f), entry(4)));  // the erased cell
  EXPECT_EQ(at(5, 1.5f), qRgb(255, 255, 255));
  EXPECT_TRUE(closeColours(at(8, 4), entry(1)));  // a filled dot of 3.75 mm
  // Half a user unit is 1 cm on the page, well clear of the dot.
  EXPECT_EQ(at(8, 4.5f), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace qel::test
