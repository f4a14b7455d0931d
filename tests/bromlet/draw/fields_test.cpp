// Shaded and erased fields of the library: cells at their pixels in the
// colour map's colours, the PostScript blocks and their rendering.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRgb>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "bromlet/field_drawing.h"
#include "bromlet/lifecycle.h"
#include "bromlet/objective_analysis.h"
#include "bromlet/postscript.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::DrawingTest;
using qel::test::mapColour;
using qel::test::near;
using qel::test::PostScriptRendering;

// A window of 0..10 x 0..5 user units on 20 x 10 page units at (2, 2):
// columns 40..440, rows 364 (y = 0) up to 164 (y = 5).
class LibraryFields : public DrawingTest {
 protected:
  // The base setup runs first, since the window is then placed on its hdcMem.
  void SetUp() override {
    DrawingTest::SetUp();
    UsrSys(hdcMem, 0, 10, 20, 2, 0, 5, 10, 2);
  }
  QRgb at(float x, float y) { return image().pixel(VX.pixel(x), VY.pixel(y)); }
  std::string written() const { return qel::test::readFile(path); }
  qel::test::TempDir dir;
  // Members are initialised in the order of their declaration, so dir has to stay above path.
  std::string path = dir.file("field.ps");
};

TEST_F(LibraryFields, EachCellTakesTheMapColourOfItsValue) {
  // Nodes x = 2, 6, 8 and y = 1, 3: cell edges x 2 | 4 | 7 | 8, y 1 | 2 | 3.
  const float x[] = {2, 6, 8}, y[] = {1, 3};
  // Values run along x first, starting with the lowest y: the row at y = 1 holds -5, 5 and 50, the
  // row at y = 3 holds 2, 8 and 10. With the range 0 to 10, -5 and 50 take the two out-of-range
  // colours.
  const float values[] = {-5, 5, 50, 2, 8, 10};
  ShadeField(values, nullptr, nullptr, x, 3, y, 2, 0.01f, 1.0f, 0, 10, hdcMem, nullptr);
  const float middleX[] = {3, 5.5f, 7.5f}, middleY[] = {1.5f, 2.5f};
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 3; ++i) {
      const int expected = mapColour(values[j * 3 + i], 0, 10, 0.01, 1.0);
      EXPECT_EQ(at(middleX[i], middleY[j]), entryColor(expected)) << i << " " << j;
    }
  }
  EXPECT_EQ(at(middleX[0], middleY[0]), entryColor(kColorBelowRange));
  EXPECT_EQ(at(middleX[2], middleY[0]), entryColor(kColorAboveRange));
}

// Neighbouring cells share an edge pixel, and this fixes which of them owns it. At 40.1 pixels per
// unit x = 2, 4 and 6 fall on columns 120, 200 and 280, so the left cell fills 120 to 199 and the
// right one 200 to 280.
TEST_F(LibraryFields, CellsFillFromTheirLeftEdgeThroughTheirRightAndFromTheTopDown) {
  const float x[] = {2, 6}, y[] = {1, 3};
  // Equal values sit on the diagonal, so each cell differs from its neighbour beside it and above
  // it and a misplaced edge changes the colour.
  const float values[] = {-5, 50, 50, -5};
  ShadeField(values, nullptr, nullptr, x, 2, y, 2, 0.01f, 1.0f, 0, 10, hdcMem, nullptr);
  const QRgb below = entryColor(kColorBelowRange), above = entryColor(kColorAboveRange);
  const int left = VX.pixel(2), middle = VX.pixel(4), right = VX.pixel(6);
  const int bottom = VY.pixel(1), between = VY.pixel(2), top = VY.pixel(3);
  const int row = VY.pixel(1.5f), column = VX.pixel(3);
  EXPECT_EQ(image().pixel(left - 1, row), qRgb(255, 255, 255));
  EXPECT_EQ(image().pixel(left, row), below);
  EXPECT_EQ(image().pixel(middle - 1, row), below);
  EXPECT_EQ(image().pixel(middle, row), above) << "the next column's cell starts on the shared edge";
  EXPECT_EQ(image().pixel(right, row), above);
  EXPECT_EQ(image().pixel(right + 1, row), qRgb(255, 255, 255));
  EXPECT_EQ(image().pixel(column, top), above);
  EXPECT_EQ(image().pixel(column, top - 1), qRgb(255, 255, 255));
  EXPECT_EQ(image().pixel(column, between), below) << "the shared row belongs to the lower cell";
  EXPECT_EQ(image().pixel(column, between - 1), above);
  EXPECT_EQ(image().pixel(column, bottom - 1), below);
  EXPECT_EQ(image().pixel(column, bottom), qRgb(255, 255, 255)) << "the bottom edge row is left out";
}

// The outer cell edges are the outer nodes, so a single node gives an edge from 5 to 5. As the
// bottom row of a cell is left out, no row remains to fill.
TEST_F(LibraryFields, AOneNodeGridHasACellOfNoSize) {
  const float x[] = {5}, y[] = {2}, values[] = {5};
  ShadeField(values, nullptr, nullptr, x, 1, y, 1, 0.01f, 1.0f, 0, 10, hdcMem, nullptr);
  EXPECT_EQ(inkCount(), 0);
}

// The file goes column by column, the device data row by row. The left column holds -1, -1 and 20
// from bottom to top and is written as 32, 32, 144; the right column holds 20 three times. The
// edges in yg are the outer nodes 0 and 2 and the midpoints 0.5 and 1.5.
TEST_F(LibraryFields, ShadedFieldWritesEveryCellsColour) {
  const float x[] = {0, 2}, y[] = {0, 1, 2}, values[] = {-1, 20, -1, 20, 20, 20};
  {
    PostScriptFile ps(path);
    ShadeField(values, nullptr, nullptr, x, 2, y, 3, 0.01f, 1.0f, 0, 10, nullptr, &ps);
    // The file is closed before it is read back, so that buffered text has reached it.
    ps.close();
  }
  EXPECT_EQ(written(),
            "\n%%PS-OBJECT: ShadedField begin\n/yg [\n0\n0.5\n1.5\n2\n] def\n\n"
            "/xll 0.000000 def /xur 1.000000 def 0\n32 G\n32 G\n144 G\npop\n"
            "/xll 1.000000 def /xur 2.000000 def 0\n144 G\n144 G\n144 G\npop\n"
            "%%PS-OBJECT: ShadedField end\n\n");
}

TEST_F(LibraryFields, ShadingShowsItsProgressByRowsAndColumns) {
  qel::test::ScriptedHost status(400, 20);
  hWndStatusBar = &status;
  std::vector<float> x(12), y(30), values(12 * 30, 5.0f);
  for (int i = 0; i < 12; ++i) x[i] = 0.5f * i;
  for (int j = 0; j < 30; ++j) y[j] = 0.1f * j;
  {
    PostScriptFile ps(path);
    ShadeField(values.data(), nullptr, nullptr, x.data(), 12, y.data(), 30, 0.01f, 1.0f, 0, 10, hdcMem, &ps);
    ps.close();
  }
  EXPECT_TRUE(status.progressBars.empty());
  // One bar serves both passes and is destroyed at the end. Positions are percentages cut to whole
  // numbers: rows 11 and 22 of 30 give 36 and 73, column 11 of 12 gives 91, and the second 0
  // starts the PostScript pass.
  ASSERT_EQ(status.destroyedBars.size(), 1u);
  // Every 11 rows (max(30 / 10, 10) + 1) on the device, every 11 columns in PostScript.
  EXPECT_EQ(status.destroyedBars[0]->progressPositions, (std::vector<int>{0, 36, 73, 0, 91}));
}

// Only weights strictly above 2.5 erase: 2.6 at the lower left and 9 at the upper right, while the
// equal 2.5 keeps its cell.
TEST_F(LibraryFields, CellsAboveTheThresholdAreErased) {
  const float x[] = {2, 6}, y[] = {1, 3}, weights[] = {2.6f, 2.5f, 1.0f, 9.0f};
  EraseField(weights, 2.5f, x, 2, y, 2, 4, hdcMem, nullptr);
  EXPECT_EQ(at(3, 1.5f), entryColor(4));
  EXPECT_EQ(at(5, 1.5f), qRgb(255, 255, 255)) << "equal to the threshold";
  EXPECT_EQ(at(3, 2.5f), qRgb(255, 255, 255));
  EXPECT_EQ(at(5, 2.5f), entryColor(4));
  EXPECT_EQ(mCGS.colorIndex[0], 4);
  // Without weights there is nothing to compare, and no cell may be painted in colour 1.
  EraseField(nullptr, 0, x, 2, y, 2, 1, hdcMem, nullptr);
  EXPECT_EQ(countColor(entryColor(1)), 0);
  {
    PostScriptFile ps(path);
    EraseField(weights, 2.5f, x, 2, y, 2, 15, nullptr, &ps);
    ps.close();
  }
  // Each column writes its x edges and then the row number of each erased cell: row 0 in the left
  // column, row 1 in the right one.
  EXPECT_EQ(written(),
            "\n%%PS-OBJECT: ErasedField begin\n\n0.996094 setgray\n\n/yg [\n1\n2\n3\n] def\n\n"
            "/xll 2.000000 def /xur 4.000000 def\n0 E\n/xll 4.000000 def /xur 6.000000 def\n1 E\n"
            "%%PS-OBJECT: ErasedField end\n\n");
}

// A gridding set of the points (x, y, in use).
struct MarkedPoint {
  float x, y;
  uint8_t inUse;
};
// The arrays are allocated for exactly the points given, and whoever receives the set must release
// them with OAFreeSet.
OASet markedPoints(std::initializer_list<MarkedPoint> points) {
  OASet set;
  // EXPECT is used because the ASSERT macros return without a value and do not compile in a
  // function that returns a set.
  EXPECT_EQ(OAAllocSet(&set, 1.0f, 1.0f, 10, static_cast<int>(points.size())), 1);
  for (const MarkedPoint& p : points) {
    set.x[static_cast<size_t>(set.nPoints)] = p.x;
    set.y[static_cast<size_t>(set.nPoints)] = p.y;
    // The count goes up only with the last array, so x, y and inUse of a point share one index.
    set.inUse[static_cast<size_t>(set.nPoints++)] = p.inUse;
  }
  return set;
}

// One point flagged off at (2, 1), one in use at (8, 4): the device shows
// the set asked for, the file always the points in use.
TEST_F(LibraryFields, DataMarksShowOneSetOnTheDeviceAndThePointsInUseInTheFile) {
  OASet set = markedPoints({{2, 1, 0}, {8, 4, 1}});
  OAMarkDataPos(hdcMem, nullptr, &set, 20.0f, 4, 0);
  EXPECT_EQ(at(2, 1), entryColor(4));
  EXPECT_EQ(at(8, 4), qRgb(255, 255, 255));
  EXPECT_EQ(mCGS.colorIndex[0], 0) << "colour 0 current again";
  OAMarkDataPos(hdcMem, nullptr, &set, 20.0f, 5, 1);
  EXPECT_EQ(at(8, 4), entryColor(5));
  // The second call adds its marks; those of the first stay on the device.
  EXPECT_EQ(at(2, 1), entryColor(4));
  {
    PostScriptFile ps(path);
    OAMarkDataPos(nullptr, &ps, &set, 2.0f, 4, 0);
    ps.close();
  }
  const std::string text = written();
  EXPECT_EQ(text.rfind("\n%%PS-OBJECT: DataPointMarks begin\n", 0), 0u) << text;
  EXPECT_NE(text.find("/d { 2.000 dotr } bind def /fill? true def very_thin_line\n8 4 d\n"
                      "0 setgray /fill? false def\n%%PS-OBJECT: DataPointMarks end\n\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("2 1 d"), std::string::npos) << "a point flagged off is not written";
  OAFreeSet(&set);
}

TEST_F(PostScriptRendering, LibraryShadedAndErasedCellsRenderInPlace) {
  const float x[] = {2, 6}, y[] = {1, 3};
  const float values[] = {-5, 50, 50, -5}, weights[] = {0, 0, 0, 1};
  auto ps = open();
  ASSERT_NE(ps, nullptr);
  ShadeField(values, nullptr, nullptr, x, 2, y, 2, 0.01f, 1.0f, 0, 10, nullptr, ps.get());
  // PostScript paints in file order, so the erasing has to follow the shading to cover it. Only
  // the last weight, 1, exceeds 0.5, which is the upper right cell.
  EraseField(weights, 0.5f, x, 2, y, 2, 4, nullptr, ps.get());
  const QImage page = finish(std::move(ps));
  // A null page means that nothing could be rendered, so the test is skipped instead of failing on
  // machines without the interpreter.
  if (page.isNull()) GTEST_SKIP() << "Ghostscript (gs) is not available";
  const auto seen = [&](float u, float v) { return page.pixel(pagePixel(page, u, v)); };
  EXPECT_TRUE(near(seen(3, 1.5f), entryColor(kColorBelowRange), 8));
  EXPECT_TRUE(near(seen(5, 1.5f), entryColor(kColorAboveRange), 8));
  EXPECT_TRUE(near(seen(3, 2.5f), entryColor(kColorAboveRange), 8));
  EXPECT_TRUE(near(seen(5, 2.5f), entryColor(4), 8)) << "erased over the shading";
  EXPECT_TRUE(near(seen(1.5f, 1.5f), qRgb(255, 255, 255), 8));
  EXPECT_TRUE(near(seen(3, 3.5f), qRgb(255, 255, 255), 8));
}

TEST_F(PostScriptRendering, LibraryDataMarksRenderAsFilledDots) {
  OASet set = markedPoints({{8, 4, 1}});
  auto ps = open();
  ASSERT_NE(ps, nullptr);
  OAMarkDataPos(nullptr, ps.get(), &set, 5.0f, 1, 1);
  // The marks are already written as text by now, so the set can go before the page is rendered.
  OAFreeSet(&set);
  const QImage page = finish(std::move(ps));
  if (page.isNull()) GTEST_SKIP() << "Ghostscript (gs) is not available";
  const auto seen = [&](float u, float v) { return page.pixel(pagePixel(page, u, v)); };
  EXPECT_TRUE(near(seen(8, 4), entryColor(1), 8));
  // A point 0.6 units above the centre must be white, which bounds the size of the dot as well as
  // its place.
  EXPECT_TRUE(near(seen(8, 4.6f), qRgb(255, 255, 255), 8));
}
