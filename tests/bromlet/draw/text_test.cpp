// Fonts, label origins and text layout on the raster surface. Glyph pixels
// depend on the fonts installed, so only boxes, extents and colours are
// checked.
#include <gtest/gtest.h>

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <string>

#include "bromlet/axis_system.h"
#include "bromlet/colour_table.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/lifecycle.h"
#include "tests/bromlet/draw/drawing_fixture.h"

using namespace bromlet;
using qel::test::DrawingTest;

class TextLayoutTest : public DrawingTest {
 protected:
  // The measured box of the last text as a rectangle.
  static QRect measuredBox() {
    // A null rectangle adds nothing to a union, so the result spans just the corner points. Adding
    // each corner as a 1 x 1 rectangle keeps its pixel inside.
    QRect r;
    for (const IntPoint& p : dli.box) r = r.united(QRect(p.x, p.y, 1, 1));
    return r;
  }
  // Width of a text in the current font of the back buffer.
  int extent(const std::string& text) const { return surface->textExtent(text).width(); }
};

TEST_F(TextLayoutTest, FontHeightFollowsSizeScaleAndKind) {
  SetMYFont(hdcMem, kTextFont, 12, 0);
  // 20 pixels per page unit: 12 x 0.04 x 20 = 9.6, a cell of 9 pixels.
  EXPECT_NEAR(mCGS.textMetric.height, 9, 1);
  EXPECT_EQ(mCGS.fontKind, kTextFont);
  EXPECT_FLOAT_EQ(mCGS.fontSize, 12);
  EXPECT_EQ(VCFontHDC, hdcMem);
  EXPECT_STREQ(mCGS.fontFace, "Arial");
  const int selects = VCFontSelects;
  // 50 x 0.04 x 20 gives 40 pixels. The angle is in tenths of a degree, so 900 is upright and its
  // sine is 1.
  SetMYFont(hdcMem, kTextFont, 50, 900);
  EXPECT_NEAR(mCGS.textMetric.height, 40, 1);
  EXPECT_EQ(mCGS.textAngle, 900);
  EXPECT_NEAR(mCGS.sinAngle, 1.0, 1e-6);
  // Changing size and angle together must cost a single font selection.
  EXPECT_EQ(VCFontSelects, selects + 1);
  mCGS.sizeScale = 2;
  SetMYFont(hdcMem, kSymbolFont, 50, 0);
  EXPECT_NEAR(mCGS.textMetric.height, 92, 1);  // 80 x 1.15
  EXPECT_STREQ(mCGS.fontFace, "Symbol");
  // The factor 0.5 cancels the sizeScale of 2 set above, which brings size 50 back to 40 pixels.
  mFS.sizeFactor = 0.5f;
  SetMYFont(hdcMem, kTextFont, 50, 0);
  EXPECT_NEAR(mCGS.textMetric.height, 40, 1);
  // mFS is shared state, so it is set back for the tests that follow.
  mFS.sizeFactor = 1.0f;
}

TEST_F(TextLayoutTest, LabelOriginSetsOffsetsAndDeviceAlignment) {
  SetLorgVal(hdcMem, 7);
  EXPECT_EQ(mCGS.lorg, 7);
  // The offsets are fractions of the text's size: -1 puts the whole width left of the point.
  EXPECT_DOUBLE_EQ(dli.lorgX, -1.0);
  EXPECT_DOUBLE_EQ(dli.lorgY, -0.5);
  EXPECT_EQ(hdcMem->textAlign(), kAlignRight | kAlignBaseline);
  SetLorgVal(hdcMem, 12);
  EXPECT_EQ(hdcMem->textAlign(), kAlignCenter | kAlignBaseline);
}

TEST_F(TextLayoutTest, MeasuredBoxHoldsTheTextAndAnIMargin) {
  SetLorgVal(hdcMem, 6);
  ScanString(hdcMem, "Hello", 100, 100, 0, 30, 0);
  SetMYFont(hdcMem, kTextFont, 30, 0);
  const double expectedWidth = extent("H") + extent("e") + 2 * extent("l") + extent("o") + extent("I");
  EXPECT_DOUBLE_EQ(dli.width, expectedWidth);
  EXPECT_DOUBLE_EQ(dli.lineHeight, 1.2 * dli.charHeight);
  EXPECT_EQ(dli.box[0].x, VX.pixel(100));
  EXPECT_EQ(dli.box[0].y, VY.pixel(100));
  EXPECT_EQ(Vfp[0], static_cast<float>(extent("H")));
  // Bottom centre.
  SetLorgVal(hdcMem, 2);
  ScanString(hdcMem, "Hello", 100, 100, 0, 30, 0);
  // Origin 2 centres the text, so the box begins half its width left of the point.
  EXPECT_NEAR(dli.boxX[0], VX.pixel(100) - dli.width / 2, 1e-9);
}

TEST_F(TextLayoutTest, EscapesMeasureSubscriptsSmallerAndDrawOtherTildes) {
  SetLorgVal(hdcMem, 6);
  // The subscripted 2 is set in a smaller font, so this text must come out narrower than the plain
  // H2O measured next.
  ScanString(hdcMem, "H~_2O", 100, 100, 0, 40, 0);
  const double withSubscript = dli.width;
  ScanString(hdcMem, "H2O", 100, 100, 0, 40, 0);
  EXPECT_LT(withSubscript, dli.width);
  // A tilde before a letter that forms no escape is kept and takes up its own width.
  ScanString(hdcMem, "~x", 100, 100, 0, 40, 0);
  SetMYFont(hdcMem, kTextFont, 40, 0);
  EXPECT_DOUBLE_EQ(dli.width, extent("~") + extent("x") + extent("I"));
  // An escape cut off by the end of the text is drawn as it stands.
  ScanString(hdcMem, "a~_", 100, 100, 0, 40, 0);
  SetMYFont(hdcMem, kTextFont, 40, 0);
  EXPECT_DOUBLE_EQ(dli.width, extent("a") + extent("~") + extent("_") + extent("I"));
  ScanString(hdcMem, "a~^", 100, 100, 0, 40, 0);
  SetMYFont(hdcMem, kTextFont, 40, 0);
  EXPECT_DOUBLE_EQ(dli.width, extent("a") + extent("~") + extent("^") + extent("I"));
}

TEST_F(TextLayoutTest, BlanksStillGetABox) {
  ScanString(hdcMem, "   ", 100, 100, 0, 40, 0);
  SetMYFont(hdcMem, kTextFont, 40, 0);
  EXPECT_DOUBLE_EQ(dli.width, 3 * extent(" ") + extent("I"));
}

TEST_F(TextLayoutTest, LongTextsStopAtTheExtentsBuffer) {
  // Twice as many characters as the extents buffer holds: measuring must stop at its end, and the
  // width then counts just the characters that fitted.
  const std::string text(2 * kPointBufferPoints, 'i');
  ScanString(hdcMem, text.c_str(), 10, 10, 0, 10, 0);
  SetMYFont(hdcMem, kTextFont, 10, 0);
  EXPECT_DOUBLE_EQ(dli.width, kPointBufferPoints * extent("i") + extent("I"));
  ScanString(hdcMem, text.c_str(), 10, 10, 0, 10, 1);  // drawing reads only what was measured
  EXPECT_GT(inkCount(), 0);
}

TEST_F(TextLayoutTest, DrawStringInkStaysInItsBoxInTheCurrentColour) {
  SetColor(1);
  SetDoFill(hdcMem, 0);
  SetLorgVal(hdcMem, 5);
  DrawString(hdcMem, "Wage", 200, 200, 0, 60);
  const QRect box = measuredBox();
  EXPECT_EQ(box.topLeft(), QPoint(VX.pixel(200), VY.pixel(200)));
  const QRect ink = inkBox();
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink)) << "ink outside the box";
  // Ink in a mere corner of the box would pass the test above, so more than half the width is
  // asked for.
  EXPECT_GT(ink.width(), box.width() / 2);
  // Every inked pixel is the colour or, at glyph edges, a shade of it on white.
  int foreign = 0;
  for (int y = ink.top(); y <= ink.bottom(); ++y) {
    for (int x = ink.left(); x <= ink.right(); ++x) {
      const QRgb c = image().pixel(x, y);
      // Mixing pure blue with white keeps blue at 255 and lowers red and green equally, so
      // anything else is a foreign colour.
      foreign += !(qRed(c) == qGreen(c) && qBlue(c) == 255);
    }
  }
  EXPECT_EQ(foreign, 0);
  EXPECT_GT(countColor(qRgb(0, 0, 255)), 0);
}

TEST_F(TextLayoutTest, FramedAndFilledText) {
  SetColor(4);
  mCGS.frameText = 1;
  SetDoFill(hdcMem, 1);
  // On a green ground the white inside of the box differs from pixels the text left alone.
  hdcMem->fillRect(0, 0, kWidth, kHeight, Brush{rgbColor(0, 255, 0), false});
  SetLorgVal(hdcMem, 0);
  DrawString(hdcMem, "box", 200, 200, 0, 40);
  const QRect box = measuredBox();
  // The frame runs along the box in the current colour, the inside is white
  // where there is no glyph.
  EXPECT_EQ(image().pixel(box.left(), box.center().y()), entryColor(4));
  EXPECT_EQ(image().pixel(box.right(), box.top()), entryColor(4));
  EXPECT_EQ(image().pixel(box.left() + 1, box.top() + 1), qRgb(255, 255, 255));
  EXPECT_EQ(image().pixel(box.left() - 2, box.top()), qRgb(0, 255, 0));
}

TEST_F(TextLayoutTest, RotatedTextRunsUpwards) {
  SetDoFill(hdcMem, 0);
  SetLorgVal(hdcMem, 8);
  DrawString(hdcMem, "upwards", 200, 100, 90, 40);
  const QRect ink = inkBox();
  EXPECT_GT(ink.height(), 3 * ink.width());
  // Rows grow downwards, so text running upwards from its point has no ink below that point's row,
  // give or take a pixel.
  EXPECT_LE(ink.bottom(), VY.pixel(100) + 1);
  // DrawString takes degrees, while the state keeps tenths of a degree.
  EXPECT_EQ(mCGS.textAngle, 900);
}

TEST_F(TextLayoutTest, DrawStringExBackgroundFrameAndOrigin) {
  SetLorgVal(hdcMem, 3);
  // The origin 6 passed here holds for this call only and puts the box's lower left corner on the
  // point. The background index -1 means none, so the ground stays white.
  DrawStringEx(hdcMem, "x", 200, 200, 0, 40, 6, 0, -1, 0, 0);
  const QRect noBackground = measuredBox();
  EXPECT_EQ(noBackground.bottomLeft(), QPoint(VX.pixel(200), VY.pixel(200)));
  EXPECT_EQ(mCGS.lorg, 3) << "the label origin is put back";
  EXPECT_EQ(image().pixel(noBackground.left() + 1, noBackground.bottom() - 1), qRgb(255, 255, 255));
  InitmemDC();
  DrawStringEx(hdcMem, "x", 200, 200, 0, 40, 6, 15, 4, 1, 3);
  const QRect box = measuredBox();
  // Four pixels below the top is clear of the frame, which is 3 wide, and so shows the background.
  EXPECT_EQ(image().pixel(box.center().x(), box.top() + 4), entryColor(4)) << "background";
  EXPECT_EQ(image().pixel(box.left(), box.center().y()), entryColor(1)) << "frame";
  EXPECT_EQ(mCGS.colorIndex[0], 1) << "the last colour set stays current";
  InitmemDC();
  DrawStringEx(hdcMem, "x", 200, 200, 0, 40, 6, 0, 200, 300, 2);
  EXPECT_EQ(countColor(entryColor(4)), 0);
  const QRect ink = inkBox();
  EXPECT_GT(ink.left(), measuredBox().left()) << "indices beyond the palette draw neither background nor frame";
}
