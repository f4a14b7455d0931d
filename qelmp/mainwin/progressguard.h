#pragma once
// The progress display of one long operation, for the lifetime of the guard:
// the constructor shows the message and the bar, sets the run state to long
// operation and the wait cursor, and clears the abort flag; the destructor
// puts back the status text and run state it found, on every way out.
#include <QPointer>
#include <QProgressBar>
#include <QString>

namespace qel {

class MainWindowUi;

class ProgressGuard {
 public:
  ProgressGuard(MainWindowUi& ui, const QString& message);
  ~ProgressGuard();
  ProgressGuard(const ProgressGuard&) = delete;
  ProgressGuard& operator=(const ProgressGuard&) = delete;

  // Percent done, 0..100.
  void setProgress(int percent);
  QProgressBar* bar() const { return bar_; }

 private:
  MainWindowUi& ui_;
  QString savedText_;  // filled by the start, so declared before bar_
  int savedState_ = 0;
  QPointer<QProgressBar> bar_;
};

}  // namespace qel
