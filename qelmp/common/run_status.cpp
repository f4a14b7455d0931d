/*
 * Holds the run state and status text, tells the display, when there is one, of changes, and
 * stacks what startProgress found so that nested operations unwind in reverse order.
 */
#include "qelmp/common/run_status.h"

#include <string>

namespace qel {

void RunStatus::setRunState(int state) {
  const int from = runState_;
  runState_ = state;
  if (display_) display_->runStateChanged(from, state);
}

void RunStatus::setStatusText(const std::string& text, StatusPaint paint) {
  statusText_ = text;
  if (display_) display_->showStatusText(text, paint);
}

void RunStatus::startProgress(const std::string& message) {
  progress_.push_back({statusText_, runState_});
  statusText_ = message;
  if (display_) display_->progressStarted(message);
  abortFlag_ = false;
  setRunState(kRunLongOperation);
}

void RunStatus::setProgress(int percent) {
  if (display_) display_->progressMoved(percent);
}

void RunStatus::endProgress() {
  if (progress_.empty()) return;
  // Copied before the pop, which destroys the entry; the display call and the state change below
  // still need it.
  const Restore restore = progress_.back();
  progress_.pop_back();
  statusText_ = restore.statusText;
  if (display_) display_->progressEnded(restore.statusText, restore.runState);
  setRunState(restore.runState);
}

}  // namespace qel
