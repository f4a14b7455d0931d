// PostScript written by the drawing operations with the installed prolog,
// rendered by Ghostscript: geometry and colours on the page.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <algorithm>
#include <string>
#include <utility>

#include "bromlet/colormap.h"
#include "bromlet/colour_bar.h"
#include "bromlet/colour_table.h"
#include "bromlet/constants.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::DrawingTest;

using qel::test::PostScriptRendering;
using qel::test::near;

TEST_F(PostScriptRendering, CurveSymbolsAndPolygonLandWhereTheUserSystemPutsThem) {
  auto ps = open();
  ASSERT_NE(ps, nullptr);
  const float cx[3] = {1, 5, 9}, cy[3] = {1, 1, 4};
  SetColor(12);
  PSSetColor(ps.get(), 12);
  DrawCurve(nullptr, ps.get(), cx, cy, 3, xmiss, 0, 0, 3);
  PSSetColor(ps.get(), 1);
  // The prolog reads this flag when it draws symbols; the checks at the centres of the squares
  // need it to be set beforehand.
  ps->write("/fill? true def\n");
  const float sx[2] = {2, 8}, sy[2] = {4, 4};
  DrawSymbols(nullptr, ps.get(), sx, sy, 2, 2, 0.5f);
  PSSetColor(ps.get(), 2);
  float px[4] = {6, 7, 7, 6}, py[4] = {2, 2, 3, 3};
  DrawPoly(nullptr, ps.get(), px, py, 4, 0, 2);
  // The file is handed over to finish, so ps must not be used after this. A null page means that
  // there is no Ghostscript to render with, and the test is skipped instead of failing.
  const QImage page = finish(std::move(ps));
  if (page.isNull()) GTEST_SKIP() << "Ghostscript (gs) is not available";
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 3, 1)), qRgb(255, 0, 0))) << "on the curve";
  // The second segment climbs 3 units over 4, so at x = 8 it is at 1 + 3 * 0.75 = 3.25.
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 8, 3.25)), qRgb(255, 0, 0))) << "on the curve";
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 3, 2)), qRgb(255, 255, 255))) << "off the curve";
  // A square of 0.5 page units (0.41 x 0.5 cm half side) at each symbol point.
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 2, 4)), qRgb(0, 0, 255)));
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 8, 4)), qRgb(0, 0, 255)));
  const QPoint square = pagePixel(page, 2, 4);
  // Half of 0.41 cm is 0.205 cm, about 5.8 points, cut to 5. The checks at 4 and 7 pixels from the
  // centre leave the edge itself out, where smoothing may mix the colours.
  const int half = static_cast<int>(0.41 * 0.5 * kPointsPerCm);
  EXPECT_TRUE(near(page.pixel(square + QPoint(half - 1, 0)), qRgb(0, 0, 255)));
  EXPECT_TRUE(near(page.pixel(square + QPoint(half + 2, 0)), qRgb(255, 255, 255)));
  // The filled polygon.
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 6.5, 2.5)), qRgb(0, 179, 0)));
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 5.5, 2.5)), qRgb(255, 255, 255)));
}

TEST_F(PostScriptRendering, ColourBarBandsShowTheColourMap) {
  auto ps = open();
  ASSERT_NE(ps, nullptr);
  DrawColorBar(nullptr, ps.get(), "T", 12, 0, 10, 16, 0, 5, 0, 27, 0.1f, 0.1f);
  const QImage page = finish(std::move(ps));
  if (page.isNull()) GTEST_SKIP() << "Ghostscript (gs) is not available";
  const ColorBarGeometry g = colorBarGeometry(12, 0, 10, 16, 0, 5, 0, 27);
  const double xmid = 0.5 * (g.xll + g.xur);
  for (double value : {2.0, 13.5, 25.0}) {
    // The bar is 5 page units high for values 0 to 27, so 13.5 is at y = 2.5.
    const double y = value / 27.0 * 5.0;
    const int colour = CMapCalColor(static_cast<float>(value));
    const QRgb seen = page.pixel(pagePixel(page, xmid, y));
    // A neighbouring colour is accepted too, because the sampled pixel may lie on the border
    // between two bands.
    EXPECT_TRUE(near(seen, entryColor(colour), 12) || near(seen, entryColor(colour - 1), 12) ||
                near(seen, entryColor(colour + 1), 12))
        << "value " << value << " colour " << colour;
  }
  // Just beyond either end of the bar come the areas for values outside the range, painted in
  // their own colours and not in the first or last band's.
  EXPECT_TRUE(near(page.pixel(pagePixel(page, xmid, -0.05)), entryColor(kColorBelowRange), 12));
  EXPECT_TRUE(near(page.pixel(pagePixel(page, xmid, 5.05)), entryColor(kColorAboveRange), 12));
  EXPECT_TRUE(near(page.pixel(pagePixel(page, g.xur + 0.02, 1.0)), qRgb(255, 255, 255), 40));
}

TEST_F(PostScriptRendering, ScreenDumpShowsTheBackBufferAsColouredCells) {
  // Left half red, right half blue, a green bottom row.
  hdcMem->fillRect(0, 0, kWidth / 2, kHeight, Brush{rgbColor(255, 0, 0), false});
  hdcMem->fillRect(kWidth / 2, 0, kWidth, kHeight, Brush{rgbColor(0, 0, 255), false});
  // Painted last, so the green covers the lowest 40 rows of both halves.
  hdcMem->fillRect(0, kHeight - 40, kWidth, kHeight, Brush{rgbColor(0, 255, 0), false});
  qel::test::ScriptedHost status(200, 20);
  hWndStatusBar = &status;
  status.status[0] = "before";
  PSDumpScreen(hdcMem, path_.c_str(), qel::test::prologPath().c_str());
  // The dump borrows the status bar for its progress message and must put the earlier text back.
  // The history has at least two entries: the message and the restored text.
  EXPECT_EQ(status.status[0], "before");
  ASSERT_GE(status.statusHistory.size(), 2u);
  EXPECT_EQ(status.statusHistory[0], "0:Dumping screen to PostScript file ...");
  const std::string text = qel::test::readFile(path_);
  // Searching backwards from position 0 can only match at the very start, so this tests the
  // prefix: the header has to come first in the file.
  EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n%%Pages: 1\n", 0), 0u);
  EXPECT_NE(text.find("%%BoundingBox: 50 50 500 700\n"), std::string::npos);
  EXPECT_NE(text.find(" C\nN\n"), std::string::npos);
  const std::string end = "N\n\nshowpage\nEndPlot\n\n%%Trailer\n";
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  const QImage page = render(path_);
  if (page.isNull()) GTEST_SKIP() << "Ghostscript (gs) is not available";
  // Landscape: the buffer's x runs up the portrait page, its y from right to left.
  const double W = kWidth + 1, H = kHeight + 1;
  // The smaller ratio fits the whole buffer into 28 by 19 cm without distorting it.
  const double scale = std::min(28.0 / W, 19.0 / H);
  auto at = [&](double x, double y) {
    // Both directions start after a margin of 1 cm. Buffer rows count downwards, so H - y turns
    // them into a height. The page is then seen on its side: lx is measured up from the bottom
    // edge and ly leftwards from the right edge.
    const double lx = 1 + x * scale, ly = 1 + (H - y) * scale;  // landscape cm
    return QPoint(static_cast<int>(page.width() - ly * kPointsPerCm), page.height() - static_cast<int>(lx * kPointsPerCm));
  };
  EXPECT_TRUE(near(page.pixel(at(100, 100)), qRgb(255, 0, 0)));
  EXPECT_TRUE(near(page.pixel(at(450, 100)), qRgb(0, 0, 255)));
  EXPECT_TRUE(near(page.pixel(at(300, kHeight - 10)), qRgb(0, 255, 0)));
}

TEST_F(PostScriptRendering, TextEscapesAndTitlesRender) {
  auto ps = open();
  ASSERT_NE(ps, nullptr);
  ps->font(30);
  ps->colour("0 setgray");
  char title[64] = "(H~_2O) 5\xB0";
  // The title is rewritten in place, within the size given, before it is put between the
  // parentheses of a PostScript string. Its own parentheses and the degree byte must survive that.
  MkePSString(title, sizeof title);
  ps->write(std::string("/lorg 6 def (") + title + ") 1 1 showstring\n");
  // This text stands well away from the strip examined below, so it cannot add to the ink counted
  // there.
  ps->write("/lorg 5 def /fill? true def /stroke? true def (~$abc~# box ~\"a) 45 5 4 rotatedText\n");
  const QImage page = finish(std::move(ps));
  if (page.isNull()) GTEST_SKIP() << "Ghostscript (gs) is not available";
  // Ink right of and above the anchor of the bottom-left text.
  const QPoint anchor = pagePixel(page, 1, 1);
  int ink = 0;
  // Origin 6 puts the bottom left of the text at the anchor. Page rows count downwards, so the 30
  // rows before the anchor's row are those above it.
  for (int y = anchor.y() - 30; y < anchor.y(); ++y)
    for (int x = anchor.x(); x < anchor.x() + 150; ++x) ink += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(ink, 50);
  // The search starts two rows lower to allow for smoothed edges on the bottom line. ASSERT stops
  // at the first dark pixel instead of reporting each one.
  for (int y = anchor.y() + 2; y < anchor.y() + 30; ++y)
    for (int x = anchor.x(); x < anchor.x() + 150; ++x) ASSERT_GT(qGray(page.pixel(x, y)), 128) << x << "," << y;
}

TEST_F(PostScriptRendering, ShadedAndErasedCellsClipAndFrame) {
  auto ps = open();
  ASSERT_NE(ps, nullptr);
  // Two shaded cells of the column 1..2 and one erased cell of 3..4.
  ps->write("/yg [\n0\n1\n2\n] def\n/xll 1 def /xur 2 def 0\n12 G\n1 G\npop\n");
  PSSetColor(ps.get(), 2);
  // E takes a cell index and uses the current colour, here 2. Index 1 is the cell from 1 to 2, so
  // the one below it has to stay white.
  ps->write("/xll 3 def /xur 4 def\n1 E\n");
  // Clipped to the viewport: a square reaching beyond its right edge.
  ps->write("gsave dousrclip 0 C np 9 3 M 12 3 L 12 4 L 9 4 L Fill grestore\n");
  ps->write("/frame? true def\n");
  // The user system is written again because frame? is read when it is set up; the flag alone
  // draws nothing.
  PSUsrSys(ps.get(), "", kWindow[0], kWindow[1], kWindow[2], kWindow[3], kWindow[4], kWindow[5], kWindow[6],
           kWindow[7]);
  const QImage page = finish(std::move(ps));
  if (page.isNull()) GTEST_SKIP() << "Ghostscript (gs) is not available";
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 1.5, 0.5)), entryColor(12)));
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 1.5, 1.5)), entryColor(1)));
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 1.5, 2.5)), qRgb(255, 255, 255)));
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 3.5, 1.5)), entryColor(2)));
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 3.5, 0.5)), qRgb(255, 255, 255)));
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 9.5, 3.5)), qRgb(0, 0, 0)));
  EXPECT_TRUE(near(page.pixel(pagePixel(page, 11, 3.5)), qRgb(255, 255, 255))) << "clipped";
  const QPoint corner = pagePixel(page, 10, 0);
  bool framed = false;
  // The frame is a thin line whose pixel column depends on rounding, so two columns on either side
  // are searched, 30 rows up to stay clear of the corner.
  for (int d = -2; d <= 2; ++d) framed = framed || qGray(page.pixel(corner.x() + d, corner.y() - 30)) < 128;
  EXPECT_TRUE(framed) << "frame? draws the viewport's frame";
}
