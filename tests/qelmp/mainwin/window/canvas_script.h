#pragma once
// Drives an interactive tool of the canvas from inside its modal loop: the
// steps (QTest mouse and key events on the real canvas and main window) run
// one at a time from a timer, each once the tool has taken every entry of
// the key buffer, so that the tool sees each event with the pointer where
// that event left it. A script that does not finish within its time limit
// types Escape and reports that it timed out. The steps of a zoom's rubber
// band come ready made.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/interactive.h"
#include "qelmp/draw/drawing_state.h"

namespace qel::test {

class CanvasScript {
 public:
  explicit CanvasScript(std::vector<std::function<void()>> steps, int limitMs = 20000)
      : steps_(std::move(steps)), limitMs_(limitMs) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    clock_.start();
    timer_.start(2);
  }
  bool finished() const { return next_ == steps_.size(); }
  bool timedOut() const { return timedOut_; }

 private:
  void tick() {
    if (clock_.elapsed() > limitMs_) {
      timedOut_ = true;
      timer_.stop();
      qel::KBAddKey(bromlet::kKeyTyped, bromlet::kKeyEscape, 0);
      return;
    }
    if (!bromlet::KBEmpty || mCGS.idle != 0 || finished()) return;
    steps_[next_++]();
  }

  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
  int limitMs_;
  bool timedOut_ = false;
  QTimer timer_;
  QElapsedTimer clock_;
};

// A pointer move over the widget with the buttons held (none: a hover,
// which QTest makes only by moving the system cursor). A hover moves the
// system cursor there too, where the program looks for a resting pointer.
inline void movePointer(QWidget* widget, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
  if (held == Qt::NoButton) QCursor::setPos(widget->mapToGlobal(at));
  QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, held,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// The steps of a zoom whose rubber band starts on the whole of the window
// it was started over (the current user system): the band's top-right
// corner dragged to `to`, its bottom-left one to `from`, accepted with
// Enter on the main window.
inline std::vector<std::function<void()>> zoomBandSteps(QWidget* canvas, QWidget* window, QPoint from, QPoint to) {
  const auto corner = [](bool high) {
    return QPoint(VX.pixel(high ? VX.umax : VX.umin), VY.pixel(high ? VY.umax : VY.umin));
  };
  return {[=] { movePointer(canvas, corner(true)); },
          [=] { QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, corner(true)); },
          [=] { QTest::mouseMove(canvas, to); },
          [=] { QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to); },
          [=] { movePointer(canvas, corner(false)); },
          [=] { QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, corner(false)); },
          [=] { QTest::mouseMove(canvas, from); },
          [=] { QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from); },
          [=] { QTest::keyClick(window, Qt::Key_Return); }};
}

}  // namespace qel::test
