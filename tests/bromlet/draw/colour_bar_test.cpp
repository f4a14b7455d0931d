// The colour bar: geometry and labels, the bar on the raster surface, its
// PostScript block, and the owner-drawn colour swatches.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/colour_bar.h"
#include "bromlet/colour_table.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"
#include "tests/bromlet/draw/drawing_fixture.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::DrawingTest;

namespace {

// Collects the texts in order of label index. The index range may reach past the bar, and
// colorBarLabel returns false for a value that isn't on it; a range whose first index exceeds its
// last gives an empty list.
std::vector<std::string> labelsOf(const ColorBarGeometry& g, float zmin, float zmax) {
  std::vector<std::string> labels;
  std::string text;
  float y = 0;
  for (int i = g.firstLabel; i <= g.lastLabel; ++i) {
    if (colorBarLabel(g, i, 0, 5, zmin, zmax, &text, &y)) labels.push_back(text);
  }
  return labels;
}

}  // namespace

class ColourBar : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    UsrSys(hdcMem, 0, 10, 20, 2, 0, 5, 10, 4);
  }
};

TEST_F(ColourBar, LabelsEveryRoundValueOnTheBar) {
  const ColorBarGeometry g = colorBarGeometry(12, 0, 10, 20, 0, 5, 0, 27);
  // With a spacing of 5 the indices -1 and 6 stand for -5 and 30, one step beyond either end of 0
  // to 27. Both are dropped later, which leaves 0 to 25.
  EXPECT_EQ(g.firstLabel, -1);
  EXPECT_EQ(g.lastLabel, 6);
  EXPECT_EQ(labelsOf(g, 0, 27), (std::vector<std::string>{"0", "5", "10", "15", "20", "25"}));
  EXPECT_FLOAT_EQ(colorBarGeometry(12, 0, 10, 20, 0, 5, 0, 3).spacing, 0.5f) << "3 / 0.5 = 6 labels stay";
  // At a spacing of 0.5 a range of 1.5 would get 1.5 / 0.5 = 3 labels, so the spacing becomes
  // 0.25.
  EXPECT_FLOAT_EQ(colorBarGeometry(12, 0, 10, 20, 0, 5, 0, 1.5f).spacing, 0.25f) << "fewer than 4 are halved";
  const ColorBarGeometry reversed = colorBarGeometry(12, 0, 10, 20, 0, 5, 27, 0);
  EXPECT_EQ(labelsOf(reversed, 27, 0), (std::vector<std::string>{"25", "20", "15", "10", "5", "0"}));
  // No spacing divides an infinite range, so the index range comes back empty and a loop over it
  // does nothing.
  const ColorBarGeometry none = colorBarGeometry(12, 0, 10, 20, 0, 5, 0, INFINITY);
  EXPECT_GT(none.firstLabel, none.lastLabel);
}

TEST_F(ColourBar, GeometryRightOfTheWindow) {
  const ColorBarGeometry g = colorBarGeometry(5, 0, 10, 20, 0, 5, 0, 27);
  EXPECT_FLOAT_EQ(g.labelSize, 7.0f);
  EXPECT_FLOAT_EQ(g.titleSize, 1.15f * 7.0f);
  // The window is 10 wide, so the bar is 0.03 * 10 = 0.3 wide. It begins one bar width right of
  // the window, at 10.3, and ends at 10.6; the pixel columns follow the same pattern with bp.
  EXPECT_FLOAT_EQ(g.bw, 0.3f) << "0.03 of the window's width";
  EXPECT_FLOAT_EQ(g.xll, 10.3f);
  EXPECT_FLOAT_EQ(g.xur, 10.6f);
  EXPECT_EQ(g.barLeft, VX.pix1 + g.bp);
  EXPECT_EQ(g.barRight, g.barLeft + g.bp);
  // The width is the larger of two: here 0.35 * 10 / 5 = 0.7 beats 0.3, while the window of 20
  // page units above gave 0.35 * 10 / 20 = 0.175 and kept 0.3.
  EXPECT_FLOAT_EQ(colorBarGeometry(12, 0, 10, 5, 0, 5, 0, 27).bw, 0.7f) << "0.35 page units of a short window";
  // A page length of 0 can't be divided by, so the share of the window's width is used.
  EXPECT_FLOAT_EQ(colorBarGeometry(12, 0, 10, 0, 0, 5, 0, 27).bw, 0.3f);
}

TEST_F(ColourBar, BandsAndTrianglesInTheColoursOfTheMap) {
  SetLorgVal(hdcMem, 3);
  SetDoFill(hdcMem, 1);
  DrawColorBar(hdcMem, nullptr, "T", 12, 0, 10, 20, 0, 5, 0, 27, 0.1f, 0.1f);
  const ColorBarGeometry g = colorBarGeometry(12, 0, 10, 20, 0, 5, 0, 27);
  const int mid = (g.barLeft + g.barRight) / 2;
  // Bands count upwards from the bottom edge, and dp is negative because rows grow downwards. The
  // extra -1 picks the first row inside the band. CMapCalColor takes just a value, so the expected
  // colours rest on the colour map that DrawColorBar has set, and this loop has to come after the
  // call.
  for (int band : {0, 50, 120, 198}) {
    const int row = VY.pix0 + truncToPixel(band * static_cast<double>(g.dp)) - 1;
    EXPECT_EQ(image().pixel(mid, row), entryColor(CMapCalColor(band * g.dz))) << "band " << band;
  }
  // The triangles extend beyond the viewport's lower and upper edges and show the colours for
  // values outside the range.
  EXPECT_EQ(image().pixel(mid, VY.pix0 + 1), entryColor(kColorBelowRange));
  EXPECT_EQ(image().pixel(mid, VY.pix1 - 2), entryColor(kColorAboveRange));
  // Labels right of the bar in colour 0 (black), the title above it.
  const QRect labels = inkBox(QRect(QPoint(g.barRight + 2, VY.pix1), QPoint(kWidth - 1, VY.pix0)));
  ASSERT_FALSE(labels.isEmpty());
  // The labels run from 0 to 25 on a bar of 27, about 93 percent of its height, so three quarters
  // leaves room for the text size.
  EXPECT_GT(labels.height(), (VY.pix0 - VY.pix1) * 3 / 4);
  // Counts dark pixels instead of exact black ones, since smoothed text has grey edges.
  auto dark = [&](const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += qGray(image().pixel(x, y)) < 100;
    return n;
  };
  EXPECT_GT(dark(labels), 20);
  EXPECT_GT(dark(QRect(QPoint(g.barLeft - 10, 0), QPoint(g.barRight, VY.pix1 - 1))), 3) << "the title";
  EXPECT_EQ(mCGS.lorg, 3);
  EXPECT_EQ(mCGS.doFill, 1);
  EXPECT_FLOAT_EQ(Vcmap.zMax, 27.0f);
}

TEST_F(ColourBar, PostScriptBlock) {
  qel::test::TempDir dir;
  const std::string path = dir.file("bar.ps");
  {
    // The inner block ends the life of the PostScriptFile, so that its output is complete before
    // the file is read back.
    PostScriptFile ps(path);
    // The literal is split after the degree byte because C is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    DrawColorBar(nullptr, &ps, "Temp (\xB0"
                               "C)",
                 12, 0, 10, 20, 0, 5, 0, 27, 0.1f, 0.1f);
  }
  const std::string text = qel::test::readFile(path);
  ASSERT_EQ(text.rfind("\n%%PS-OBJECT: ColorBar begin\ngsave /fill? false def /stroke? false def /lorg 8 def\n", 0),
            0u);
  EXPECT_NE(text.find("/xll 10.3 def /xur 10.6 def\n/dely 0.0251256 def 0\n"), std::string::npos);
  // The band entries start after the 6 characters of the search text and end at the newline before
  // the upper triangle.
  const size_t bands = text.find("def 0\n") + 6;
  const size_t bandsEnd = text.find("\n/yp xdef", bands);
  int lines = 0, entries = 0;
  size_t lineStart = bands;
  for (size_t at = bands; at <= bandsEnd; ++at) {
    if (at == bandsEnd || text[at] == '\n') {
      const std::string line = text.substr(lineStart, at - lineStart);
      int n = 0;
      for (size_t t = line.find(" T "); t != std::string::npos; t = line.find(" T ", t + 1)) ++n;
      // Each band writes one T, twelve to a line: 16 * 12 + 7 = 199 bands on 17 lines.
      EXPECT_EQ(n, lines < 16 ? 12 : 7) << "line " << lines;
      entries += n;
      ++lines;
      lineStart = at + 1;
    }
  }
  EXPECT_EQ(lines, 17);
  EXPECT_EQ(entries, kColorBarBands);
  // The tip of the upper triangle lies 3 * 0.0251256, about 0.075, above the bar; the lower one
  // mirrors it with sub in place of add.
  EXPECT_NE(text.find("\n/yp xdef 144 C newpath xll yp M xur yp L xll xur mean yp 3 dely mul add L fill\n"),
            std::string::npos);
  EXPECT_NE(text.find("/yp 0 def 32 C newpath xll yp M xur yp L xll xur mean yp 3 dely mul sub L fill\n"),
            std::string::npos);
  EXPECT_NE(text.find("(25) xur "), std::string::npos);
  EXPECT_EQ(text.find("(30) xur "), std::string::npos);
  // Parentheses delimit PostScript strings, so those of the title are escaped, and the degree byte
  // is written as an octal code.
  EXPECT_NE(text.find("(Temp \\(\\312C\\)) 10.24 5.02513 showstring\n"), std::string::npos);
  const std::string end = "grestore /lorg 0 def\n%%PS-OBJECT: ColorBar end\n\n";
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST_F(ColourBar, SwatchesOfOwnerDrawnLists) {
  struct Case {
    int index;
    uint8_t r, g, b;
    QRgb number;  // colour of the number on it
  };
  const Case cases[] = {{40, 128, 128, 64, qRgb(0, 0, 0)}, {41, 100, 100, 100, qRgb(255, 255, 255)}};
  for (const Case& c : cases) {
    Vcolor[c.index][0] = c.r, Vcolor[c.index][1] = c.g, Vcolor[c.index][2] = c.b;
    // The palette has to be rebuilt after Vcolor changes, because the swatch is drawn through it.
    CreateMYPalette(nullptr);
    // The list's own device, with its default text alignment (top left).
    bromlet::RasterSurface list(120, 50);
    SetMYFont(&list, kTextFont, 30, 0);
    DrawItemRecord item;
    item.hdc = &list;
    item.itemAction = kDrawEntireItem;
    // The frame is inset by 2 pixels and right and bottom are exclusive, so it spans columns 12 to
    // 107 and rows 12 to 37.
    item.rcItem[0] = 10, item.rcItem[1] = 10, item.rcItem[2] = 110, item.rcItem[3] = 40;
    item.itemData = c.index;
    ODADrawColorRect(&item, 1);
    const QImage& im = list.bitmap()->image();
    EXPECT_EQ(im.pixel(100, 30), qRgb(c.r, c.g, c.b));
    EXPECT_EQ(im.pixel(12, 20), qRgb(0, 0, 0)) << "black frame";
    EXPECT_EQ(im.pixel(107, 37), qRgb(0, 0, 0)) << "black frame";
    EXPECT_EQ(im.pixel(11, 20), qRgb(255, 255, 255)) << "2 pixels inside the item";
    int number = 0;
    for (int y = 12; y < 38; ++y)
      for (int x = 15; x < 60; ++x) number += im.pixel(x, y) == c.number;
    EXPECT_GT(number, 0) << "number on swatch " << c.index;
  }
  for (int index : {-1, -2, -3}) {
    bromlet::RasterSurface list(120, 50);
    // A blue ground shows what an entry leaves unpainted: -1 and -2 cover it with white, -3 lets
    // it show through.
    list.fillRect(0, 0, 120, 50, Brush{rgbColor(0, 0, 255), false});
    DrawItemRecord item;
    item.hdc = &list;
    item.itemAction = kDrawEntireItem;
    item.rcItem[2] = 100, item.rcItem[3] = 30;
    item.itemData = index;
    ODADrawColorRect(&item, 1);
    // This refers to the live image, so the last check below sees the second drawing too.
    const QImage& im = list.bitmap()->image();
    EXPECT_EQ(im.pixel(2, 15), qRgb(0, 0, 0)) << index;
    EXPECT_EQ(im.pixel(95, 25), index == -3 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)) << index;
    item.itemAction = 2;  // focus or selection only: nothing
    list.fillRect(0, 0, 120, 50, kWhiteBrush);
    ODADrawColorRect(&item, 1);
    EXPECT_EQ(im.pixel(2, 15), qRgb(255, 255, 255));
  }
}
