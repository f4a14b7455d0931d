/*
 * Decides which handle of a frame or colour bar lies under a position, shifts the matching bounds
 * by a drag, and turns buffered key and mouse events into drag steps. Axis, event and pointer
 * state are globals shared with the rest of the program. Pixel y grows downwards here, so top is
 * the smaller value.
 */
#include "bromlet/zoom_handles.h"

#include <algorithm>
#include <cstdlib>

#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"

namespace bromlet {

int zoomHandleAt(int x, int y, int L, int R, int T, int B) {
  auto near = [](int v, int c) { return c - 5 < v && v < c + 5; };
  const bool alongX = L + 10 < x && x < R - 10;
  const bool alongY = T + 10 < y && y < B - 10;
  // Corners come first, so they win where zones overlap in a small frame. With L = 100 the left
  // zone is 96 to 104 and the top edge starts at 111; between them that edge has no handle.
  if (near(x, R) && near(y, T)) return kHandleTopRight;
  if (near(x, L) && near(y, B)) return kHandleBottomLeft;
  if (near(x, L) && near(y, T)) return kHandleTopLeft;
  if (alongX && near(y, T)) return kHandleTop;
  if (near(x, R) && near(y, B)) return kHandleBottomRight;
  if (near(x, L) && alongY) return kHandleLeft;
  if (alongX && near(y, B)) return kHandleBottom;
  if (near(x, R) && alongY) return kHandleRight;
  if (L + 5 < x && x < R - 5 && T + 5 < y && y < B - 5) return kHandleInside;
  return kNoHandle;
}

void colorBarDragBand(int* left, int* right) {
  // A length of 10 gives 0.035; above about 11.7 the floor of 0.03 applies.
  const float f = VX.length > 0.0f ? std::max(0.35f / VX.length, 0.03f) : 0.03f;
  const int w = truncToPixel((VX.umax - VX.umin) * f * static_cast<double>(VX.pixPerUser));
  *left = VX.pix1 + w / 2 + 1;
  *right = *left + 2 * w;
}

int colorBarHandleAt(int x, int y, int left, int right, int top, int bottom) {
  if (!(left < x && x < right)) return kNoHandle;
  if (std::abs(y - top) < 5) return kHandleTop;
  if (std::abs(y - bottom) < 5) return kHandleBottom;
  if (top + 5 < y && y < bottom - 5) return kHandleInside;
  return kNoHandle;
}

void moveZoomHandle(int h, float dx, float dy, float* x0, float* x1, float* y0, float* y1) {
  // Dragging the inside shifts all four bounds alike, which keeps the extent.
  const bool all = h == kHandleInside;
  if (all || h == kHandleBottomLeft || h == kHandleTopLeft || h == kHandleLeft) *x0 += dx;
  if (all || h == kHandleTopRight || h == kHandleBottomRight || h == kHandleRight) *x1 += dx;
  if (all || h == kHandleBottomLeft || h == kHandleBottomRight || h == kHandleBottom) *y0 += dy;
  if (all || h == kHandleTopRight || h == kHandleTopLeft || h == kHandleTop) *y1 += dy;
}

int nearestPoint(const int32_t* xy, int count, int x, int y) {
  int nearest = 0;
  // Only points closer than 1000 pixels compete; with none, index 0 is returned, and ties keep the
  // earlier point.
  int64_t best = 1000000;
  for (int i = 0; i < count; ++i) {
    const int64_t dx = xy[2 * i] - x, dy = xy[2 * i + 1] - y;
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      nearest = i;
    }
  }
  return nearest;
}

DragKey takeDragKey(bool canDrag, int* key) {
  if (KBEmpty) return DragKey::None;
  int type = 0, one = 0, two = 0;
  KBGetKey(&type, &one, &two);
  if (CM_Bstatus == 0) {
    if (type == kKeyTyped && (one == kKeyEnter || one == kKeyEscape)) {
      *key = one;
      return DragKey::Finish;
    }
    return type == kLeftReleased ? DragKey::EndDrag : DragKey::None;
  }
  return type == kLeftPressed && canDrag ? DragKey::StartDrag : DragKey::None;
}

void normalisePointer() {
  // 65530 becomes -5; values up to 10000 pass unchanged.
  if (CM_Xpos > 10000) CM_Xpos -= 65535;
  if (CM_Ypos > 10000) CM_Ypos -= 65535;
}

}  // namespace bromlet
