#include "qelmp/mainwin/toolhost.h"

#include <QEventLoop>
#include <QLabel>
#include <QString>

#include "platform/nested_events.h"
#include "qelmp/mainwin/mainwindowui.h"
#include "qelmp/session/programsession.h"

namespace qel {

RCanvas& MainWindowToolHost::canvas() { return *ui_.canvas(); }
RunStatus& MainWindowToolHost::runStatus() { return session_.runStatus; }

void MainWindowToolHost::setCoordinateText(const QString& text) {
  if (ui_.statusParts().progressLabel) ui_.statusParts().progressLabel->setText(text);
}

// Waiting instead of polling keeps a tool that waits for the user from
// spinning; every mouse move, key and timer wakes it.
void MainWindowToolHost::processToolEvents() { platform::processNestedEvents(QEventLoop::WaitForMoreEvents); }

}  // namespace qel
