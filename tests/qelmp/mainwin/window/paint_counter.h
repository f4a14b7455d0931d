#pragma once
// Counts the paint events a widget receives while the counter lives: what
// the screen shows of it is painted anew.
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace qel::test {

class PaintCounter : public QObject {
 public:
  PaintCounter(QWidget* widget, int& count) : widget_(widget), count_(count) { widget->installEventFilter(this); }
  ~PaintCounter() override { widget_->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count_;
    return false;
  }

 private:
  QWidget* widget_;
  int& count_;
};

}  // namespace qel::test
