#pragma once
// The run's status on the main window: the status bar's message field, the
// progress bar of each long operation with the wait cursor, and the canvas,
// whose current-station markers come and go with the run state.
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

#include "qelmp/common/run_status.h"

namespace qel {

class MainWindowUi;

// The least time between two values the bar shows. A long pass lets events
// through four times per 100 ms; painting the bar at each of those turns
// cost it some twenty times what its events did.
inline constexpr std::chrono::milliseconds kBarMoveInterval{50};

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
  // Moves the innermost bar; nothing without one. It shows a new value at
  // most every kBarMoveInterval, the first at once: a value that comes
  // sooner is shown when the interval has passed, by the next move or, when
  // none comes, by the event loop.
  void progressMoved(int percent) override;
  // The wait cursor stays only while an enclosing long operation still runs.
  void progressEnded(const std::string& restoredText, int restoredState) override;

 private:
  void showOnBar(int percent);

  MainWindowUi& ui_;
  std::vector<QPointer<QProgressBar>> bars_;  // innermost last
  QElapsedTimer barMoved_;  // since the innermost bar showed a new value; invalid: none yet
  QTimer waitingMove_;      // shows the value that came too soon
  int waitingPercent_ = 0;
};

}  // namespace qel
