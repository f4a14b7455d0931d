#include "qelmp/mainwin/toolhost.h"

#include <QEventLoop>
#include <QLabel>
#include <QString>

#include "platform/nested_events.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/programsession.h"

namespace qel {

RCanvas& MainWindowToolHost::canvas() { return *window_.canvas; }
int MainWindowToolHost::runState() const { return session_.runState; }
void MainWindowToolHost::setRunState(int state) { window_.setRunState(state); }

QString MainWindowToolHost::messageText() const {
  return window_.messageLabel ? window_.messageLabel->text() : QString();
}

void MainWindowToolHost::setMessageText(const QString& text) { window_.setStatusText(text); }

void MainWindowToolHost::setCoordinateText(const QString& text) {
  if (window_.progressLabel) window_.progressLabel->setText(text);
}

// Waiting instead of polling keeps a tool that waits for the user from
// spinning; every mouse move, key and timer wakes it.
void MainWindowToolHost::processToolEvents() { platform::processNestedEvents(QEventLoop::WaitForMoreEvents); }

}  // namespace qel
