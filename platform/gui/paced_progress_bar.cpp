#include "platform/gui/paced_progress_bar.h"

#include <QObject>
#include <QWidget>

namespace qel::platform {

PacedProgressBar::PacedProgressBar(QWidget* parent) : QProgressBar(parent) {
  waitingMove_.setSingleShot(true);
  // A coarse timer may fire a twentieth of its interval early.
  waitingMove_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&waitingMove_, &QTimer::timeout, this, [this] { showValue(waitingPercent_); });
}

void PacedProgressBar::moveTo(int percent) {
  if (percent == value()) {
    waitingMove_.stop();  // what waited is older than what the bar shows
    return;
  }
  const std::chrono::milliseconds since(moved_.isValid() ? moved_.elapsed() : kBarMoveInterval.count());
  if (since >= kBarMoveInterval) {
    showValue(percent);
    return;
  }
  waitingPercent_ = percent;
  if (!waitingMove_.isActive()) waitingMove_.start(kBarMoveInterval - since);
}

void PacedProgressBar::showNextAtOnce() {
  moved_.invalidate();
  waitingMove_.stop();
}

void PacedProgressBar::showValue(int percent) {
  waitingMove_.stop();
  setValue(percent);
  moved_.start();
}

}  // namespace qel::platform
