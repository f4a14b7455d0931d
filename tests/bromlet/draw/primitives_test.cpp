// Symbols, curves, polygons, arrows, boxes and the rubber-band box on the
// raster surface, and what the same operations write to PostScript.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/constants.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_state.h"
#include "bromlet/geometry.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::DrawingTest;
using qel::test::ScriptedHost;

namespace {

std::string postscriptOf(const std::function<void(PostScriptFile*)>& write) {
  qel::test::TempDir dir;
  const std::string path = dir.file("out.ps");
  {
    // The writer must be gone before the file is read, because its destructor finishes the file.
    PostScriptFile ps(path);
    write(&ps);
  }
  return qel::test::readFile(path);
}

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  // The search goes on one character after the last match, so overlapping matches would count too.
  // An empty text gives 0.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

class Primitives : public DrawingTest {
 protected:
  void SetUp() override {
    // The base class has to set up the back buffer first. Tests that call InitmemDC again for a
    // blank surface also choose colour 12 again.
    DrawingTest::SetUp();
    SetColor(12);  // red
  }
  // Pixel of user point (200, 200) in InitmemDC's system.
  QPoint centre() const { return QPoint(VX.pixel(200), VY.pixel(200)); }
  const float x1[1] = {200};
  const float y1[1] = {200};
};

TEST_F(Primitives, SymbolFiguresAroundTheirPoint) {
  using Draw = void (*)(RasterSurface*, const float*, const float*, int, float);
  struct Case {
    const char* name;
    Draw draw;
    float size;
    // Offsets are inclusive pixels, with y growing downwards. A square of size 1 is 0.82 units
    // across: half of that is 8.2 pixels, cut to 8, so its ink runs from -8 to 8. Dots end at 9
    // and not 10, being 20 pixels wide in all. At size 0.001 squares and triangles keep a half
    // width of one pixel, while dots and crosses shrink to the point's own pixel.
    int left, top, right, bottom;  // ink relative to the point's pixel
  };
  // 20 pixels per page unit.
  const Case cases[] = {
      {"squares", DrawSquares, 1.0f, -8, -8, 8, 8},       {"pluses", DrawPluses, 1.0f, -10, -10, 10, 10},
      {"crosses", DrawCrosses, 1.0f, -9, -9, 9, 9},       {"stars", DrawStars, 1.0f, -10, -10, 10, 10},
      {"diamonds", DrawDiamonds, 1.0f, -10, -12, 10, 12}, {"triangles", DrawTriangles, 1.0f, -10, -12, 10, 8},
      {"inverted", DrawInvTriangles, 1.0f, -10, -8, 10, 12}, {"dots", DrawDots, 1.0f, -10, -10, 9, 9},
      {"tiny squares", DrawSquares, 0.001f, -1, -1, 1, 1},  {"tiny triangles", DrawTriangles, 0.001f, -1, -1, 1, 1},
      {"tiny dot", DrawDots, 0.001f, 0, 0, 0, 0},           {"flat diamond", DrawDiamonds, 0.001f, -1, 0, 1, 0},
      {"tiny cross", DrawCrosses, 0.001f, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A blank surface for each symbol, since inkBox() measures whatever has been drawn on it.
    InitmemDC();
    SetColor(12);
    c.draw(hdcMem, x1, y1, 1, c.size);
    const QPoint p = centre();
    // A QRect made from two points includes both corners, which matches the inclusive offsets of
    // the table.
    EXPECT_EQ(inkBox(), QRect(QPoint(p.x() + c.left, p.y() + c.top), QPoint(p.x() + c.right, p.y() + c.bottom)))
        << c.name;
    // If all ink has exactly the pure colour, the symbols were drawn without smoothed edges.
    EXPECT_EQ(countColor(qRgb(255, 0, 0)), inkCount()) << c.name << " in the current colour";
  }
}

TEST_F(Primitives, ClosedSymbolsAreFilledOnlyWithTheFillFlag) {
  // No call sets the fill flag first: the fixture is expected to start with filling on.
  DrawSquares(hdcMem, x1, y1, 1, 1.0f);
  EXPECT_EQ(image().pixel(centre()), qRgb(255, 0, 0));
  InitmemDC();
  SetColor(12);
  SetDoFill(hdcMem, 0);
  DrawSquares(hdcMem, x1, y1, 1, 1.0f);
  EXPECT_EQ(image().pixel(centre()), qRgb(255, 255, 255));
  // The outline alone still spans -8 to 8, which is 17 pixels.
  EXPECT_EQ(inkBox().width(), 17);
}

TEST_F(Primitives, MissingPointsAndEmptySizesDrawNothing) {
  // Each of the three points fails for a reason of its own: a missing x, a missing y, and an x
  // that is no number.
  const float x[3] = {xmiss, 100, NAN}, y[3] = {100, xmiss, 50};
  DrawSymbols(hdcMem, nullptr, x, y, 3, 2, 1.0f);
  DrawSymbols(hdcMem, nullptr, x1, y1, 1, 2, 0.0f);
  DrawSymbols(hdcMem, nullptr, x1, y1, 1, 2, -1.0f);
  // The calls above cover missing points, size zero and a negative size; 9 is a kind beyond those
  // drawn. They share one surface, so a single ink count checks all four.
  DrawSymbols(hdcMem, nullptr, x1, y1, 1, 9, 1.0f);
  EXPECT_EQ(inkCount(), 0);
  mCGS.sizeScale = 2;
  DrawSymbols(hdcMem, nullptr, x1, y1, 1, 2, 1.0f);
  // Half the width is 8.2 x 2 = 16.4 pixels, cut to 16, so the square spans 33.
  EXPECT_EQ(inkBox().width(), 33) << "sizes scale with sizeScale";
}

TEST_F(Primitives, SymbolsInPostScript) {
  const float x[3] = {1.5f, xmiss, 3}, y[3] = {2, 7, 4};
  struct Case {
    int symbol;
    float size;
    std::string text;
  };
  // Symbols are written as x, y, size and name, with the size ten times the argument: 0.2 becomes
  // 2. The point with the missing x is left out. Kinds 0 and 12 do have PostScript symbols, and
  // size zero writes nothing, not even the line width.
  const Case cases[] = {{3, 0.2f, "very_thin_line\n1.5 2 2 diam\n3 4 2 diam\n"},
                        {12, 0.2f, "very_thin_line\n1.5 2 2 plusr\n3 4 2 plusr\n"},
                        {0, 0.2f, "very_thin_line\n1.5 2 2 dotr\n3 4 2 dotr\n"},
                        {2, 0.0f, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(postscriptOf([&](PostScriptFile* ps) { DrawSymbols(nullptr, ps, x, y, 3, c.symbol, c.size); }), c.text)
        << c.symbol;
  }
  // The same kind 12 that gives plusr in PostScript leaves the raster surface blank.
  DrawSymbols(hdcMem, nullptr, x1, y1, 1, 12, 1.0f);
  EXPECT_EQ(inkCount(), 0) << "symbols beyond 8 are not drawn";
}

TEST_F(Primitives, CurvesInPostScript) {
  // The -9 is a plain coordinate in the first case and the missing value in the second, where the
  // point is dropped and the line joins its neighbours with L instead of starting anew.
  const float x[4] = {1, 2, -9, 4}, y[4] = {5, 6, 7, 8};
  struct Case {
    int n, symbol, width;
    float missing, symbolSize;
    std::string text;
  };
  // Width 0 gives very_thin_line, 3 thick_line and 7 medium_line. A single point writes nothing.
  // In the fourth case the first point is missing, so the second one becomes the move. Width -1
  // with a symbol writes symbols and no line, and here the symbol size 5 is written unchanged,
  // unlike in DrawSymbols.
  const Case cases[] = {
      {4, 0, 0, xmiss, 0, "very_thin_line\nnp\n1 5 M\n2 6 L\n-9 7 L\n4 8 L\nstroke\n"},
      {4, 0, 3, -9, 0, "thick_line\nnp\n1 5 M\n2 6 L\n4 8 L\nstroke\n"},
      {1, 0, 0, xmiss, 0, ""},
      {2, 0, 7, 1, 0, "medium_line\nnp\n2 6 M\nstroke\n"},
      {2, 2, -1, xmiss, 5, "very_thin_line\n1 5 5 square\n2 6 5 square\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(postscriptOf([&](PostScriptFile* ps) {
                DrawCurve(nullptr, ps, x, y, c.n, c.missing, c.symbol, c.symbolSize, c.width);
              }),
              c.text)
        << c.n << " " << c.width;
  }
}

TEST_F(Primitives, CurveOnTheDeviceAndInPostScriptAtOnce) {
  // The middle point is missing, so the line has to run straight from 100 to 300; the pixel
  // checked at 200 would stay white if the curve broke there.
  const float x[3] = {100, xmiss, 300}, y[3] = {100, 100, 100};
  const std::string text =
      postscriptOf([&](PostScriptFile* ps) { DrawCurve(hdcMem, ps, x, y, 3, xmiss, 0, 0, 2); });
  EXPECT_EQ(text, "medium_line\nnp\n100 100 M\n300 100 L\nstroke\n");
  const int row = VY.pixel(100);
  const QRect ink = inkBox();
  // The pen is wider than one pixel, so the ink may reach a pixel past the end points.
  EXPECT_GE(ink.left(), VX.pixel(100) - 1);
  EXPECT_LE(ink.right(), VX.pixel(300) + 1);
  EXPECT_LE(ink.height(), 3);
  EXPECT_EQ(image().pixel(VX.pixel(200), row), qRgb(255, 0, 0));
}

TEST_F(Primitives, PolygonsInPostScript) {
  // The third point repeats the second. Sides are written as steps from the point before, (1,1) to
  // (2,3) being "1 2 R", and a step of zero length is left out. Mode 3 fills and strokes, mode 1
  // strokes only.
  float x[4] = {1, 2, 2, 4}, y[4] = {1, 3, 3, 1};
  EXPECT_EQ(postscriptOf([&](PostScriptFile* ps) { DrawPoly(nullptr, ps, x, y, 4, 0, 3); }),
            "\nnp\n1 1 M\n1 2 R\n2 -2 R\nFill\nstroke\n");
  EXPECT_EQ(postscriptOf([&](PostScriptFile* ps) { DrawPoly(nullptr, ps, x, y, 2, 0, 1); }), "\nnp\n1 1 M\n1 2 R\nstroke\n");
  EXPECT_EQ(postscriptOf([&](PostScriptFile* ps) { DrawPoly(nullptr, ps, x, y, 0, 0, 3); }), "");
}

TEST_F(Primitives, PolygonsKeepToThePointBuffer) {
  std::vector<float> x(2000), y(2000);
  for (int i = 0; i < 2000; ++i) {
    x[i] = static_cast<float>(i % 500);
    // The integer division puts the points in four rows of 500, at y 10, 60, 110 and 160. No two
    // neighbours coincide, so no step is dropped as a repeat.
    y[i] = static_cast<float>(i / 500 * 50 + 10);
  }
  const std::string text = postscriptOf([&](PostScriptFile* ps) { DrawPoly(hdcMem, ps, x.data(), y.data(), 2000, 0, 1); });
  // The first point is a move, so a full buffer gives one step fewer than it has points.
  EXPECT_EQ(countOf(text, " R\n"), kPointBufferPoints - 1);
  EXPECT_GT(inkCount(), 0);
  // Pixel rows grow downwards: a top row greater than that of y = 150 means that the row at 160
  // was not reached.
  EXPECT_GT(inkBox().top(), VY.pixel(150)) << "the points beyond the buffer are left out";
}

TEST_F(Primitives, PolygonFilledWithTheDevicesBrush) {
  float x[4] = {100, 200, 200, 100}, y[4] = {100, 100, 200, 200};
  // Mode 2 has to use the brush and pen selected on the device, blue and green here, and not the
  // current colour, which is red.
  hdcMem->selectBrush(Brush{rgbColor(0, 0, 255), false});
  hdcMem->selectPen(Pen{kPenSolid, 1, rgbColor(0, 255, 0)});
  DrawPoly(hdcMem, nullptr, x, y, 4, 0, 2);
  EXPECT_EQ(image().pixel(VX.pixel(150), VY.pixel(150)), qRgb(0, 0, 255));
  EXPECT_GT(countColor(qRgb(0, 255, 0)), 0);
}

TEST_F(Primitives, ClippedPolylineMovesAfterEveryGap) {
  // The accepted range is 0.5 to 5 in x and 0 to 3 in y. The points at x = 9 and x = 0.2 fall
  // outside, so the line stops at (2,1) and a new move starts at (3,2). DrawCurve, in contrast,
  // joins across a gap.
  const float x[6] = {1, 2, 9, 3, 4, 0.2f}, y[6] = {1, 1, 1, 2, 2, 2};
  EXPECT_EQ(postscriptOf([&](PostScriptFile* ps) { DrawClippedPolyline(nullptr, ps, x, y, 6, 0.5f, 5, 0, 3, 0); }),
            "np\n1 1 M\n2 1 L\n3 2 M\n4 2 L\nstroke\n");
  EXPECT_EQ(postscriptOf([&](PostScriptFile* ps) { DrawClippedPolyline(nullptr, ps, x, y, 6, 5, 5, 0, 3, 0); }),
            "np\nstroke\n")
      << "an empty range accepts nothing";
}

// Thin lines whose ends lie far off the bitmap (a projection's far side
// gives pixels at the ends of the int range) ink only the part on the
// bitmap, and a dashed one keeps the dash phase it has when walked whole.
TEST(RasterSurfaceLines, FarOffEndsInkTheVisiblePartOnly) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  RasterSurface surface(40, 30);
  surface.selectPen(Pen{kPenSolid, 1, 0x0000FFu});
  // The distance between these ends does not fit an int, so it must be worked out in a wider type.
  surface.moveTo(kMin, 5);
  surface.lineTo(kMax, 5);
  // This line has a slope of one through the origin, so it meets the bitmap in the pixels (d, d),
  // 30 of them because the bitmap is 30 rows high.
  surface.moveTo(-1000000000, -1000000000);
  surface.lineTo(1000000000, 1000000000);
  const QImage& im = surface.bitmap()->image();
  for (int x = 0; x < 40; ++x) EXPECT_EQ(im.pixel(x, 5), qRgb(255, 0, 0)) << "row pixel " << x;
  for (int d = 0; d < 30; ++d) EXPECT_EQ(im.pixel(d, d), qRgb(255, 0, 0)) << "diagonal pixel " << d;

  RasterSurface whole(1200, 10), cut(100, 10);
  for (RasterSurface* s : {&whole, &cut}) s->selectPen(Pen{kPenDashDot, 1, 0x0000FFu});
  whole.moveTo(0, 5);
  whole.lineTo(1100, 5);
  // Pixel x of the cut line lies 1000 + x pixels from its start, just like pixel 1000 + x of the
  // whole one. Starting the dashes at the bitmap's edge would leave out those 1000 pixels.
  cut.moveTo(-1000, 5);
  cut.lineTo(100, 5);
  for (int x = 0; x < 100; ++x)
    EXPECT_EQ(cut.bitmap()->image().pixel(x, 5), whole.bitmap()->image().pixel(1000 + x, 5)) << "pixel " << x;
}

TEST_F(Primitives, ArrowsCentredOnTheirPoint) {
  // The second and third arrows are 0.05 units long, one pixel, and must not be drawn: ink at x =
  // 100 would stretch the box measured below.
  const float x[3] = {200, 100, 100}, y[3] = {200, 100, 300}, length[3] = {1.0f, 0.05f, -0.05f},
              angle[3] = {0, 0, 0};
  DrawArrows(hdcMem, x, y, length, angle, 3);
  const QRect ink = inkBox();
  // One page unit: 20 pixels, half on each side of the point.
  EXPECT_NEAR(ink.left(), VX.pixel(190), 1);
  EXPECT_NEAR(ink.right(), VX.pixel(210), 1);
  EXPECT_NEAR(ink.center().y(), VY.pixel(200), 1);
  // The barbs reach 0.2 of the half length of 10 pixels to each side, which is 2 pixels, so 5 rows
  // with one to spare.
  EXPECT_LE(ink.height(), 2 * 2 + 2);
  InitmemDC();
  SetColor(12);
  const float up[1] = {90}, back[1] = {-1.0f};
  DrawArrows(hdcMem, x1, y1, back, up, 1);
  EXPECT_NEAR(inkBox().top(), VY.pixel(210), 1);
  EXPECT_NEAR(inkBox().bottom(), VY.pixel(190), 1);
  // A negative length turns the arrow round: its head is at the bottom.
  const QRect ink2 = inkBox();
  const QRect head(ink2.left(), ink2.bottom() - 4, ink2.width(), 5);
  // A bare shaft would be one pixel wide in these five lowest rows, so anything wider is the head.
  EXPECT_GT(inkBox(head).width(), 1);
}

TEST_F(Primitives, BoxOutline) {
  // With a pen of one pixel the outline lies exactly on the corners, which are given in pixels and
  // both belong to the box.
  mCGS.lineWidth = 1;
  DrawBox(hdcMem, 10, 20, 60, 80);
  EXPECT_EQ(inkBox(), QRect(QPoint(10, 20), QPoint(60, 80)));
  EXPECT_EQ(image().pixel(30, 50), qRgb(255, 255, 255));
}

TEST_F(Primitives, ZoomBoxIsDrawnOnceAndErasedFromTheBackBuffer) {
  ScriptedHost client(kWidth, kHeight);
  hWndClient = &client;
  // A blue back buffer makes erasing visible: a pixel that is restored turns blue, not white.
  hdcMem->fillRect(0, 0, kWidth, kHeight, Brush{rgbColor(0, 0, 255), false});
  client.repaint();
  QImage& win = client.surface()->bitmap()->image();
  auto red = [&] {
    int n = 0;
    for (int y = 0; y < win.height(); ++y)
      for (int x = 0; x < win.width(); ++x) n += win.pixel(x, y) == qRgb(255, 0, 0);
    return n;
  };
  DrawZoomBox(100, 100, 200, 150, 0, 0);
  const int outline = red();
  const int w = VX.pixel(200) - VX.pixel(100) + 1, h = VY.pixel(100) - VY.pixel(150) + 1;
  // The four corner pixels belong to two sides each, hence the 4 taken off.
  EXPECT_EQ(outline, 2 * w + 2 * h - 4);
  DrawZoomBox(100, 100, 200, 150, 0, 0);
  // Drawing the same box again must leave the same pixels; drawing by inversion would have wiped
  // it out.
  EXPECT_EQ(red(), outline);
  DrawZoomBox(100, 100, 200, 150, 1, 1);
  EXPECT_GT(red(), outline + 8 * 10);
  // A missing first coordinate takes the box away without drawing another.
  DrawZoomBox(xmiss, 0, 0, 0, 1, 0);
  EXPECT_EQ(red(), 0);
  EXPECT_EQ(win.pixel(VX.pixel(100), VY.pixel(100)), qRgb(0, 0, 255));
  // Scrolled: the box moves with the view and is erased from the scrolled position.
  iHscrollPos = 30;
  iVscrollPos = 10;
  // The window has to show the scrolled view before the box is drawn, since a window pixel is now
  // the buffer's pixel less the scroll position.
  client.repaint();
  DrawZoomBox(100, 100, 200, 150, 2, 1);
  EXPECT_EQ(win.pixel(VX.pixel(100) - 30, VY.pixel(100) - 10), qRgb(255, 0, 0));
  DrawZoomBox(xmiss, 0, 0, 0, 2, 0);
  EXPECT_EQ(red(), 0);
}
