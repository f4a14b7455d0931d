#include "qelmp/draw/colour_bar.h"
#include "qelmp/draw/postscript.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "bromlet/colormap.h"
#include "qelmp/draw/drawing_state.h"
#include "tests/qelmp/draw/canvas_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class ColorBarTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // A window of 0..10 by 0..5 over 20 x 10 cm at (2, 2): 2 cm per x unit.
    SetupUsrSys(0, 10, 20, 2, 0, 5, 10, 2);
  }
  std::string postscriptOf(float fontSize, float xLength, const char* title) {
    {
      PostScriptStream ps(path);
      DrawColorBar(nullptr, &ps, title, fontSize, 4, 0, 10, xLength, 0, 5, 0, 1, 0.1f, 0.1f);
      ps.close();
    }
    return readFile(path);
  }
  TempDir dir;
  std::string path = dir.path() + "/bar.ps";
};

std::vector<std::string> textsOf(const std::vector<ColorBarLabel>& labels) {
  std::vector<std::string> texts;
  for (const auto& l : labels) texts.push_back(l.text);
  return texts;
}

TEST_F(ColorBarTest, FewLabelStepsAreHalved) {
  // AutoScale labels 0..1.5 every 0.5: fewer than 4 steps, so every 0.25.
  const auto labels = colorBarLabels(0, 6, 0, 1.5f);
  EXPECT_EQ(textsOf(labels), (std::vector<std::string>{"0", "0.25", "0.5", "0.75", "1", "1.25", "1.5"}));
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_NEAR(labels[i].y, 1.0f * i, 1e-5f);
  // Five steps of 0.2 over 0..1 stay as they are.
  EXPECT_EQ(textsOf(colorBarLabels(0, 1, 0, 1)), (std::vector<std::string>{"0", "0.2", "0.4", "0.6", "0.8", "1"}));
}

TEST_F(ColorBarTest, ValuesNextToZeroAreWrittenAsZero) {
  // Labels from -0.6 in steps of 0.2 reach zero through rounded sums.
  const auto texts = textsOf(colorBarLabels(0, 1, -0.6f, 0.6f));
  EXPECT_EQ(texts, (std::vector<std::string>{"-0.6", "-0.4", "-0.2", "0", "0.2", "0.4", "0.6"}));
}

TEST_F(ColorBarTest, LabelsJustBeyondTheRangeAreKeptFartherOnesNot) {
  // 0 and 1.5 lie 0.4 % of the range outside 0.006..1.494: kept.
  EXPECT_EQ(textsOf(colorBarLabels(0, 1, 0.006f, 1.494f)),
            (std::vector<std::string>{"0", "0.25", "0.5", "0.75", "1", "1.25", "1.5"}));
  // 3 % outside 0.042..1.458: left out.
  EXPECT_EQ(textsOf(colorBarLabels(0, 1, 0.042f, 1.458f)),
            (std::vector<std::string>{"0.25", "0.5", "0.75", "1", "1.25"}));
}

TEST_F(ColorBarTest, PostScriptSizesWidthsAndSegmentLines) {
  struct Case {
    float fontSize, xLength;
    const char* sizes;  // label and title size
    const char* edges;  // xll and xur
  };
  // Bar width: 0.35 cm of the window, at least 3 % of its x range (10).
  const Case cases[] = {{4, 5, "5.5 SetMyFont /xur 11.4525 def\n", "/xll 10.7 def /xur 11.4 def\n"},
                        {12, 20, "10.2 SetMyFont /xur 10.6225 def\n", "/xll 10.3 def /xur 10.6 def\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fontSize);
    const std::string text = postscriptOf(c.fontSize, c.xLength, "T(1)");
    EXPECT_NE(text.find(c.sizes), std::string::npos) << text;
    EXPECT_NE(text.find(c.edges), std::string::npos) << text;
    EXPECT_NE(text.find(c.fontSize == 4 ? "/lorg 6 def 6.325 SetMyFont 0 setgray\n"
                                        : "/lorg 6 def 11.73 SetMyFont 0 setgray\n"),
              std::string::npos);
    EXPECT_NE(text.find("(T\\(1\\)) "), std::string::npos) << "the title's parentheses are escaped";
  }
  const std::string text = postscriptOf(12, 20, nullptr);
  EXPECT_EQ(text.find("/lorg 6"), std::string::npos);
  ASSERT_EQ(text.rfind("\n%%PS-OBJECT: ColorBar begin\ngsave /fill? false def /stroke? false def /lorg 8 def\n", 0),
            0u);
  EXPECT_NE(text.find("/dely 0.0251256 def 0\n"), std::string::npos);
  // 199 segments, twelve to a line: 16 full lines and one of 7.
  const size_t from = text.find("def 0\n") + 6, to = text.find("\n/yp xdef");
  const std::string segments = text.substr(from, to - from);
  EXPECT_EQ(std::count(segments.begin(), segments.end(), 'T'), 199);
  EXPECT_EQ(std::count(segments.begin(), segments.end(), '\n'), 16);
  EXPECT_NE(text.find("(0) xur 0 showstring\n(0.2) xur 1 showstring\n"), std::string::npos) << text;
  EXPECT_NE(text.find("grestore /lorg 0 def\n%%PS-OBJECT: ColorBar end\n\n"), std::string::npos);
}

TEST_F(ColorBarTest, ScreenBarShowsTheColourMapFromBottomToTopAndRestoresTheState) {
  mCGS.lorg = 3;
  mCGS.frameText = 1;
  {
    QPainter p(&image);
    DrawColorBar(&p, nullptr, "Title", 12, 1, 0, 10, 20, 0, 5, -2, 2, 0.1f, 0.1f);
  }
  // Bar width 0.3 x units = 24 pixels, starting one bar width right of the
  // viewport.
  const int column = VX.pix1 + 24 + 12;
  const float dz = 4.0f / 199;
  const auto colourOf = [&](float z) { return entry(bromlet::CMapCalColor(z)); };
  // Bands of 10 cm / 199 = 2.01 pixels, each 3 rows high over the next one:
  // the lowest on rows pix0 - 2..pix0, the highest from pix0 - 399.
  EXPECT_EQ(image.pixel(column, VY.pix0 - 1), colourOf(-2)) << "the lowest band";
  EXPECT_EQ(image.pixel(column, VY.pix0 - 398), colourOf(-2 + 198 * dz)) << "the highest band";
  EXPECT_EQ(image.pixel(column, VY.pix0 + 2), colourOf(-2 - 10 * dz)) << "the lower triangle";
  EXPECT_EQ(image.pixel(column, VY.pix1 - 2), colourOf(2 + 10 * dz)) << "the upper triangle";
  // Labels in colour 1 right of the bar.
  int labelInk = 0;
  for (int y = VY.pix1; y <= VY.pix0; ++y) {
    for (int x = VX.pix1 + 48; x < kWidth; ++x) labelInk += image.pixel(x, y) == entry(1);
  }
  EXPECT_GT(labelInk, 20);
  EXPECT_EQ(mCGS.lorg, 3);
  EXPECT_EQ(mCGS.frameText, 1);
}

}  // namespace
}  // namespace qel::test
