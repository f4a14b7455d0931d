#pragma once
// Drives an interactive tool of the canvas from inside its modal loop: the
// steps (QTest mouse and key events on the real canvas and main window) run
// one at a time from a timer, each once the tool has taken every entry of
// the key buffer, so that the tool sees each event with the pointer where
// that event left it. A script that does not finish within its time limit
// types Escape and reports that it timed out.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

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
// which QTest makes only by moving the system cursor).
inline void movePointer(QWidget* widget, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
  QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, held,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

}  // namespace qel::test
