/*
 * Keeps the state of a handle drag between the turns of a tool's loop. hover picks the handle
 * while no button is down, takeKey starts or ends the drag on it, and movement hands out the
 * pointer's steps. Since hover returns early while a button is held, the grabbed handle stays the
 * same even when the pointer slides off it.
 */
#include "qelmp/views/tools/handle_drag.h"

#include <Qt>

#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/zoom_handles.h"

namespace qel {
namespace {

// The cursor of a rectangle handle: the direction it moves the edges in.
Qt::CursorShape handleShape(int handle) {
  switch (handle) {
    case bromlet::kHandleBottomLeft:
    case bromlet::kHandleTopRight: return Qt::SizeBDiagCursor;
    case bromlet::kHandleBottomRight:
    case bromlet::kHandleTopLeft: return Qt::SizeFDiagCursor;
    case bromlet::kHandleTop:
    case bromlet::kHandleBottom: return Qt::SizeVerCursor;
    case bromlet::kHandleLeft:
    case bromlet::kHandleRight: return Qt::SizeHorCursor;
    default: return Qt::SizeAllCursor;
  }
}

}  // namespace

void HandleDrag::hover(ToolSession& session, int handleUnderPointer) {
  if (bromlet::CM_Bstatus != 0) return;
  handle_ = handleUnderPointer;
  // Numbers outside 1 to 9 have no cursor of their own, so the one shown before is removed.
  if (handle_ >= 1 && handle_ <= 9)
    session.showCursor(handleShape(handle_));
  else
    session.removeCursor();
}

bool HandleDrag::takeKey(ToolSession& session, int* result) {
  int key = 0;
  // The first argument tells whether the pointer is over a handle, which a press needs to start a
  // drag.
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
  // Both conditions are needed: the button may already be up while its release still waits in the
  // key buffer and dragging_ is still true.
  if (!dragging_ || !(bromlet::CM_Bstatus & bromlet::kLeftButton)) return false;
  *dx = bromlet::CM_Xpos - originX_;
  *dy = bromlet::CM_Ypos - originY_;
  // Moving the origin makes each call return only the new step: a pointer going from 100 to 104 to
  // 110 gives 4, then 6.
  originX_ = bromlet::CM_Xpos;
  originY_ = bromlet::CM_Ypos;
  return *dx != 0 || *dy != 0;
}

}  // namespace qel
