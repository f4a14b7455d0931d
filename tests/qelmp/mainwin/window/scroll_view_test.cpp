// The canvas in its scroll view, on the public P16C section in the real
// main window: the wheel, the scroll bars and a drag of the canvas move the
// view the way they point, a replot keeps the view where it is while a new
// layout shows the page from its top-left corner, and the whole page can be
// brought into view.
#include <QAbstractSlider>
#include <QApplication>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"

namespace qel::test {
namespace {

class ScrollViewTest : public P16CWindowTest {
 protected:
  void SetUp() override {
    P16CWindowTest::SetUp();
    if (IsSkipped()) return;
    openP16C("scroll");
    // A window too small to hold the page legibly leaves room to scroll each way.
    resizeSettled(*window, QSize(480, 360));
    ASSERT_EQ(window->display().canvasScrollable, 1) << "the window is smaller than the canvas";
    ASSERT_GT(vertical()->maximum(), 0);
    ASSERT_GT(horizontal()->maximum(), 0);
    scrollTo(horizontal()->maximum() / 2, vertical()->maximum() / 2);
  }
  QScrollBar* vertical() const { return window->scrollView()->verticalScrollBar(); }
  QScrollBar* horizontal() const { return window->scrollView()->horizontalScrollBar(); }
  QPoint position() const { return {horizontal()->value(), vertical()->value()}; }
  void scrollTo(int x, int y) {
    horizontal()->setValue(x);
    vertical()->setValue(y);
  }
  // The canvas's top-left corner in the visible part of the view.
  QPoint canvasCorner() const { return window->canvas()->mapTo(window->scrollView()->viewport(), QPoint(0, 0)); }
  // The canvas pixel under the middle of the visible part.
  QPoint visibleMiddle() const {
    const QRect shown = window->scrollView()->viewport()->rect();
    return window->canvas()->mapFrom(window->scrollView()->viewport(), shown.center());
  }
  void wheel(QPoint angle) {
    const QPoint at = visibleMiddle();
    QWheelEvent event(QPointF(at), QPointF(window->canvas()->mapToGlobal(at)), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->canvas(), &event);
  }
};

TEST_F(ScrollViewTest, WheelAndScrollBarsMoveTheViewTheWayTheyPoint) {
  // The wheel turned toward the user shows what lies below: the canvas
  // moves up in the view.
  QPoint before = position();
  QPoint corner = canvasCorner();
  wheel(QPoint(0, -120));
  EXPECT_GT(vertical()->value(), before.y());
  EXPECT_LT(canvasCorner().y(), corner.y());
  before = position();
  wheel(QPoint(0, 120));
  EXPECT_LT(vertical()->value(), before.y());
  before = position();
  corner = canvasCorner();
  wheel(QPoint(-120, 0));
  EXPECT_GT(horizontal()->value(), before.x());
  EXPECT_LT(canvasCorner().x(), corner.x());

  // The arrows of the bars step, paging jumps further, each the way it points.
  struct Step {
    QAbstractSlider::SliderAction action;
    int sign;
  };
  for (QScrollBar* bar : {vertical(), horizontal()})
    for (const Step& step : {Step{QAbstractSlider::SliderSingleStepAdd, 1}, Step{QAbstractSlider::SliderSingleStepSub, -1},
                             Step{QAbstractSlider::SliderPageStepAdd, 1}, Step{QAbstractSlider::SliderPageStepSub, -1}}) {
      SCOPED_TRACE(static_cast<int>(step.action));
      const int was = bar->value();
      const QPoint cornerWas = canvasCorner();
      bar->triggerAction(step.action);
      EXPECT_EQ(bar->value() > was ? 1 : bar->value() < was ? -1 : 0, step.sign);
      const int moved = bar == vertical() ? canvasCorner().y() - cornerWas.y() : canvasCorner().x() - cornerWas.x();
      EXPECT_EQ(moved, was - bar->value()) << "the canvas follows the bar";
    }

  // A click on the lower arrow button of the vertical bar.
  const int was = vertical()->value();
  QTest::mouseClick(vertical(), Qt::LeftButton, Qt::NoModifier, QPoint(vertical()->width() / 2, vertical()->height() - 3));
  EXPECT_GT(vertical()->value(), was);
  // The thumb dragged to the bottom shows the bottom of the canvas.
  vertical()->setSliderPosition(vertical()->maximum());
  EXPECT_EQ(canvasCorner().y() + window->canvas()->height(), window->scrollView()->viewport()->height());
}

TEST_F(ScrollViewTest, ReplotsKeepTheViewANewLayoutShowsThePageFromItsCorner) {
  const QPoint at = position();
  window->hitTestCanvas(-1, -1);
  dispatch(cmd::Redraw);  // Redraw (All)
  EXPECT_EQ(position(), at);
  useTemplate(cmd::TemplateScatter6);  // a new layout, larger than the view
  EXPECT_EQ(position(), QPoint(0, 0));
  scrollTo(at.x(), at.y());
  pointAt(1);
  dispatch(cmd::ZoomOut);  // Zoom Out of a window
  EXPECT_EQ(position(), at);
}

// Scrolled to either end, the view shows the canvas's edge; a window as
// large as the canvas shows all of it without scroll bars.
TEST_F(ScrollViewTest, TheWholeCanvasCanBeShown) {
  scrollTo(0, 0);
  EXPECT_EQ(canvasCorner(), QPoint(0, 0));
  scrollTo(horizontal()->maximum(), vertical()->maximum());
  const QWidget* shown = window->scrollView()->viewport();
  EXPECT_EQ(canvasCorner() + QPoint(window->canvas()->width(), window->canvas()->height()),
            QPoint(shown->width(), shown->height()));

  const QRect place = window->scrollView()->geometry();
  window->resize(window->width() + window->canvasLayout().canvasWidth - place.width(),
                 window->height() + window->canvasLayout().canvasHeight - place.height());
  QApplication::processEvents();
  EXPECT_EQ(window->display().canvasScrollable, 0);
  EXPECT_EQ(shown->size(), window->canvas()->size());
  EXPECT_FALSE(vertical()->isVisible());
  EXPECT_FALSE(horizontal()->isVisible());
  EXPECT_EQ(canvasCorner(), QPoint(0, 0));
}

// A left drag on the canvas away from any object moves the canvas with the
// pointer, and picks nothing.
TEST_F(ScrollViewTest, DraggingTheCanvasMovesItWithThePointer) {
  RCanvas* c = window->canvas();
  const QPoint from = visibleMiddle();
  window->hitTestCanvas(from.x(), from.y());
  ASSERT_LT(window->pointer().hitObject, 0);
  const QPoint at = position();
  const int current = window->session().currentStation.cursor().index;
  movePointer(c, from);
  QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, from);
  EXPECT_EQ(window->session().runStatus.runState(), kRunCanvasDrag);
  // The pointer 40 pixels left and 30 up: the canvas goes along, so that the
  // view shows more to the right and below.
  movePointer(c, from - QPoint(40, 30), Qt::LeftButton);
  EXPECT_EQ(position(), at + QPoint(40, 30));
  QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier,
                      c->mapFrom(window->scrollView()->viewport(), window->scrollView()->viewport()->rect().center()));
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
  EXPECT_EQ(window->session().currentStation.cursor().index, current);
}

}  // namespace
}  // namespace qel::test
