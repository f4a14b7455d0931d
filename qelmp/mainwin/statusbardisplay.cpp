#include "qelmp/mainwin/statusbardisplay.h"

#include <QLabel>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <string>

#include "platform/latin1.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/mainwindowui.h"
#include "qelmp/views/info/rtxtwin.h"

namespace qel {

StatusBarDisplay::StatusBarDisplay(MainWindowUi& ui) : ui_(ui) {
  waitingMove_.setSingleShot(true);
  // A coarse timer may fire a twentieth of its interval early.
  waitingMove_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&waitingMove_, &QTimer::timeout, [this] { showOnBar(waitingPercent_); });
}

void StatusBarDisplay::runStateChanged(int from, int to) {
  if (ui_.canvas() && showsCurrentStation(to) != showsCurrentStation(from)) ui_.canvas()->update();
}

void StatusBarDisplay::showStatusText(const std::string& text, StatusPaint paint) {
  QLabel* label = ui_.statusParts().messageLabel;
  if (!label) return;
  label->setText(platform::toQString(text));
  if (paint == StatusPaint::Now) label->repaint();
}

// What the operation draws first shows before it starts: the message, the
// text strip and the canvas are painted now.
void StatusBarDisplay::progressStarted(const std::string& message) {
  showStatusText(message, StatusPaint::Now);
  if (ui_.txtWin()) ui_.txtWin()->repaint();
  if (ui_.canvas()) ui_.canvas()->repaint();
  QLabel* field = ui_.statusParts().progressLabel;
  auto* bar = new QProgressBar(field);
  bar->setRange(0, 100);
  bar->setAlignment(Qt::AlignCenter);
  bar->reset();
  bar->setGeometry(2, 2, field->width() - 4, field->height() - 4);
  bar->show();
  bars_.emplace_back(bar);
  barMoved_.invalidate();
  waitingMove_.stop();
  ui_.widget().setCursor(Qt::WaitCursor);
}

void StatusBarDisplay::progressMoved(int percent) {
  if (bars_.empty() || !bars_.back()) return;
  if (percent == bars_.back()->value()) {
    waitingMove_.stop();  // what waited is older than what the bar shows
    return;
  }
  const std::chrono::milliseconds since(barMoved_.isValid() ? barMoved_.elapsed() : kBarMoveInterval.count());
  if (since >= kBarMoveInterval) {
    showOnBar(percent);
    return;
  }
  waitingPercent_ = percent;
  if (!waitingMove_.isActive()) waitingMove_.start(kBarMoveInterval - since);
}

// Setting the value paints the bar at once.
void StatusBarDisplay::showOnBar(int percent) {
  waitingMove_.stop();
  if (bars_.empty() || !bars_.back()) return;
  bars_.back()->setValue(percent);
  barMoved_.start();
}

void StatusBarDisplay::progressEnded(const std::string& restoredText, int restoredState) {
  QProgressBar* bar = bars_.empty() ? nullptr : bars_.back().data();
  if (!bars_.empty()) bars_.pop_back();
  // The enclosing bar shows its next value at once.
  barMoved_.invalidate();
  waitingMove_.stop();
  if (bar) {
    delete bar;
    showStatusText(restoredText, StatusPaint::Now);
  }
  ui_.widget().setCursor(bar && restoredState == kRunLongOperation ? Qt::WaitCursor : Qt::ArrowCursor);
}

}  // namespace qel
