// The canvas's picking and hover: a left release picks in idle state where
// the pointer was before the press, unless the press dragged the canvas
// away; the hover timer runs over the map while gazetteer features are
// shown and stops at a press, a rest counts only where the pointer still
// is, and an open popup closes when the pointer leaves its place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QTimer>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "bromlet/lifecycle.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "tests/support/timeouts.h"

namespace qel::test {
namespace {

struct Pick {
  int x, y;
  bool offerChoice;
  bool operator==(const Pick&) const = default;
};

struct PickingCanvasHost final : CanvasHost {
  PickingCanvasHost() { status.setRunState(kRunIdle); }
  RunStatus status;
  bool scrollable = false;
  int window = 0;  // what the hit test finds
  bool popup = false, gazetteer = true;
  int key = 2;
  int closes = 0;
  std::vector<Pick> picks;
  std::vector<QPoint> hovers;
  RunStatus& runStatus() override { return status; }
  bool canvasScrollable() const override { return scrollable; }
  void scrollCanvasBy(int, int) override {}
  int hitTest(int, int) override { return window; }
  void openContextMenu(const QPoint&) override {}
  void plotPickedStation() override {}
  bool pressOnGraphicsObject() override { return false; }
  void pickAt(int x, int y, bool offerChoice) override { picks.push_back({x, y, offerChoice}); }
  bool popupOpen() const override { return popup; }
  void closePopupWindow() override {
    popup = false;
    ++closes;
  }
  bool gazetteerShown() const override { return gazetteer; }
  int hoverKey() const override { return key; }
  void setHoverKey(int k) override { key = k; }
  void showGazetteerPopup(int x, int y) override { hovers.emplace_back(x, y); }
};

class CanvasPickingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bromlet::CM_Xpos = bromlet::CM_Ypos = bromlet::CM_Bstatus = 0;
    mCGS.idle = 1;
    canvas = std::make_unique<RCanvas>(&view, &host, 0, 0, 200, 100, QColor(255, 255, 255));
    // As the main window sets it: moves arrive without a button held.
    canvas->setMouseTracking(true);
  }
  void TearDown() override {
    canvas.reset();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(canvas->mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(canvas.get(), &event);
  }
  void moveThenClick(QPoint rest, QPoint press, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    send(QEvent::MouseMove, rest, Qt::NoButton);
    send(QEvent::MouseButtonPress, press, Qt::LeftButton, modifiers);
    send(QEvent::MouseButtonRelease, press, Qt::LeftButton, modifiers);
  }
  QWidget view;
  PickingCanvasHost host;
  std::unique_ptr<RCanvas> canvas;
};

TEST_F(CanvasPickingTest, ALeftReleaseInIdleStatePicksWhereThePointerRested) {
  moveThenClick({20, 30}, {20, 30});
  moveThenClick({40, 50}, {41, 52}, Qt::ShiftModifier);
  moveThenClick({60, 70}, {60, 70}, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(host.picks, (std::vector<Pick>{{20, 30, false}, {40, 50, true}, {60, 70, true}}));
  host.picks.clear();
  for (int state : {kRunNoCollection, kRunLayoutView, kRunPointEntry}) {
    host.status.setRunState(state);
    moveThenClick({20, 30}, {20, 30});
  }
  host.status.setRunState(kRunIdle);
  send(QEvent::MouseButtonPress, {20, 30}, Qt::RightButton);
  send(QEvent::MouseButtonRelease, {20, 30}, Qt::RightButton);
  EXPECT_TRUE(host.picks.empty()) << "only a left release in idle state picks";
}

// On a canvas larger than its view the press drags; the release still picks
// when the pointer rested within 20 squared pixels of the press.
TEST_F(CanvasPickingTest, ADragPicksOnlyNearWhereItStarted) {
  host.scrollable = true;
  moveThenClick({100, 50}, {104, 51});  // 17 squared pixels
  moveThenClick({100, 50}, {104, 52});  // 20
  EXPECT_EQ(host.picks, (std::vector<Pick>{{100, 50, false}}));
  EXPECT_EQ(host.status.runState(), kRunIdle);
}

TEST_F(CanvasPickingTest, TheHoverTimerRunsOverTheMapWithGazetteerFeatures) {
  send(QEvent::MouseMove, {30, 40}, Qt::NoButton);
  EXPECT_TRUE(canvas->hoverTimer.isActive());
  EXPECT_EQ(canvas->hoverTimer.interval(), 500);
  EXPECT_TRUE(canvas->hoverTimer.isSingleShot());
  canvas->hoverTimer.stop();
  host.gazetteer = false;
  send(QEvent::MouseMove, {31, 40}, Qt::NoButton);
  EXPECT_FALSE(canvas->hoverTimer.isActive());
  host.gazetteer = true;
  host.window = 3;  // a data window
  send(QEvent::MouseMove, {32, 40}, Qt::NoButton);
  EXPECT_FALSE(canvas->hoverTimer.isActive());
  host.window = 0;
  const auto rest = [&](QPoint sentAt, QPoint pointer) {
    QCursor::setPos(canvas->mapToGlobal(pointer));
    send(QEvent::MouseMove, sentAt, Qt::NoButton);
    ASSERT_TRUE(canvas->hoverTimer.isActive());
    QEventLoop loop;
    QObject::connect(&canvas->hoverTimer, &QTimer::timeout, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
  };
  rest({33, 41}, {33, 41});
  EXPECT_EQ(host.hovers, (std::vector<QPoint>{{33, 41}}));
  // A move sent where the pointer no longer is (a redraw's, after a click,
  // a menu or a dialog) is no rest there; within 3 pixels it is.
  host.hovers.clear();
  rest({60, 41}, {160, 80});
  rest({60, 41}, {63, 38});
  EXPECT_EQ(host.hovers, (std::vector<QPoint>{{60, 41}}));
  // A press, of either button, is no rest.
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    send(QEvent::MouseMove, {34, 41}, Qt::NoButton);
    send(QEvent::MouseButtonPress, {34, 41}, button);
    EXPECT_FALSE(canvas->hoverTimer.isActive()) << button;
    send(QEvent::MouseButtonRelease, {34, 41}, button);
  }
}

TEST_F(CanvasPickingTest, AnOpenPopupClosesWhenThePointerLeavesItsPlace) {
  send(QEvent::MouseMove, {50, 50}, Qt::NoButton);
  host.popup = true;
  send(QEvent::MouseMove, {53, 47}, Qt::NoButton);
  EXPECT_EQ(host.closes, 0) << "within 3 pixels";
  send(QEvent::MouseMove, {54, 50}, Qt::NoButton);
  EXPECT_EQ(host.closes, 1);
  host.popup = true;
  host.window = -1;
  send(QEvent::MouseMove, {50, 50}, Qt::NoButton);
  EXPECT_EQ(host.closes, 2) << "off the map";
  // Coming over from the text strip closes the strip's popup.
  host.popup = true;
  host.window = 0;
  host.key = 1;
  send(QEvent::MouseMove, {54, 50}, Qt::NoButton);  // where the hover last rested
  EXPECT_EQ(host.closes, 3);
  EXPECT_EQ(host.key, 2);
}

}  // namespace
}  // namespace qel::test
