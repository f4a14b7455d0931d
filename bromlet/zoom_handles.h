#pragma once
// The geometry and key protocol shared by every back end's rubber-band
// rectangle and point entry: which handle of a pixel rectangle lies under
// the pointer, how dragging a handle moves the rectangle's values, which
// entered point lies nearest to the pointer, and the key-buffer step of a
// drag with the left button.
#include <cstdint>

namespace bromlet {

// Handles of a pixel rectangle (left L, right R, top T, bottom B; y grows
// downwards): 1 bottom-left and 2 top-right corner, 3 bottom-right and 4
// top-left corner, 5 top and 7 bottom edge, 6 left and 8 right edge, 9 the
// inside; 0 none.
enum ZoomHandle : int {
  kNoHandle = 0,
  kHandleBottomLeft = 1,
  kHandleTopRight = 2,
  kHandleBottomRight = 3,
  kHandleTopLeft = 4,
  kHandleTop = 5,
  kHandleLeft = 6,
  kHandleBottom = 7,
  kHandleRight = 8,
  kHandleInside = 9,
};

// The handle under pixel (x, y): corners and edges within 5 pixels, edges
// only 10 pixels away from the corners, the inside 5 pixels away from the
// edges; tested in the order 2, 1, 4, 5, 3, 6, 7, 8, 9.
int zoomHandleAt(int x, int y, int left, int right, int top, int bottom);

// The columns left and right of the band beside the current viewport in
// which a colour bar's range is dragged: with f = max(0.35 / viewport
// length of x, 0.03) the band is 2w wide, w = trunc(f x user x extent x
// pixels per user unit), starting w/2 + 1 pixels right of the viewport.
void colorBarDragBand(int* left, int* right);
// The handle of a colour-bar range under pixel (x, y), only strictly
// between the band's columns: 5 within 5 pixels of the top row, 7 of the
// bottom row, 9 between them with 5 pixels margin; 0 elsewhere.
int colorBarHandleAt(int x, int y, int left, int right, int top, int bottom);

// Moves the values a drag of handle changes by (dx, dy) user units: 1 x0
// and y0, 2 x1 and y1, 3 x1 and y0, 4 x0 and y1, 5 y1, 6 x0, 7 y0, 8 x1, 9
// all four.
void moveZoomHandle(int handle, float dx, float dy, float* x0, float* x1, float* y0, float* y1);

// Index of the point of xy (count pixel points, x and y interleaved) nearest
// to (x, y) by squared distance, the first of equal distances; 0 when every
// point lies 1000 pixels or more away.
int nearestPoint(const int32_t* xy, int count, int x, int y);

// The key-buffer step of a routine that drags with the left button: takes
// the oldest entry, if any. With no button held (CM_Bstatus 0), Enter or
// Escape finishes (*key gets it) and a left release ends a drag; with a
// button held, a left press starts a drag when one can start there.
enum class DragKey { None, Finish, EndDrag, StartDrag };
DragKey takeDragKey(bool canDrag, int* key);

// Pointer positions above 10000 are positions left of or above the window
// stored as unsigned 16-bit values: CM_Xpos, CM_Ypos become position - 65535.
void normalisePointer();

}  // namespace bromlet
