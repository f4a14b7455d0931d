/*
 * Carries the status text and run state that startProgress saves across a long operation to
 * endProgress.
 */
#include "qelmp/mainwin/progressguard.h"

#include "qelmp/mainwin/mainwindowui.h"

namespace qel {

ProgressGuard::ProgressGuard(MainWindowUi& ui, const QString& message)
    : ui_(ui), bar_(ui.startProgress(message, &savedText_, &savedState_)) {}

ProgressGuard::~ProgressGuard() { ui_.endProgress(bar_, savedText_, savedState_); }

void ProgressGuard::setProgress(int percent) {
  // The QPointer reads null once the bar is deleted, so later reports do nothing.
  if (bar_) bar_->setValue(percent);
}

}  // namespace qel
