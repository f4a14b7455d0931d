/*
 * Checks the layout and drawing of text with escapes, and the size and place of plot symbols, on
 * the screen and in PostScript. ScanString measures a text into the global dli, while DrawString
 * also paints it; the tests then compare dli, or the ink found on the canvas, with figures worked
 * out separately. Label origin, colour, fill and font are global drawing state, so they are set
 * before the drawing call that depends on them. Symbol tests use the same canvas, where one user
 * unit is one cm.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <QChar>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include "bromlet/constants.h"
#include "bromlet/fonts.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/draw/symbols.h"
#include "qelmp/draw/text.h"
#include "tests/qelmp/draw/canvas_fixture.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

using bromlet::dli;

class TextTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    SetupUsrSys(0, 30, 30, 0, 0, 15, 15, 0);  // one user unit per cm, whole canvas
  }
  // The bounding box of the pixels that are not white.
  QRect inkBox() const {
    // Starts as a null rectangle, which a union ignores, so a blank canvas gives an empty box.
    // right() and bottom() of a QRect are the last inked pixels, not one past them.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
      }
    }
    return box;
  }
};

TEST_F(TextTest, EmptyTextLeavesTheLayoutAlone) {
  QPainter p(&image);
  // An arbitrary mark: if the empty text were laid out at all, the width would be overwritten.
  dli.width = 77;
  DrawString(&p, nullptr, "", 5, 5, 0, 12);
  p.end();
  EXPECT_EQ(dli.width, 77);
  EXPECT_EQ(countColour(qRgb(255, 255, 255)), kWidth * kHeight);
}

// Widths are the fonts' own, unrounded: a text is as wide as on paper.
TEST_F(TextTest, SubscriptCountsAsOneCharacter) {
  QPainter p(&image);
  SetMYFont(&p, 1, 20);
  const QFontMetricsF big(p.font(), &image);
  // Read before the font is changed to 13, as the line height is expected to follow the full-size
  // font even when the text has a subscript.
  const int height = p.fontMetrics().height();
  SetMYFont(&p, 1, 13);
  const QFontMetricsF small(p.font(), &image);
  ScanString(&p, "H~_2O", 5, 5, 20, 0);
  // The subscript of a text of size 20 is measured at size 13, and the "O" after it at full size
  // again. The width of a full-size "I" is added as margin.
  const double expected = big.horizontalAdvance("H") + small.horizontalAdvance("2") + big.horizontalAdvance("O") +
                          big.horizontalAdvance("I");
  EXPECT_NEAR(dli.width, expected, 1e-3);
  EXPECT_DOUBLE_EQ(dli.lineHeight, 1.2 * height);
}

// The symbol font's letters are Greek: "~$a" is an alpha, measured in the
// text font's Greek at the symbol font's size.
TEST_F(TextTest, SymbolFontEscapeMeasuresInTheLargerSymbolFont) {
  QPainter p(&image);
  SetMYFont(&p, 1, 20);
  const double text = p.font().pointSizeF();
  const double margin = QFontMetricsF(p.font(), &image).horizontalAdvance("I");
  SetMYFont(&p, 2, 20);
  QFont greek = p.font();
  // The symbol font's size is kept but the family is replaced by that of the text font, since the
  // alpha is looked up there as a Unicode letter.
  greek.setFamily(QString::fromLatin1(mFS.textFace));
  const double symbol = QFontMetricsF(greek, &image).horizontalAdvance(QString(QChar(0x03B1)));
  EXPECT_NEAR(p.font().pointSizeF(), 1.25 * text, 1e-6);
  ScanString(&p, "~$a", 5, 5, 20, 0);
  EXPECT_NEAR(dli.width, symbol + margin, 1e-3);
}

// "~$s" draws the Greek sigma of the symbol font, not the Latin letter: the
// pixels equal those of a sigma drawn in that font and differ from an "s".
TEST_F(TextTest, SymbolFontEscapeDrawsGreekLetters) {
  // Makes a fresh image in one of two ways: through DrawString when escaped is given, or as a
  // direct drawText in the given font for comparison.
  const auto render = [&](const QString& text, int font, const char* escaped) {
    QImage out(kWidth, kHeight, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    SetColor(0);
    if (escaped) {
      SetLorgVal(&p, 6);
      DrawString(&p, nullptr, escaped, 10, 5, 0, 30);
    } else {
      SetMYFont(&p, font, 30);
      QFont shown = p.font();
      shown.setFamily(QString::fromLatin1(mFS.textFace));
      p.setFont(shown);
      p.setPen(Qt::black);
      p.drawText(QPoint(VX.pixel(10), VY.pixel(5)), text);
    }
    return out;
  };
  // Gives the distance between the first and last dark column. A blank image gives a negative
  // number, which the assertion below rejects. Grey values of 128 and more are ignored, so faint
  // smoothing at the edges does not count, and a vertical shift between two images makes no
  // difference.
  const auto inkColumns = [](const QImage& img) {
    int first = img.width(), last = -1;
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y)
        if (qGray(img.pixel(x, y)) < 128) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    return last - first;
  };
  const QImage escaped = render({}, 0, "~$s");
  const QImage sigma = render(QString(QChar(0x03C3)), 2, nullptr);
  const QImage latin = render("s", 2, nullptr);
  ASSERT_GT(inkColumns(escaped), 0);
  EXPECT_EQ(inkColumns(escaped), inkColumns(sigma));
  // Guards the comparison above: if both letters were equally wide, a wrongly drawn "s" would pass
  // as a sigma.
  EXPECT_NE(inkColumns(sigma), inkColumns(latin)) << "the fonts draw sigma and s alike: the test cannot tell";
}

TEST_F(TextTest, LabelOriginPlacesTheBox) {
  const int px = VX.pixel(10), py = VY.pixel(5);
  QPainter p(&image);
  SetLorgVal(&p, 6);  // bottom left
  ScanString(&p, "Text", 10, 5, 12, 0);
  // With the origin at the bottom left, the first corner of the box is the anchor itself.
  EXPECT_EQ(dli.box[0].x, px);
  EXPECT_EQ(dli.box[0].y, py);
  SetLorgVal(&p, 9);  // centre
  ScanString(&p, "Text", 10, 5, 12, 0);
  // Corners 0 and 1 differ across the text and corners 0 and 2 in height, so their means give the
  // centre. The unrounded corners are used, because whole pixels could be off by more than the
  // tolerance.
  EXPECT_NEAR((dli.boxX[0] + dli.boxX[1]) / 2, px, 0.01);
  EXPECT_NEAR((dli.boxY[0] + dli.boxY[2]) / 2, py, 0.01);
  // The fifth point repeats the first and closes the outline.
  EXPECT_EQ(dli.box[4].x, dli.box[0].x);
  EXPECT_EQ(dli.box[4].y, dli.box[0].y);
}

TEST_F(TextTest, DrawnTextLiesInItsBoxAndTurnsUpwards) {
  QPainter p(&image);
  SetLorgVal(&p, 6);
  SetColor(0);
  DrawString(&p, nullptr, "WWWWWW", 10, 5, 0, 20);
  p.end();
  const QRect flat = inkBox();
  ASSERT_FALSE(flat.isEmpty());
  const int px = VX.pixel(10), py = VY.pixel(5);
  EXPECT_GE(flat.left(), px);
  // Pixel rows grow downwards, so a bottom not greater than py means that the text stands on or
  // above the anchor.
  EXPECT_LE(flat.bottom(), py);
  EXPECT_GT(flat.width(), flat.height());

  // The flat text has to be wiped out first, or it would widen the second ink box. Origin 6 and
  // colour 0 are not set again for the new painter, as they are kept outside it.
  image.fill(Qt::white);
  QPainter q(&image);
  DrawString(&q, nullptr, "WWWWWW", 10, 5, 90, 20);
  q.end();
  const QRect turned = inkBox();
  EXPECT_GT(turned.height(), turned.width());
  EXPECT_LE(turned.bottom(), py);  // reads upwards from the anchor
  EXPECT_LE(turned.right(), px);   // the box lies on its left
}

TEST_F(TextTest, FillPaintsAWhiteBoxAndFrameOutlinesIt) {
  // On a black ground the white pixels counted below must come from the text box.
  image.fill(Qt::black);
  QPainter p(&image);
  SetLorgVal(&p, 6);
  SetColor(4);
  SetDoFill(&p, 1);
  mCGS.frameText = 1;
  DrawString(&p, nullptr, "ab", 10, 5, 0, 20);
  p.end();
  EXPECT_GT(countColour(qRgb(255, 255, 255)), 100);
  // After DrawString the corners are relative to the anchor, so its pixel is added; after
  // ScanString alone, as tested above, they are canvas pixels. The extra 1 steps off the corner
  // along the bottom edge.
  EXPECT_EQ(image.pixel(dli.box[0].x + VX.pixel(10) + 1, dli.box[0].y + VY.pixel(5)), entry(4));
  EXPECT_EQ(mCGS.colorIndex[0], 4);  // the colour of entry is current again
}

TEST_F(TextTest, DrawStringExDrawsBoxAndFrameInTheirColours) {
  QPainter p(&image);
  SetLorgVal(&p, 3);
  // Origin 6 is passed for this call only, and the 3 set before must be in force again afterwards.
  // Text, box and frame get the colours 1, 10 and 4, all different so that they can be counted
  // apart.
  DrawStringEx(&p, nullptr, "xyz", 10, 5, 0, 20, 6, 1, 10, 4, 2);
  p.end();
  EXPECT_EQ(mCGS.lorg, 3);
  EXPECT_GT(countColour(entry(10)), 100);  // box
  EXPECT_GT(countColour(entry(4)), 20);    // frame
  EXPECT_GT(countColour(entry(1)), 10);    // text
  EXPECT_EQ(mCGS.colorIndex[0], 4);        // the last colour set stays
}

TEST_F(TextTest, ColoursOutsideThePaletteLeaveBoxAndFrameOut) {
  QPainter p(&image);
  // 300 lies above the palette and -1 below it, so neither box nor frame is drawn, yet the text
  // still is.
  DrawStringEx(&p, nullptr, "xyz", 10, 5, 0, 20, 6, 1, 300, -1, 2);
  p.end();
  EXPECT_EQ(countColour(entry(10)), 0);
  EXPECT_GT(countColour(entry(1)), 10);
}

TEST_F(TextTest, TildeBeforeAnOrdinaryCharacterIsDrawn) {
  QPainter p(&image);
  ScanString(&p, "a~b", 5, 5, 12, 0);
  const double three = dli.width;
  ScanString(&p, "a~", 5, 5, 12, 0);
  const double two = dli.width;
  // The text ends right after the escape mark. It must still measure wider than "a~", so the mark
  // is not silently dropped.
  ScanString(&p, "a~_", 5, 5, 12, 0);  // an escape without its character
  EXPECT_GT(three, two);
  EXPECT_GT(dli.width, two);
}

using SymbolTest = TextTest;

TEST_F(SymbolTest, TriangleGeometry) {
  const float x[] = {10}, y[] = {5};
  QPainter p(&image);
  SetColor(0);
  SetDoFill(&p, 1);
  DrawTriangles(&p, x, y, 1, 0.3f);
  p.end();
  const QRect box = inkBox();
  const int px = VX.pixel(10), py = VY.pixel(5);
  // Half width 6, apex 7 above, base 4 below; the rasteriser may leave the
  // last pixel of an edge out.
  EXPECT_EQ(box.left(), px - 6);
  EXPECT_NEAR(box.right(), px + 6, 1);
  EXPECT_EQ(box.top(), py - 7);
  EXPECT_NEAR(box.bottom(), py + 4, 1);
}

// Pixel figures at 40 pixels per cm, the point at (px, py).
TEST_F(SymbolTest, PixelFiguresOfTheSymbolKinds) {
  struct Case {
    int kind;
    float size;
    QRect box;  // relative to the point
    int pixels;  // -1: not counted
  };
  // At 40 pixels per cm a size of 0.5 is 20 pixels, and the dot's radius is 0.42 of that, 8.4.
  // Pixel counts allow for shared points: the square's outline has 9 pixels a side, 4 * 8 = 32;
  // the bars of the plus cross in one pixel, 11 + 11 - 1 = 21, and the diagonals of the cross
  // likewise, 9 + 9 - 1 = 17.
  const Case cases[] = {
      {kSymbolDot, 0.02f, QRect(0, 0, 1, 1), 1},          // radius round(0.336) = 0: one pixel
      {kSymbolDot, 0.06f, QRect(-1, -1, 3, 3), 5},        // radius 1: a small plus
      {kSymbolDot, 0.5f, QRect(-8, -8, 17, 17), -1},      // radius round(8.4): a circle 2r across
      {kSymbolSquare, 0.25f, QRect(-4, -4, 9, 9), 32},    // h = trunc(4.1)
      {kSymbolDiamond, 0.25f, QRect(-5, -6, 11, 13), -1},  // hx = 5, hy = -6
      {kSymbolInvTriangle, 0.25f, QRect(-5, -4, 11, 11), -1},  // up 4, down 6
      {kSymbolCross, 0.25f, QRect(-4, -4, 9, 9), 17},     // two diagonals of 2h - 1
      {kSymbolPlus, 0.25f, QRect(-5, -5, 11, 11), 21},    // two bars of 2h + 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " size " << c.size);
    image.fill(Qt::white);
    const float x[] = {10}, y[] = {5};
    QPainter p(&image);
    SetColor(0);
    // Fill is switched off so that the counted pixels are those of the outline.
    SetDoFill(&p, 0);
    DrawSymbols(&p, nullptr, x, y, 1, c.kind, c.size);
    p.end();
    const int px = VX.pixel(10), py = VY.pixel(5);
    EXPECT_EQ(inkBox(), c.box.translated(px, py));
    if (c.pixels >= 0) {
      EXPECT_EQ(countColour(entry(0)), c.pixels);
    }
  }
}

TEST_F(SymbolTest, DotsAreFilledOnlyWithTheFillFlagAndNoSizeDrawsNothing) {
  const float x[] = {10}, y[] = {5};
  for (int fill : {0, 1}) {
    image.fill(Qt::white);
    QPainter p(&image);
    SetColor(0);
    SetDoFill(&p, fill);
    DrawDots(&p, x, y, 1, 0.5f);
    p.end();
    // The centre tells the two cases apart: a circle of radius 8 drawn as an outline leaves it
    // white.
    EXPECT_EQ(image.pixel(VX.pixel(10), VY.pixel(5)) == entry(0), fill == 1);
  }
  image.fill(Qt::white);
  QPainter p(&image);
  // NaN needs its own case, since every ordering comparison with it is false and a check such as
  // size <= 0 would let it through.
  for (float size : {0.0f, -1.0f, std::nanf("")}) DrawPluses(&p, x, y, 1, size);
  p.end();
  EXPECT_TRUE(inkBox().isEmpty());
}

TEST_F(SymbolTest, EveryKindDrawsAroundItsPointAndSkipsMissing) {
  for (int kind = 1; kind <= 8; ++kind) {
    image.fill(Qt::white);
    // The second point has a missing x and must leave no ink. The first is tested by its
    // surrounding box, not by its own pixel, because hollow kinds leave the centre white.
    const float x[] = {10, bromlet::xmiss}, y[] = {5, 5};
    QPainter p(&image);
    SetColor(0);
    DrawSymbols(&p, nullptr, x, y, 2, kind, 0.5f);
    p.end();
    const QRect box = inkBox();
    ASSERT_FALSE(box.isEmpty()) << "kind " << kind;
    EXPECT_TRUE(box.contains(VX.pixel(10), VY.pixel(5))) << "kind " << kind;
    // A size of 0.5 is 20 pixels here, so 25 allows some spread but would not allow a second
    // symbol elsewhere.
    EXPECT_LE(box.width(), 25) << "kind " << kind;
  }
}

class SymbolPostScriptTest : public SymbolTest {
 protected:
  TempDir dir;
  std::string path = dir.path() + "/symbols.ps";
};

// In PostScript a kind above the range is written as a plus and one below it as a dot. A point
// with either coordinate missing gets no line. Sizes are written times ten, 0.25 as 2.5, and size
// 0 writes nothing, not even the line width.
TEST_F(SymbolPostScriptTest, LinesPerPointAndKindsHeldInRange) {
  const float x[] = {1, bromlet::xmiss, 3}, y[] = {2, 4, bromlet::xmiss};
  {
    PostScriptStream ps(path);
    DrawSymbols(nullptr, &ps, x, y, 3, 12, 0.25f);
    DrawSymbols(nullptr, &ps, x, y, 1, 0, 0.5f);
    DrawSymbols(nullptr, &ps, x, y, 1, 4, 0.0f);
    ps.close();
  }
  EXPECT_EQ(readFile(path), "very_thin_line\n1 2 2.5 plusr\nvery_thin_line\n1 2 5 dotr\n");
}

// The screen branch differs from the PostScript one: the same kinds 12 and 0 are not moved into
// the range but skipped.
TEST_F(SymbolPostScriptTest, KindsOutsideTheRangeDrawNothingOnTheScreen) {
  const float x[] = {10}, y[] = {5};
  QPainter p(&image);
  DrawSymbols(&p, nullptr, x, y, 1, 12, 0.5f);
  DrawSymbols(&p, nullptr, x, y, 1, 0, 0.5f);
  p.end();
  EXPECT_TRUE(inkBox().isEmpty());
}

// After the absolute first point, each step is the difference to the point before: (3, 4) to (1,
// 1) gives -2 -3. The path-only mode ends after the steps, with neither Fill nor stroke, so the
// path stays current for whatever is written next.
TEST_F(SymbolPostScriptTest, PolygonPathWithRelativeSteps) {
  float x[] = {1, 3, 3, 1}, y[] = {1, 1, 4, 1};
  {
    PostScriptStream ps(path);
    DrawPoly(nullptr, &ps, x, y, 4, 0, kPolyFillOutline);
    DrawPoly(nullptr, &ps, x, y, 2, 0, kPolyPathOnly);
    ps.close();
  }
  EXPECT_EQ(readFile(path), "\nnp\n1 1 M\n2 0 R\n0 3 R\n-2 -3 R\nFill\nstroke\n\nnp\n1 1 M\n2 0 R\n");
}

TEST_F(SymbolPostScriptTest, RenderedSymbolsLandWhereTheScreenPutsThem) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  const float x[] = {5, 15}, y[] = {5, 15};
  const QImage page = renderPage(path, {0, 20, 20, 0.5f, 0, 20, 20, 0.5f}, [&](PostScriptStream* ps) {
    PSSetColor(ps, 4);
    // Fill is a variable inside the PostScript document, so it is set there before the symbols are
    // drawn.
    ps->write("/fill? true def\n");
    DrawSymbols(nullptr, ps, x, y, 2, kSymbolSquare, 1.0f);
  });
  ASSERT_FALSE(page.isNull());
  // Samples are taken in page centimetres. The axes start 0.5 cm from the page edge, so the symbol
  // at user point 5 is found at 5.5. The point halfway between the two symbols must stay white.
  const auto at = [&](float xcm, float ycm) { return pagePixel(page, xcm, ycm); };
  // PostScript colours are bytes / 256: a shade darker than the entry.
  EXPECT_TRUE(closeColours(at(5.5f, 5.5f), entry(4)));
  EXPECT_TRUE(closeColours(at(15.5f, 15.5f), entry(4)));
  EXPECT_EQ(at(10.5f, 10.5f), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace qel::test
