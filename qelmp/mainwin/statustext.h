#pragma once
// The status-bar message that file and process operations show while they
// run; the main window provides it, tests record it.
#include <string>

namespace qel {

class StatusText {
 public:
  virtual ~StatusText() = default;
  virtual std::string text() const = 0;
  virtual void setText(const std::string& text) = 0;
};

// Shows a message for its lifetime and then puts the previous text back.
class ScopedStatusText {
 public:
  ScopedStatusText(StatusText& status, const std::string& message) : status_(status), saved_(status.text()) {
    status_.setText(message);
  }
  ~ScopedStatusText() { status_.setText(saved_); }
  ScopedStatusText(const ScopedStatusText&) = delete;
  ScopedStatusText& operator=(const ScopedStatusText&) = delete;

 private:
  StatusText& status_;
  std::string saved_;
};

}  // namespace qel
