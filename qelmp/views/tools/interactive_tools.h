#pragma once
// The interactive tools of the main program's canvas: a rubber-band
// rectangle with eight resize handles, a quick rectangle dragged with the
// button held, a range dragged on a window's colour bar, point entry and
// the dragging of a polygon outline. Each runs a modal loop on the GUI
// thread (ToolSession): it processes events every turn, reads the pointer
// through CM_Xpos, CM_Ypos, CM_Bstatus and the mouse buttons and keys
// through the key buffer, which the canvas and the main window fill while
// the host-input flag is 0 (a double click counts as Enter), and shows its
// feedback only over the canvas image (ToolOverlay). Coordinates are user
// coordinates of the current user systems VX and VY unless said otherwise.
namespace qel {

class RCanvas;

// Shows the rectangle x0..x1, y0..y1 (user coordinates, any order) in red
// over the canvas image in place of the one shown before; with showHandles
// 4 x 4 pixel squares mark the midpoints of the top and bottom edges and,
// with handle set 1, also the corners and the midpoints of the left and
// right edges. x0 = xmiss only removes the rectangle.
void DrawZoomBox(RCanvas& canvas, float x0, float y0, float x1, float y1, int handleSet, int showHandles);

// Edits the rectangle x0..x1, y0..y1 by dragging its handles with the left
// button; 13 when accepted with Enter, 27 when left with Escape. The values
// keep the last rectangle shown in both cases.
int ZoomViewPort(float* x0, float* x1, int xDecimals, float* y0, float* y1, int yDecimals);
// The rectangle dragged from the start pixel (x, y) while the button stays
// held, ordered (x0 left, y0 below); 1 when the pointer moved, else 0.
int ZoomViewPortQuick(int x, int y, float* x0, float* x1, float* y0, float* y1);
// Drags the range zMin..zMax along the colour bar beside the current
// viewport, whose values map through the colour map Vcmap; 13 or 27.
int ZoomColorBar(float* zMin, float* zMax, int decimals);
// Points added by left clicks and removed by right clicks (not below the
// n given ones) into x, y, which hold room for max points; the final count,
// 0 after Escape.
int GetPoints(float* x, float* y, int max, int n, int colour);
// Drags the outline of the pixel polygon x, y (n points) with the pointer
// until the left button is released or Enter or Escape is typed; dx, dy get
// the displacement reached, in pixels.
void movePolygonInteractive(const int* x, const int* y, int n, int* dx, int* dy);

}  // namespace qel
