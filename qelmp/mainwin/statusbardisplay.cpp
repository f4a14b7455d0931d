/*
 * Shows the state of a run on the main window through the message field, a stack of progress bars
 * and the cursor. progressStarted pushes a bar, progressMoved drives the last one and
 * progressEnded pops it, so starts and ends must pair up with the innermost operation ending
 * first. The stack holds QPointers, which turn null when Qt deletes a bar together with its parent
 * widget.
 */
#include "qelmp/mainwin/statusbardisplay.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <string>

#include "platform/gui/paced_progress_bar.h"
#include "platform/latin1.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/mainwindowui.h"
#include "qelmp/views/info/rtxtwin.h"

namespace qel {

StatusBarDisplay::StatusBarDisplay(MainWindowUi& ui) : ui_(ui) {}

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
  auto* bar = new platform::PacedProgressBar(field);
  bar->setRange(0, 100);
  bar->setAlignment(Qt::AlignCenter);
  bar->reset();
  // Leaves a margin of 2 pixels on every side: a field of 200 by 20 gets a bar of 196 by 16.
  bar->setGeometry(2, 2, field->width() - 4, field->height() - 4);
  bar->show();
  bars_.emplace_back(bar);
  ui_.widget().setCursor(Qt::WaitCursor);
}

void StatusBarDisplay::progressMoved(int percent) {
  if (!bars_.empty() && bars_.back()) bars_.back()->moveTo(percent);
}

void StatusBarDisplay::progressEnded(const std::string& restoredText, int restoredState) {
  // Null when no operation is open or its bar is already deleted; the message then stays as it is
  // and the cursor becomes the arrow.
  QProgressBar* bar = bars_.empty() ? nullptr : bars_.back().data();
  if (!bars_.empty()) bars_.pop_back();
  if (!bars_.empty() && bars_.back()) bars_.back()->showNextAtOnce();
  if (bar) {
    delete bar;
    showStatusText(restoredText, StatusPaint::Now);
  }
  ui_.widget().setCursor(bar && restoredState == kRunLongOperation ? Qt::WaitCursor : Qt::ArrowCursor);
}

}  // namespace qel
