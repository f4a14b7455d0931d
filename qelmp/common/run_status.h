#pragma once
// The run's status: what the program is doing (run state, and the state a
// canvas drag goes back to), which kind of layout it shows (view mode),
// whether a command file runs it (batch mode), the user's request to stop a
// long operation (abort flag), the status text and the progress of long
// operations, which nest. One display, the main window's, shows it; a run
// without a window has none or records it.
#include <string>
#include <vector>

#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"

namespace qel {

// Whether a new status text is painted at once, before the work that
// follows it, or with the next repaint of the window.
enum class StatusPaint { Now, Later };

class RunStatusDisplay {
 public:
  virtual void runStateChanged(int from, int to) = 0;
  virtual void showStatusText(const std::string& text, StatusPaint paint) = 0;
  // A long operation begins with its message in the status text; the run
  // state turns to long operation right after.
  virtual void progressStarted(const std::string& message) = 0;
  virtual void progressMoved(int percent) = 0;
  // The innermost long operation ended: its text is back, and the run
  // state it found is set right after.
  virtual void progressEnded(const std::string& restoredText, int restoredState) = 0;

 protected:
  ~RunStatusDisplay() = default;
};

class RunStatus {
 public:
  // The display stays the caller's; null: none.
  void setDisplay(RunStatusDisplay* display) { display_ = display; }

  int runState() const { return runState_; }
  void setRunState(int state);
  // The state a canvas drag started in, set again when it ends.
  int savedRunState() const { return savedRunState_; }
  void setSavedRunState(int state) { savedRunState_ = state; }
  // A ViewMode.
  int viewMode() const { return viewMode_; }
  void setViewMode(int mode) { viewMode_ = mode; }
  // 1 interactive, 2 while a batch command file runs.
  int batchMode() const { return batchMode_; }
  void setBatchMode(int mode) { batchMode_ = mode; }
  bool abortFlag() const { return abortFlag_; }
  void setAbortFlag(bool on) { abortFlag_ = on; }

  // Latin-1, as every text of the program.
  const std::string& statusText() const { return statusText_; }
  void setStatusText(const std::string& text, StatusPaint paint = StatusPaint::Now);

  // A long operation: start shows message, clears the abort flag and sets
  // the run state to long operation; end puts back the status text and run
  // state that its start found. Each end closes the operation started last;
  // an end without a start changes nothing.
  void startProgress(const std::string& message);
  // Percent done of the innermost operation, 0..100; the display shows it
  // where it shows a running operation.
  void setProgress(int percent);
  void endProgress();
  bool progressRunning() const { return !progress_.empty(); }

 private:
  struct Restore {
    std::string statusText;
    int runState;
  };

  RunStatusDisplay* display_ = nullptr;
  int runState_ = kRunNoCollection;
  int savedRunState_ = kRunNoCollection;
  int viewMode_ = kViewMap;
  int batchMode_ = 1;
  bool abortFlag_ = false;
  std::string statusText_;
  std::vector<Restore> progress_;
};

// Shows a long operation's progress for its lifetime, and ends it on every
// way out.
class ScopedProgress {
 public:
  ScopedProgress(RunStatus& status, const std::string& message) : status_(status) { status_.startProgress(message); }
  ~ScopedProgress() { status_.endProgress(); }
  ScopedProgress(const ScopedProgress&) = delete;
  ScopedProgress& operator=(const ScopedProgress&) = delete;

  void setProgress(int percent) { status_.setProgress(percent); }

 private:
  RunStatus& status_;
};

}  // namespace qel
