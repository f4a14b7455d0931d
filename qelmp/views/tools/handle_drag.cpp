#include "qelmp/views/tools/handle_drag.h"

#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/zoom_handles.h"
#include "qelmp/views/tools/interactive_tools.h"

namespace qel {

HandleDrag::~HandleDrag() { setHandleCursor(0, &cursorHandle_, &cursorOverridden_); }

void HandleDrag::hover(int handleUnderPointer) {
  if (bromlet::CM_Bstatus != 0) return;
  handle_ = handleUnderPointer;
  setHandleCursor(handle_, &cursorHandle_, &cursorOverridden_);
}

bool HandleDrag::takeKey(ToolSession& session, int* result) {
  int key = 0;
  switch (bromlet::takeDragKey(handle_ != bromlet::kNoHandle, &key)) {
    case bromlet::DragKey::Finish:
      *result = key;
      session.finish();
      return false;
    case bromlet::DragKey::EndDrag: dragging_ = false; break;
    case bromlet::DragKey::StartDrag:
      dragging_ = true;
      originX_ = bromlet::CM_Xpos;
      originY_ = bromlet::CM_Ypos;
      break;
    case bromlet::DragKey::None: break;
  }
  return true;
}

bool HandleDrag::movement(int* dx, int* dy) {
  *dx = *dy = 0;
  if (!dragging_ || !(bromlet::CM_Bstatus & bromlet::kLeftButton)) return false;
  *dx = bromlet::CM_Xpos - originX_;
  *dy = bromlet::CM_Ypos - originY_;
  originX_ = bromlet::CM_Xpos;
  originY_ = bromlet::CM_Ypos;
  return *dx != 0 || *dy != 0;
}

}  // namespace qel
