// The pictures the program draws into dialog frames: colour bar, dot and
// temporal distribution (the picture file is covered with the version box).
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFrame>
#include <QImage>
#include <cmath>
#include <cstring>

#include "bromlet/autoscale.h"
#include "bromlet/colormap.h"
#include "bromlet/colour_table.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

// Sets up what the pictures depend on outside the widget: the parameter block, the shared colour
// table and a frame of known size. The widget takes its size from the frame, so the expected pixel
// positions follow from 120 x 206 unless a test resizes it.
class UserDrawnWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetDlgParamBlock();
    // The widget paints with colours from this table and tableColour() reads the same one, so the
    // tests compare table entries and need no fixed colour values.
    for (int i = 0; i < bromlet::kBuiltinPaletteEntries; ++i)
      std::memcpy(bromlet::Vcolor[i], bromlet::kBuiltinPalette[static_cast<size_t>(i)].data(), 3);
    frame.resize(120, 206);
  }
  // The painter is installed for the whole program and refers to local variables of its test. It
  // has to be removed before another test can paint with it.
  void TearDown() override { setTemporalDistributionPainter({}); }

  static QColor tableColour(int index) {
    return QColor(bromlet::Vcolor[index][0], bromlet::Vcolor[index][1], bromlet::Vcolor[index][2]);
  }

  QFrame frame;
};

// The labels start where the bar ends, 21 + 30 = 51. The 200 rows are divided into 99 steps,
// negative because rows count downwards while the values rise; -200 / 99 is about -2.02, which
// becomes -2 as an integer.
TEST_F(UserDrawnWidgetTest, ColourBarLayoutFollowsTheFrameAndTheColourMap) {
  bromlet::CMapInitialize(0.0f, 10.0f, -1.0f, 1.0f);
  UserDrawnWidget bar(&frame, kUserDrawnColourBar);
  EXPECT_EQ(bar.size(), frame.size());
  const auto& l = bar.colourBarLayout();
  EXPECT_EQ(l.barWidth, 30);
  EXPECT_EQ(l.barLeft, 21);
  EXPECT_EQ(l.labelLeft, 51);
  EXPECT_EQ(l.bottom, 203);
  EXPECT_FLOAT_EQ(l.levelStep, -200.0f / 99.0f);
  EXPECT_NEAR(l.span, 200.0f, 1e-3);
  EXPECT_EQ(l.levelStepInt, -2);
  EXPECT_NEAR(l.valueStep, 10.0f / 99.0f, 1e-6);
  EXPECT_LT(l.firstLabel, l.lastLabel);
}

// The nice label step is halved when it gives fewer than four steps.
TEST_F(UserDrawnWidgetTest, LabelStepHalvedBelowFourSteps) {
  // The last range runs downwards, which is why the number of steps is taken from the absolute
  // difference.
  const struct {
    float low, high;
  } ranges[] = {{0, 10}, {0, 1}, {-2, 35}, {3, 7}, {0, 0.25f}, {10, 0}};
  for (const auto& r : ranges) {
    bromlet::CMapInitialize(r.low, r.high, -1.0f, 1.0f);
    float mn, mx, start, tic, ltic;
    bromlet::AutoScale(r.low, r.high, &mn, &mx, &start, &tic, &ltic);
    // If AutoScale gave a step of 5 for a range of 10, that would be only two steps, so 2.5 would
    // be expected.
    const float expected = std::fabs((r.high - r.low) / ltic) < 4 ? ltic / 2 : ltic;
    UserDrawnWidget bar(&frame, kUserDrawnColourBar);
    EXPECT_FLOAT_EQ(bar.colourBarLayout().labelStep, expected) << r.low << ".." << r.high;
    EXPECT_FLOAT_EQ(bar.colourBarLayout().labelStart, start);
  }
}

TEST_F(UserDrawnWidgetTest, ColourBarLabelsShowFourDecimalsWithoutBlanks) {
  EXPECT_EQ(UserDrawnWidget::colourBarLabel(2.0f).toStdString(), "2.0000");
  EXPECT_EQ(UserDrawnWidget::colourBarLabel(-0.25f).toStdString(), "-0.2500");
  EXPECT_EQ(UserDrawnWidget::colourBarLabel(1234.5f).toStdString(), "1234.5000");
}

// Rectangle 0 at the bottom in the colour of the low value, the last one at
// the top in the colour of the high end, with no gap between them.
TEST_F(UserDrawnWidgetTest, ColourBarPaintsTheColourScaleUpwards) {
  bromlet::CMapInitialize(0.0f, 10.0f, -1.0f, 1.0f);
  UserDrawnWidget bar(&frame, kUserDrawnColourBar);
  const QImage shown = bar.grab().toImage();
  // Column 36 is the middle of the bar, which starts at column 21 and is 30 wide.
  const int x = 21 + 15;
  EXPECT_EQ(shown.pixelColor(x, 203), tableColour(bromlet::CMapCalColor(0.0f)));
  // The 99 rectangles are numbered from 0, so the top one has the colour of 98 * 10 / 99, about
  // 9.9, and not that of 10. It starts near row 203 - 98 * 2.02 = 5.
  EXPECT_EQ(shown.pixelColor(x, 5), tableColour(bromlet::CMapCalColor(98 * 10.0f / 99)));
  const QColor background = shown.pixelColor(2, 100);
  // A step is slightly more than 2 rows, so rectangles exactly 2 rows high would leave a row open
  // here and there. Checking every row finds such gaps.
  for (int y = 5; y <= 203; ++y) EXPECT_NE(shown.pixelColor(x, y), background) << "gap at row " << y;
  EXPECT_EQ(shown.pixelColor(x, 205), background) << "nothing below the bottom";
  EXPECT_EQ(shown.pixelColor(21 + 30 + 1, 203), background) << "the bar is bar width wide";
}

// Size 10, size scale 1 and 40 pixels per page unit: r = trunc(2.4) = 2.
TEST_F(UserDrawnWidgetTest, SymbolIsAFilledCircleInTheMiddle) {
  // Both values are shared drawing state that enters the radius, so the test sets them itself.
  mCGS.sizeScale = 1.0f;
  VX.pixPerPage = 40.0f;
  frame.resize(40, 30);
  UserDrawnWidget dot(&frame, kUserDrawnSymbol);
  dot.colorIndex = 4;
  dot.symbolSize = 10;
  EXPECT_EQ(dot.symbolRadius(), 2);
  const QImage shown = dot.grab().toImage();
  // The centre of the 40 x 30 frame is at (20, 15). The first two points touch it; the two after
  // them are 4 pixels away, outside the radius of 2.
  EXPECT_EQ(shown.pixelColor(19, 14), tableColour(4));
  EXPECT_EQ(shown.pixelColor(20, 15), tableColour(4));
  EXPECT_NE(shown.pixelColor(20, 19), tableColour(4)) << "radius 2 only";
  EXPECT_NE(shown.pixelColor(24, 15), tableColour(4));
}

TEST_F(UserDrawnWidgetTest, TemporalDistributionDrawnFromTheParameterBlockAtEachPaint) {
  // Only the addresses matter: the widget passes both pointers on as void* and the painter below
  // compares them.
  int collection = 0, counts = 0;
  DlgParamBlock.ptr1 = &collection;
  DlgParamBlock.ptr2 = &counts;
  DlgParamBlock.fval1 = 0.75f;
  UserDrawnWidget years(&frame, kUserDrawnTemporalDistribution);
  (void)years.grab();  // nothing installed: an empty frame

  int calls = 0;
  // The painter is installed after the widget was built, so the widget must look it up when it
  // paints. Two grabs must give two calls, which shows that no earlier picture is reused.
  setTemporalDistributionPainter([&](QPainter&, void* c, void* n, int w, int h, float fraction, int ps) {
    ++calls;
    EXPECT_EQ(c, &collection);
    EXPECT_EQ(n, &counts);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 206);
    EXPECT_FLOAT_EQ(fraction, 0.75f);
    EXPECT_EQ(ps, 0);
  });
  (void)years.grab();
  (void)years.grab();
  EXPECT_EQ(calls, 2);
}

// Without a drawing the middle of the widget has the same background colour as its corner.
TEST_F(UserDrawnWidgetTest, UnknownKindDrawsNothing) {
  UserDrawnWidget nothing(&frame, 3);
  const QImage shown = nothing.grab().toImage();
  EXPECT_EQ(shown.pixelColor(60, 100), shown.pixelColor(0, 0));
}

}  // namespace
}  // namespace qel
