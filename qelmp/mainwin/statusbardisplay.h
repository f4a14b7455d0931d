#pragma once
// The run's status on the main window: the status bar's message field, the
// progress bar of each long operation with the wait cursor, and the canvas,
// whose current-station markers come and go with the run state.
#include <QPointer>
#include <string>
#include <vector>

#include "platform/gui/paced_progress_bar.h"
#include "qelmp/common/run_status.h"

namespace qel {

class MainWindowUi;

class StatusBarDisplay final : public RunStatusDisplay {
 public:
  explicit StatusBarDisplay(MainWindowUi& ui);
  ~StatusBarDisplay() = default;
  StatusBarDisplay(const StatusBarDisplay&) = delete;
  StatusBarDisplay& operator=(const StatusBarDisplay&) = delete;

  // Only the canvas's markers depend on the run state: it is painted again
  // when they come or go, and not otherwise.
  void runStateChanged(int from, int to) override;
  void showStatusText(const std::string& text, StatusPaint paint) override;
  void progressStarted(const std::string& message) override;
  // Moves the innermost bar, at its pace (PacedProgressBar); nothing without
  // one.
  void progressMoved(int percent) override;
  // The enclosing bar shows its next value at once. The wait cursor stays
  // only while an enclosing long operation still runs.
  void progressEnded(const std::string& restoredText, int restoredState) override;

 private:
  MainWindowUi& ui_;
  std::vector<QPointer<platform::PacedProgressBar>> bars_;  // innermost last
};

}  // namespace qel
