/*
 * Checks the canvas widget by sending it mouse events and looking at what they change. A fake host
 * answers the canvas's questions and records the scrolls and other requests it receives. Mouse
 * input ends up in the shared key buffer while an interactive routine is active, or in a canvas
 * drag when the host says the canvas can scroll. Other tests compare the stored image with what
 * the widget shows on the screen.
 */
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/tool_overlay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <memory>
#include <vector>

#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/drawing_state.h"

namespace qel::test {
namespace {

// Starts idle with the text "Ready", the values a drag has to bring back. It overrides only part
// of CanvasHost and relies on the interface having bodies for the rest, so a new pure virtual
// function there must be added here too.
struct FakeHost final : CanvasHost {
  FakeHost() {
    status.setRunState(kRunIdle);
    status.setStatusText("Ready");
  }
  RunStatus status;
  bool scrollable = false;
  // Only recorded: the canvas does not really move under the pointer, which matters for the
  // offsets expected in the drag test.
  std::vector<QPoint> scrolls;
  RunStatus& runStatus() override { return status; }
  bool canvasScrollable() const override { return scrollable; }
  void scrollCanvasBy(int dx, int dy) override { scrolls.emplace_back(dx, dy); }
  int hitTest(int x, int y) override {
    hits.emplace_back(x, y);
    return hitWindow;
  }
  void openContextMenu(const QPoint& global) override { menus.push_back(global); }
  void plotPickedStation() override { ++plotted; }
  bool pressOnGraphicsObject() override { return objectUnderPointer; }
  int hitWindow = -1;
  bool objectUnderPointer = false;
  std::vector<QPoint> hits, menus;
  int plotted = 0;
};

// One key buffer entry. In these tests type 1 or 2 is a left or right press and -1 a release, each
// with a position; type 0 is a key, with its code in one.
struct Entry {
  int type, one, two;
  bool operator==(const Entry&) const = default;
};

class CanvasWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key buffer, the pointer position and the idle flag are globals that outlive a test, so
    // each test sets them again before its canvas exists.
    bromlet::KBInitialize();
    bromlet::CM_Xpos = bromlet::CM_Ypos = bromlet::CM_Bstatus = 0;
    mCGS.idle = 1;
    canvas = std::make_unique<RCanvas>(&view, &host, 0, 0, 200, 100, QColor(255, 255, 255));
    // As the main window sets it: moves arrive without a button held.
    canvas->setMouseTracking(true);
  }
  void TearDown() override {
    // Destroys the canvas while the view and host it was given still exist.
    canvas.reset();
    mCGS.idle = 1;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
  // Delivers the event directly, so its effects can be checked as soon as this returns. As in Qt,
  // held is the set of buttons down after the event: a press includes its own button, a release
  // does not, and a move passes NoButton as its button.
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held = Qt::NoButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), QPointF(canvas->mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(canvas.get(), &event);
  }
  void click(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    send(QEvent::MouseButtonPress, at, button, button, modifiers);
    send(QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
  }
  // Takes out everything waiting, so a second call returns only what came in since the first.
  std::vector<Entry> keys() {
    std::vector<Entry> entries;
    while (!bromlet::KBEmpty) {
      Entry e{};
      bromlet::KBGetKey(&e.type, &e.one, &e.two);
      entries.push_back(e);
    }
    return entries;
  }
  QWidget view;
  FakeHost host;
  std::unique_ptr<RCanvas> canvas;
};

TEST_F(CanvasWidgetTest, ImageOfTheWholeCanvasClearedToTheBackgroundWithoutClipping) {
  EXPECT_EQ(canvas->pixmap->size(), QSize(200, 100));
  EXPECT_EQ(canvas->size(), QSize(200, 100));
  EXPECT_EQ(canvas->objectName(), "canvas");
  EXPECT_EQ(canvas->pixmap->pixelColor(199, 99), QColor(255, 255, 255));
  // The red fill stays inside this 10 x 10 corner. The clear must drop the clip, or the far corner
  // (199, 99) would not turn blue.
  canvas->painter->setClipRect(QRect(0, 0, 10, 10));
  canvas->painter->fillRect(canvas->pixmap->rect(), Qt::red);
  canvas->background = QColor(0, 0, 255);
  canvas->clear();
  EXPECT_FALSE(canvas->painter->hasClipping());
  EXPECT_EQ(canvas->pixmap->pixelColor(5, 5), QColor(0, 0, 255));
  EXPECT_EQ(canvas->pixmap->pixelColor(199, 99), QColor(0, 0, 255));
}

// A tool's rectangle, handles, points and outline lie over the image on the
// screen only; the image itself stays the plot.
TEST_F(CanvasWidgetTest, PaintShowsTheImageWithTheToolOverlayOnTop) {
  canvas->painter->fillRect(canvas->pixmap->rect(), Qt::white);
  ToolOverlay& overlay = canvas->toolOverlay;
  overlay.boxShown = true;
  // A QRect built from two points includes both, so (60, 40) lies on the drawn edge.
  overlay.box = QRect(QPoint(20, 10), QPoint(60, 40));
  // Covers columns 38 to 41 and rows 6 to 9, above the box's top edge at row 10. The red found at
  // (39, 7) can therefore only come from the handle.
  overlay.handles = {QRect(38, 6, 4, 4)};
  overlay.points = {{100, 50}};
  // The pointer is 50 pixels right of the last point, which puts (130, 50) on the line between
  // them and well clear of the circle.
  overlay.pointer = {150, 50};
  overlay.pointColour = Qt::blue;
  overlay.outline = {{10, 90}, {190, 90}};
  overlay.outlineColour = Qt::black;
  // The overlay is drawn for whatever it holds, not for a certain run state, so the same picture
  // is expected in all four.
  for (int state : {kRunIdle, kRunZoom, kRunColourZoom, kRunPointEntry}) {
    SCOPED_TRACE(state);
    host.status.setRunState(state);
    const QImage shown = canvas->grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 25), QColor(255, 0, 0)) << "left edge";
    EXPECT_EQ(shown.pixelColor(60, 40), QColor(255, 0, 0)) << "bottom-right corner";
    EXPECT_EQ(shown.pixelColor(40, 25), QColor(Qt::white)) << "inside stays the image";
    EXPECT_EQ(shown.pixelColor(39, 7), QColor(255, 0, 0)) << "handle square";
    EXPECT_EQ(shown.pixelColor(104, 50), QColor(Qt::blue)) << "circle round the point";
    EXPECT_EQ(shown.pixelColor(130, 50), QColor(Qt::blue)) << "line on to the pointer";
    EXPECT_EQ(shown.pixelColor(10, 90), QColor(Qt::black)) << "outline";
  }
  // The grab showed red here, but the stored image must still be white, or the overlay would
  // become part of the plot.
  EXPECT_EQ(canvas->pixmap->pixelColor(20, 25), QColor(Qt::white));
  overlay.clear();
  EXPECT_EQ(canvas->grab().toImage().pixelColor(20, 25), QColor(Qt::white));
}

TEST_F(CanvasWidgetTest, InteractiveRoutinesReadTheMouseThroughTheKeyBuffer) {
  // Marks an interactive routine as active; with idle at 1 the same clicks leave the key buffer
  // empty.
  mCGS.idle = 0;
  // The press records the position known before it as the click position,
  // and the release reports that.
  send(QEvent::MouseMove, {7, 8}, Qt::NoButton);
  click({10, 20}, Qt::LeftButton);
  // The press carries its own position, (10, 20), but the release carries the click position,
  // which is where the move before it left the pointer.
  EXPECT_EQ(keys(), (std::vector<Entry>{{1, 10, 20}, {-1, 7, 8}}));
  EXPECT_EQ(bromlet::CM_Bstatus, 0);
  EXPECT_EQ(gMouseButton, 1);

  // A right press outside point entry is Escape; during point entry a
  // right-button entry. The left button with Alt is a right click.
  host.status.setRunState(kRunZoom);
  // Outside point entry this sends key 27 and leaves the button state at 0, as no right button is
  // taken as held.
  send(QEvent::MouseButtonPress, {30, 40}, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(bromlet::CM_Bstatus, 0);
  host.status.setRunState(kRunPointEntry);
  send(QEvent::MouseButtonPress, {31, 41}, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
  EXPECT_EQ(bromlet::CM_Bstatus, 2);
  EXPECT_EQ(keys(), (std::vector<Entry>{{0, 27, 0}, {2, 31, 41}}));

  send(QEvent::MouseButtonDblClick, {50, 60}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonDblClick, {50, 60}, Qt::RightButton, Qt::RightButton);
  // A left double click gives key 13, the code of Enter, and a right one adds nothing.
  EXPECT_EQ(keys(), (std::vector<Entry>{{0, 13, 0}}));
}

TEST_F(CanvasWidgetTest, WithoutAnInteractiveRoutineTheMouseOnlyMovesThePointerState) {
  // A move takes the button state from the buttons held, here 2 for the right one.
  send(QEvent::MouseMove, {3, 4}, Qt::NoButton, Qt::RightButton);
  EXPECT_EQ(bromlet::CM_Xpos, 3);
  EXPECT_EQ(bromlet::CM_Bstatus, 2);
  click({10, 20}, Qt::LeftButton);
  click({10, 20}, Qt::RightButton);
  send(QEvent::MouseButtonDblClick, {10, 20}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(keys().empty());
  // A press records the position known before it. The first press would record the move's (3, 4);
  // the ones after it find the pointer already at (10, 20).
  EXPECT_EQ(gClickX, 10);
  EXPECT_EQ(gClickY, 20);
}

TEST_F(CanvasWidgetTest, DraggingAScrollableCanvasScrollsItUnderThePointer) {
  host.scrollable = true;
  send(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(host.status.runState(), kRunCanvasDrag);
  // The state to return to is kept apart from the drag state, and the release goes back to it.
  EXPECT_EQ(host.status.savedRunState(), kRunIdle);
  EXPECT_EQ(host.status.statusText(), "Move Canvas ...");
  // Stops here if no cursor was set, since the next line reads through the pointer.
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
  // Each offset is the press position minus the pointer: 50 - 40 = 10 and 50 - 55 = -5, then 50 -
  // 45 = 5 and 50 - 52 = -2. Measured from the previous move, the second would be (-5, 3).
  send(QEvent::MouseMove, {40, 55}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseMove, {45, 52}, Qt::NoButton, Qt::LeftButton);
  // The grabbed point stays where it was pressed.
  EXPECT_EQ(host.scrolls, (std::vector<QPoint>{{10, -5}, {5, -2}}));
  send(QEvent::MouseButtonRelease, {45, 52}, Qt::LeftButton);
  EXPECT_EQ(host.status.runState(), kRunIdle);
  EXPECT_EQ(host.status.statusText(), "Ready");
  // The drag must take off the one cursor it set, or the whole application would keep the move
  // cursor.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A drag needs a canvas larger than its view, a state that allows it and neither Ctrl nor Shift.
// Each row breaks one of these and keeps the others.
TEST_F(CanvasWidgetTest, NoDragWithModifiersInOtherStatesOrOnACanvasThatFitsItsView) {
  struct Case {
    bool scrollable;
    int state;
    Qt::KeyboardModifiers modifiers;
  };
  const Case cases[] = {{true, kRunIdle, Qt::ControlModifier},
                        {true, kRunIdle, Qt::ShiftModifier},
                        {true, kRunLayoutView, Qt::NoModifier},
                        {false, kRunIdle, Qt::NoModifier}};
  for (const Case& c : cases) {
    host.scrollable = c.scrollable;
    host.status.setRunState(c.state);
    click({50, 50}, Qt::LeftButton, c.modifiers);
    EXPECT_EQ(host.status.runState(), c.state);
    EXPECT_EQ(host.status.statusText(), "Ready");
  }
  // A press on a graphics object belongs to the object.
  host.scrollable = true;
  host.status.setRunState(kRunIdle);
  // The host now claims the press for an object, though the canvas can scroll and the state is
  // idle.
  host.objectUnderPointer = true;
  click({50, 50}, Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(host.status.runState(), kRunIdle);
  EXPECT_EQ(host.status.statusText(), "Ready");
  host.objectUnderPointer = false;
  // Running with no collection open, a drag still starts.
  host.scrollable = true;
  host.status.setRunState(kRunNoCollection);
  send(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(host.status.runState(), kRunCanvasDrag);
  send(QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton);
  // The release returns to the state before the press, not simply to idle.
  EXPECT_EQ(host.status.runState(), kRunNoCollection);
}

}  // namespace
}  // namespace qel::test
