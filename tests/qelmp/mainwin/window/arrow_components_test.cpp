// Arrows of a SCATTER window of current components in the real main window
// through changes of the variable set: the east (U) and north (V)
// components follow their variables when Add/Delete Variables moves V
// above U or deletes a variable listed before them, and when V is deleted
// the arrows and their unit arrow go together. Judged on the screen: each
// station's arrow starts where its U and V place it in the window's ranges
// and points the way its current runs.
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

#include "platform/cnumeric.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/user_input.h"
#include "tests/qelmp/mainwin/window/variable_list_answers.h"

namespace qel::test {
namespace {

constexpr int kArrowPaletteColour = 5;  // purple: nothing else of the window has its hue
constexpr float kArrowScale = 20.0f;    // cm s-1 per cm of arrow
constexpr char kUnitArrowText[] = "20 cm s-1";

// Three stations whose currents run east, west and north.
struct Current {
  float u, v;
};
constexpr Current kCurrents[] = {{20.0f, 0.0f}, {-20.0f, 0.0f}, {0.0f, 20.0f}};

// Depth, temperature, U and V; each station holds its current at two depths.
void makeCurrentCollection(const std::string& tempDir, const std::string& base) {
  std::vector<ColumnStation> stations;
  for (const Current& current : kCurrents)
    stations.push_back({200.0f + static_cast<float>(stations.size()), -10.0f,
                        {{10.0f, 50.0f}, {5.0f, 4.0f}, {current.u, current.u}, {current.v, current.v}}});
  makeColumnCollection(tempDir, base, {"Depth [m]", "Temperature [~$d~#C]", "U [cm s-1]", "V [cm s-1]"}, stations);
}

class ArrowComponentsTest : public P16CWindowTest {
 protected:
  static constexpr int kAddDeleteVariables = cmd::AddDeleteVariables;
  static constexpr int kScatterMode = cmd::ScatterMode;

  RCollection& collection() { return window->session().collection; }
  WindowSettings& arrowWindow() { return viewModel().window(kViewScatter, 1); }
  int variableNumber(const std::string& label) {
    for (int v = 1; v <= collection().variables().varCount; ++v)
      if (collection().variables().vars[static_cast<size_t>(v)].label == label) return v;
    return 0;
  }

  // SCATTER window 1: V over U, -40..40 each, arrows of U and V in one colour.
  void showArrows() {
    makeCurrentCollection(temp, root.file("cm"));
    ASSERT_EQ(collection().openFile(root.file("cm.var")), 0);
    dispatch(kScatterMode);
    WindowSettings& w = arrowWindow();
    w.xVar = variableNumber("U [cm s-1]");
    w.yVar = variableNumber("V [cm s-1]");
    w.zVar = 0;
    w.xMin = w.yMin = -40.0f;
    w.xMax = w.yMax = 40.0f;
    w.plotMode = 6;
    w.arrowXComponent = static_cast<uint8_t>(w.xVar);
    w.arrowYComponent = static_cast<uint8_t>(w.yVar);
    w.arrowScale = kArrowScale;
    w.arrowColor = 2 + kArrowPaletteColour;
    w.redraw = 1;
    window->views().replot(0);
  }

  // Add/Delete Variables: the row of `label` moved up to row `to`, or
  // deleted when `to` is negative, then OK.
  void changeVariables(const std::string& label, int to) {
    answerVariableListEdit(prompter, label, to);
    chooseCommand(*window, MenuKey::Coll, kAddDeleteVariables);
    ASSERT_EQ(prompter.unusedAnswers(), 0u);
  }

  // The pixel of window coordinates (x, y), from the window's ranges and box.
  QPoint pixelOf(float x, float y) {
    const WindowSettings& w = arrowWindow();
    const float left = static_cast<float>(w.pixelBox[0]), right = static_cast<float>(w.pixelBox[2]);
    const float top = static_cast<float>(w.pixelBox[1]), bottom = static_cast<float>(w.pixelBox[3]);
    return {static_cast<int>(std::lround(left + (x - w.xMin) / (w.xMax - w.xMin) * (right - left))),
            static_cast<int>(std::lround(bottom - (y - w.yMin) / (w.yMax - w.yMin) * (bottom - top)))};
  }

  // The pixels of an arrow around each station's point. An arrow is drawn
  // centred on its point along its direction, its barbs reaching back from
  // the tip to a fifth of its half length past the point, and sideways a
  // fifth of it: its pixels lie along the line of the current, and those
  // off the shaft ahead of the point. Antialiased: a pixel of the arrow's
  // hue (red and blue alike, green well below them).
  struct ArrowPixels {
    int all = 0, alongTheLine = 0, offTheShaft = 0, offTheShaftAhead = 0;
  };
  static bool arrowHue(QRgb c) {
    return std::abs(qRed(c) - qBlue(c)) <= 8 && qGreen(c) + 60 <= qRed(c);
  }
  ArrowPixels arrowPixels(const QImage& image, const Current& current) {
    const WindowSettings& w = arrowWindow();
    const float pixelsPerCm = static_cast<float>(w.pixelBox[2] - w.pixelBox[0]) / w.xLengthCm;
    const float speed = std::hypot(current.u, current.v);
    const float halfLength = 0.5f * speed / kArrowScale * pixelsPerCm;
    const float east = current.u / speed, north = current.v / speed;
    const QPoint at = pixelOf(current.u, current.v);
    ArrowPixels seen;
    const int reach = static_cast<int>(1.6f * halfLength);
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const QPoint p = at + QPoint(dx, dy);
        if (!image.valid(p) || !arrowHue(image.pixel(p))) continue;
        // Screen y runs down, north up.
        const float along = static_cast<float>(dx) * east - static_cast<float>(dy) * north;
        const float across = std::abs(static_cast<float>(dx) * north + static_cast<float>(dy) * east);
        ++seen.all;
        seen.alongTheLine += across <= 0.2f * halfLength + 1.5f ? 1 : 0;
        if (across < 1.5f) continue;
        ++seen.offTheShaft;
        seen.offTheShaftAhead += along > 0.0f ? 1 : 0;
      }
    return seen;
  }

  void expectArrowsPointTheirWay(const std::string& when) {
    const QImage image = grabCanvas();
    for (const Current& current : kCurrents) {
      const ArrowPixels seen = arrowPixels(image, current);
      const std::string arrow = platform::cformat("%s: the arrow at U %g, V %g has ", when.c_str(), current.u, current.v);
      EXPECT_GT(seen.all, 10) << arrow << seen.all << " pixels";
      EXPECT_GE(seen.alongTheLine * 10, seen.all * 9) << arrow << seen.alongTheLine << " of its " << seen.all
                                                      << " pixels along the current's line";
      EXPECT_GE(seen.offTheShaft, 3) << arrow << "no barbs";
      EXPECT_GE(seen.offTheShaftAhead * 10, seen.offTheShaft * 9)
          << arrow << seen.offTheShaftAhead << " of its " << seen.offTheShaft << " barb pixels ahead of its point";
    }
  }
  // Pixels of the arrow's hue in window 1.
  int arrowHuePixels(const QImage& image) {
    const WindowSettings& w = arrowWindow();
    int count = 0;
    for (int y = w.pixelBox[1]; y <= w.pixelBox[3]; ++y)
      for (int x = w.pixelBox[0]; x <= w.pixelBox[2]; ++x)
        count += image.valid(x, y) && arrowHue(image.pixel(x, y)) ? 1 : 0;
    return count;
  }
  // The unit arrows of window 1, by their text.
  std::vector<std::string> unitArrows() {
    std::vector<std::string> texts;
    for (int i = 0; i < gobjectTable().count(); ++i) {
      const GObject& o = gobjectTable().at(i);
      if (o.type == GO_UNITARROW && isAutomaticGObjectOf(o, 1)) texts.push_back(std::get<GOUnitArrow>(o.body).Text);
    }
    return texts;
  }
};

TEST_F(ArrowComponentsTest, ArrowsFollowTheirComponentsAndGoWithTheirUnitArrow) {
  ASSERT_NO_FATAL_FAILURE(showArrows());
  expectArrowsPointTheirWay("as drawn first");
  EXPECT_EQ(unitArrows(), std::vector<std::string>{kUnitArrowText});

  ASSERT_NO_FATAL_FAILURE(changeVariables("V [", 2));
  ASSERT_EQ(variableNumber("V [cm s-1]"), 3);
  expectArrowsPointTheirWay("V moved above U");
  EXPECT_EQ(unitArrows(), std::vector<std::string>{kUnitArrowText});

  ASSERT_NO_FATAL_FAILURE(changeVariables("Temperature", -1));
  ASSERT_EQ(variableNumber("U [cm s-1]"), 3);
  expectArrowsPointTheirWay("a variable before U and V deleted");
  EXPECT_EQ(unitArrows(), std::vector<std::string>{kUnitArrowText});

  ASSERT_NO_FATAL_FAILURE(changeVariables("V [", -1));
  ASSERT_EQ(variableNumber("V [cm s-1]"), 0);
  EXPECT_EQ(arrowHuePixels(grabCanvas()), 0) << "V deleted: neither arrows nor unit arrow";
  EXPECT_EQ(unitArrows(), std::vector<std::string>{}) << "V deleted: no unit arrow";
}

}  // namespace
}  // namespace qel::test
