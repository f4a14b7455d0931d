#pragma once
// The protocol every interactive routine follows: its prompt in status part
// 0, the idle flag cleared and the key buffer emptied while it runs, one
// host message per turn, and at the end the capture released, the status
// bar put back, the key buffer emptied, the view repainted and the arrow
// cursor shown.
#include <string>

#include "bromlet/host_window.h"

namespace bromlet::draw {

class InteractiveSession {
 public:
  explicit InteractiveSession(const char* prompt);
  ~InteractiveSession();
  InteractiveSession(const InteractiveSession&) = delete;
  InteractiveSession& operator=(const InteractiveSession&) = delete;

  // True while the routine runs (the idle flag is 0).
  bool running() const;
  // Ends the routine at the end of this turn.
  void stop();
  // Takes one message from the host (Quit when there is no host window).
  HostEvent next();
  // Text of status part 1 (cleared at the end).
  void status1(const std::string& text);
  // Mouse capture for the drawing window with a cursor, or released.
  void capture(CursorShape cursor);
  void release();
  // Puts status part 0 back before the end.
  void restoreStatus();
  // The drawing window's surface for feedback; null when there is none.
  static RasterSurface* windowSurface();

 private:
  std::string savedStatus_;
  bool usedStatus1_ = false;
};

}  // namespace bromlet::draw
