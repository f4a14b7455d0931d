#pragma once
// A progress bar that shows a new value at most every kBarMoveInterval, the
// first at once: a value that comes sooner is shown when the interval has
// passed, by the next move or, when none comes, by the event loop. Setting
// a bar's value paints it at once, and a long pass moves its bar at every
// turn of the event loop: between two turns the pass has pushed the
// painting code out of the processor's caches, and a turn that paints the
// bar cost some ten times what its events did.
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>
#include <chrono>

class QWidget;

namespace qel::platform {

// The least time between two values a bar shows: ten a second still move
// smoothly, and a long pass lets events through four times as often.
inline constexpr std::chrono::milliseconds kBarMoveInterval{100};

class PacedProgressBar : public QProgressBar {
 public:
  explicit PacedProgressBar(QWidget* parent = nullptr);

  void moveTo(int percent);
  // The next move shows at once (a bar that comes back into use).
  void showNextAtOnce();

 private:
  void showValue(int percent);

  QElapsedTimer moved_;  // since the bar showed a new value; invalid: none yet
  QTimer waitingMove_;   // shows the value that came too soon
  int waitingPercent_ = 0;
};

}  // namespace qel::platform
