// Axis label spacing and texts, map labels, fonts and the text box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bromlet/autoscale.h"
#include "bromlet/axes.h"
#include "bromlet/fonts.h"
#include "bromlet/map_axes.h"

using namespace bromlet;

TEST(AxisLabels, AnnotationSpacingCoarsensToAboutOneLabelPerPageUnit) {
  int first = 0, last = 0;
  float spacing = 0.25f;
  // Five units on two page units is 2.5 units per page unit, too tight for labels every 0.25. The
  // spacing grows to 2.75, still a multiple of 0.25. Label 1 is at 2.75 and label 2 would be at
  // 5.5, past the end, so last is 1.
  SetAxisAnnotationPos(&first, &last, &spacing, 0.0f, 0.0f, 5.0f, 2.0f);
  EXPECT_FLOAT_EQ(spacing, 2.75f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 1);
  // A long axis keeps the spacing.
  spacing = 1.0f;
  // Here a page unit covers only 0.25 user units, so labels 1 apart have ample room and the
  // multiples 0 to 5 are all used.
  SetAxisAnnotationPos(&first, &last, &spacing, 0.0f, 0.0f, 5.0f, 20.0f);
  EXPECT_FLOAT_EQ(spacing, 1.0f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 5);
  // Equal ends still give two labels.
  spacing = 1.0f;
  // No multiple of 1 lies between 3.2 and 3.4, so without a minimum the range could shrink to a
  // single label or none.
  SetAxisAnnotationPos(&first, &last, &spacing, 0.0f, 3.2f, 3.4f, 20.0f);
  EXPECT_EQ(last, first + 1);
}

TEST(AxisLabels, ZeroOrWildSpacingsGiveNoLabelsInsteadOfDividingByZero) {
  int first = 7, last = 7;
  float spacing = 0.0f;
  SetAxisAnnotationPos(&first, &last, &spacing, 0.0f, 0.0f, 5.0f, 2.0f);
  // A first above last makes a loop from first to last run zero times. Both start at 7, so the
  // check fails if the function leaves them alone.
  EXPECT_GT(first, last);
  // Comparisons with NaN are false, so a plain test for zero or negative spacing would let it
  // through.
  spacing = NAN;
  SetAxisAnnotationPos(&first, &last, &spacing, 0.0f, 0.0f, 5.0f, 2.0f);
  EXPECT_GT(first, last);
  spacing = 1.0e-30f;
  SetAxisAnnotationPos(&first, &last, &spacing, 0.0f, 0.0f, 5.0f, 0.0f);
  // Five units at this spacing would need 5e30 labels, far outside the range of int. The
  // difference is taken in double because subtracting two large ints could itself overflow.
  EXPECT_LE(static_cast<double>(last) - first, 2.0e9);
  int a = 0, b = 0;
  EXPECT_FALSE(axisTickRange(0.0f, 10.0f, 0.0f, 0.0f, &a, &b));
  EXPECT_FALSE(axisTickRange(0.0f, 10.0f, 0.0f, 1.0e-6f, &a, &b)) << "ten million ticks would merge";
  // Ticks lie at 1 + n * -2 on an axis running down from 10 to 0. n = -4 gives 9 and n = 0 gives
  // 1, while n = -5 (11) and n = 1 (-1) fall outside.
  ASSERT_TRUE(axisTickRange(10.0f, 0.0f, 1.0f, -2.0f, &a, &b));
  EXPECT_EQ(a, -4);
  EXPECT_EQ(b, 0);
}

TEST(AxisLabels, LabelTexts) {
  struct Case {
    float v, spacing;
    const char* text;
  };
  // The spacing decides how many digits are needed. -1e-7 is rounding noise beside 0.5 and reads
  // as a plain 0 without a sign. 1e6 in steps of 1e5 is exact in six digits and keeps the short
  // exponent form, but 1234567 in steps of 1 must be written out, or neighbouring labels would
  // look alike.
  const Case cases[] = {{-1e-7f, 0.5f, "0"}, {2.5f, 0.5f, "2.5"}, {100000.0f, 1000.0f, "100000"},
                        {1e6f, 1e5f, "1e+06"}, {-3.0f, 1.0f, "-3"}, {0.001f, 0.001f, "0.001"},
                        // Days since 1900 labelled every hour or less: six digits would read 33968.1 thrice.
                        {33968.0625f, 0.02f, "33968.06"}, {33968.08f, 0.02f, "33968.08"},
                        {33968.125f, 0.125f, "33968.125"}, {1234567.0f, 1.0f, "1234567"},
                        {33968.3333f, 1.0f / 3.0f, "33968.33"}};
  for (const Case& c : cases) EXPECT_EQ(axisLabelText(c.v, c.spacing), c.text) << c.v;
}

TEST(AxisLabels, AutoScaleCases) {
  struct Case {
    float a, b, min, max, start, tic, ltic;
  };
  // For 0 to 27 the tick is 2.5, so the maximum rounds up to 11 * 2.5 = 27.5, with a label at
  // every second tick. Swapped ends keep the direction: the steps turn negative and labels start
  // at 25, the first multiple of 5 below 27.5. Equal ends are widened by 1 on each side so that
  // the range is not zero.
  const Case cases[] = {{0, 27, 0, 27.5f, 0, 2.5f, 5},
                        {27, 0, 27.5f, 0, 25, -2.5f, -5},
                        {3, 3, 2, 4, 2, 0.1f, 0.5f},
                        {0, 3, 0, 3, 0, 0.25f, 0.5f}};
  for (const Case& c : cases) {
    float min, max, start, tic, ltic;
    AutoScale(c.a, c.b, &min, &max, &start, &tic, &ltic);
    EXPECT_FLOAT_EQ(min, c.min) << c.a << ".." << c.b;
    EXPECT_FLOAT_EQ(max, c.max) << c.a << ".." << c.b;
    EXPECT_FLOAT_EQ(start, c.start) << c.a << ".." << c.b;
    EXPECT_FLOAT_EQ(tic, c.tic) << c.a << ".." << c.b;
    EXPECT_FLOAT_EQ(ltic, c.ltic) << c.a << ".." << c.b;
  }
}

TEST(MapLabels, LatitudeAndLongitudeTexts) {
  struct Case {
    bool latitude;
    float value;
    int forPostScript;
    const char* text;
  };
  // Longitudes are brought into -180 to 180: 190 becomes 360 - 190 = 170 W and -200 becomes 160 E,
  // while 0 and 360 carry no letter. The two ends stay apart as 180 E and 180 W. The literal is
  // split before E because E is a hex digit and would otherwise be read as part of the \xB0
  // escape.
  const Case cases[] = {
      {true, 0.0f, 0, "EQ"},           {true, -12.5f, 0, "12.5\xB0S"},  {true, -12.5f, 1, "12.5\\312S"},
      {true, 60.0f, 0, "60\xB0N"},     {false, 190.0f, 0, "170\xB0W"},  {false, 0.0f, 0, "0\xB0"},
      {false, 0.0f, 1, "0\\312"},        {false, 180.0f, 0, "180\xB0" "E"},  {false, -180.0f, 0, "180\xB0W"},
      {false, -200.0f, 1, "160\\312E"}, {false, 360.0f, 0, "0\xB0"},     {false, 45.25f, 0, "45.25\xB0" "E"},
  };
  for (const Case& c : cases) {
    char text[kMapLabelChars];
    c.latitude ? MkeLatLabel(c.value, text, c.forPostScript) : MkeLonLabel(c.value, text, c.forPostScript);
    EXPECT_STREQ(text, c.text) << c.value;
  }
  char text[kMapLabelChars];
  // Written out in full, this value has 31 digits. The text must still end inside the buffer, even
  // with the longer PostScript degree escape.
  MkeLatLabel(1.0e30f, text, 1);
  EXPECT_LT(std::string(text).size(), static_cast<size_t>(kMapLabelChars));
}

TEST(Fonts, DefaultFontSetAndPostScriptNames) {
  FontSet fonts;
  SetDfltFont(&fonts);
  EXPECT_FLOAT_EQ(fonts.sizeFactor, 1.0f);
  EXPECT_EQ(fonts.weightIndex, 3);
  EXPECT_STREQ(fonts.textFace, "Arial");
  EXPECT_STREQ(fonts.symbolFace, "Symbol");
  EXPECT_STREQ(fonts.psFontName, "Helvetica");
  struct Case {
    const char* face;
    int weight, italic;
    const char* name;
  };
  // Weight 3 selects bold; weight 2 is still plain. The slanted faces are called Italic in the
  // Times family but Oblique in Courier and Helvetica, so the suffix depends on the family as well
  // as on the flags.
  const Case cases[] = {{"Times New Roman", 3, 1, "Times-BoldItalic"}, {"Times", 1, 1, "Times-Italic"},
                        {"Times", 3, 0, "Times-Bold"},                 {"Times", 1, 0, "Helvetica"},
                        {"Courier New", 3, 1, "Courier-BoldOblique"},  {"Courier", 0, 1, "Courier-Oblique"},
                        {"Courier", 3, 0, "Courier-Bold"},             {"Arial", 1, 1, "Helvetica-Oblique"},
                        {"Arial", 3, 1, "Helvetica-BoldOblique"},      {"Arial", 3, 0, "Helvetica-Bold"},
                        {"Arial", 2, 0, "Helvetica"}};
  for (const Case& c : cases) {
    std::snprintf(fonts.textFace, sizeof fonts.textFace, "%s", c.face);
    fonts.weightIndex = c.weight;
    fonts.italic = c.italic;
    SetPSFontName(&fonts);
    EXPECT_STREQ(fonts.psFontName, c.name) << c.face << " " << c.weight << " " << c.italic;
  }
}

TEST(Fonts, LabelOriginOffsets) {
  // The offsets are fractions of the box's width and height, measured from the anchor to its
  // bottom left corner: 0 starts at the anchor, -0.5 centres on it and -1 ends there. Code 6 is
  // therefore bottom left and code 5 top left.
  const double expected[9][2] = {{-0.5, -0.5}, {-0.5, -1.0}, {-0.5, 0.0}, {-1.0, -1.0}, {-1.0, 0.0},
                                 {0.0, -1.0},  {0.0, 0.0},   {-1.0, -0.5}, {0.0, -0.5}};
  for (int code = 0; code <= 8; ++code) {
    double x = 9, y = 9;
    lorgOffsets(code, &x, &y);
    EXPECT_DOUBLE_EQ(x, expected[code][0]) << code;
    EXPECT_DOUBLE_EQ(y, expected[code][1]) << code;
  }
  double x = 9, y = 9;
  // A code outside the table is treated like code 0, centred both ways.
  lorgOffsets(12, &x, &y);
  EXPECT_DOUBLE_EQ(x, -0.5);
  EXPECT_DOUBLE_EQ(y, -0.5);
}

TEST(Fonts, TextBoxOfBottomLeftOriginStartsAtTheAnchor) {
  TextLayout t;
  t.lineExtra = 0.2;
  t.charHeight = 20;
  t.lineHeight = 24;
  t.width = 100;
  lorgOffsets(6, &t.lorgX, &t.lorgY);
  // The margin of 6 is added to the width: 100 + 6 = 106, so the right edge is at 50 + 106 = 156.
  // The top is one line height up, 200 - 24 = 176, because y grows downwards.
  placeTextBox(t, 50, 200, 6, 0, false);
  EXPECT_DOUBLE_EQ(t.width, 106);
  EXPECT_EQ(t.box[0].x, 50);
  EXPECT_EQ(t.box[0].y, 200);
  EXPECT_EQ(t.box[2].x, 156);
  EXPECT_EQ(t.box[2].y, 176);
  EXPECT_EQ(t.box[4].x, t.box[0].x);
  EXPECT_FLOAT_EQ(t.curX, 53.0f);  // half a margin in
  EXPECT_FLOAT_EQ(t.curY, 198.0f);  // a tenth of the character height up
  // The width now already includes the margin from the first call, so only curX is compared: 50 +
  // 6 / 4 = 51.5. With a left origin it does not depend on the width.
  placeTextBox(t, 50, 200, 6, 0, true);
  EXPECT_FLOAT_EQ(t.curX, 51.5f) << "italic starts a quarter margin in";
}

TEST(Fonts, TextBoxTurnsAboutItsAnchor) {
  TextLayout t;
  t.lineExtra = 0.2;
  t.charHeight = 10;
  t.lineHeight = 12;
  t.width = 40;
  lorgOffsets(2, &t.lorgX, &t.lorgY);  // bottom centre
  placeTextBox(t, 100, 100, 0, 90, false);
  // Turned upwards: the baseline runs up the page from below the anchor.
  EXPECT_NEAR(t.boxX[0], 100, 1e-9);
  // Half of the width 40 lies on each side of the anchor, so the baseline runs from y = 120 to y =
  // 80. The line height of 12 then points left, to x = 88. The tolerance is needed because the
  // cosine of 90 degrees is not exactly zero in floating point.
  EXPECT_NEAR(t.boxY[0], 120, 1e-9);
  EXPECT_NEAR(t.boxX[1], 100, 1e-9);
  EXPECT_NEAR(t.boxY[1], 80, 1e-9);
  EXPECT_NEAR(t.boxX[2], 88, 1e-9);
}
