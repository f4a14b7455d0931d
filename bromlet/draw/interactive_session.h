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
  // The key-buffer step of the routines that drag with the left button:
  // takes the oldest entry, if any. With no button down, Enter or Escape
  // finishes the routine (*key gets it) and a left release ends a drag;
  // with the button down, a left press starts a drag when dragging is
  // possible (a drag mode is active).
  enum class DragKey { None, Finish, EndDrag, StartDrag };
  static DragKey dragKey(bool canDrag, int* key);
  // Puts status part 0 back before the end.
  void restoreStatus();
  // The drawing window's surface for feedback; null when there is none.
  static RasterSurface* windowSurface();
  // Stored mouse positions above 10000 are positions left of or above the
  // window stored as unsigned 16-bit values: position - 65535.
  static void normaliseMouse();

 private:
  std::string savedStatus_;
  bool usedStatus1_ = false;
};

}  // namespace bromlet::draw
