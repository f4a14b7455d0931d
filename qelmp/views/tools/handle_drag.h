#pragma once
// The drag protocol of the tools that drag handles with the left button
// (the rubber band and the colour-bar range): each turn the handle under the
// pointer is found while no button is held and its cursor shown over the
// application (the session removes it when the tool ends); a key
// entry then finishes the tool (Enter, Escape), starts a drag at the
// pointer (a left press over a handle) or ends one (a left release).
#include "qelmp/views/tools/tool_session.h"

namespace qel {

class HandleDrag {
 public:
  // The handle under the pointer while no button is held, with its cursor.
  void hover(ToolSession& session, int handleUnderPointer);
  // Takes one key entry; false when the tool finishes with *result.
  bool takeKey(ToolSession& session, int* result);
  // The pointer's movement since the drag origin while a drag runs with the
  // left button held (0, 0 otherwise); the origin follows the pointer.
  bool movement(int* dx, int* dy);
  int handle() const { return handle_; }

 private:
  int handle_ = 0;
  bool dragging_ = false;
  int originX_ = 0, originY_ = 0;
};

}  // namespace qel
