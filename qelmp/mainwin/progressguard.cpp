#include "qelmp/mainwin/progressguard.h"

#include "qelmp/mainwin/rappwindow.h"

namespace qel {

ProgressGuard::ProgressGuard(RAppWindow& window, const QString& message)
    : window_(window), bar_(window.startProgress(message, &savedText_, &savedState_)) {}

ProgressGuard::~ProgressGuard() { window_.endProgress(bar_, savedText_, savedState_); }

void ProgressGuard::setProgress(int percent) {
  if (bar_) bar_->setValue(percent);
}

}  // namespace qel
