#pragma once
// Interactive routines that run inside a plot (zooming with a rubber-band
// box, a quick drag-zoom, picking points, moving a polygon, panning) and the
// small status-bar, progress-bar and repaint operations.
//
// Each interactive routine runs its own loop on the host's interface thread:
// it sets mCGS.idle to 0, and while it is 0 the host passes every mouse press
// and release and every key of the drawing window to KBAddKey and keeps
// CM_Xpos, CM_Ypos and CM_Bstatus current (lifecycle.h). Each turn the
// routine takes one message through hWnd->waitEvent(), reads the mouse
// variables and at most one key-buffer entry; feedback is drawn on the
// drawing window's surface (hWndClient->surface()) and erased by copying
// from the back buffer hdcMem. A routine ends as an abort when the host
// reports that the application quits, and at once when there is no host
// window to take messages from. A host ends a running routine by setting
// mCGS.idle to 1.
#include <cstdint>

namespace bromlet {

class HostWindow;

// Key buffer: a ring of 10 entries. Types: 0 a key (first value the
// character code, 13 Enter, 27 Escape), 1 / -1 left button pressed /
// released, 2 / -2 right button pressed / released, each with the client
// position of hWndClient as the two values.
inline constexpr int kKeyBufferSize = 10;
extern int KBEntry_typ[kKeyBufferSize];
extern int KBEntry_one[kKeyBufferSize];
extern int KBEntry_two[kKeyBufferSize];
extern int KBfirst;  // oldest entry
extern int KBlast;   // newest entry, -1 when empty
extern int KBEmpty;  // 1 when empty

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
enum KeyEntryType { kKeyTyped = 0, kLeftPressed = 1, kLeftReleased = -1, kRightPressed = 2, kRightReleased = -2 };
// CM_Bstatus bits.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

// --- Computations (core) ---------------------------------------------------

void KBInitialize();
// Appends an entry; a full buffer beeps (hWnd) and drops it.
void KBAddKey(int type, int one, int two);
// Takes the oldest entry; callers test KBEmpty first. On an empty buffer the
// outputs are set to 0 and nothing changes.
void KBGetKey(int* type, int* one, int* two);

// The viewport in pixels (left VX.pix0, top VY.pix1, right VX.pix1, bottom
// VY.pix0) and the pixels per user unit of x and y.
void CopyRectPix(int rect[4], float* xppu, float* yppu);

// Host services through the host's windows; each does nothing while the
// window it needs is not published.
// Whether the cursor lies in the window.
int MouseOverWindow(HostWindow* window);
// Text of status part 0 (also copied to VStatusLine).
void UpdateStatusBar(const char* text);
// A progress bar in the status bar between its first two parts; the host keeps it.
HostWindow* MyProgressBar(int range, int step);
// Moves a progress bar of MyProgressBar (null: none) to position.
void SetProgressBarPos(HostWindow* bar, int position);
// Removes a progress bar of MyProgressBar (null: none).
void RemoveProgressBar(HostWindow* bar);
// Repaints the drawing window hWndClient at once.
void UpdateView();
// Dispatches every message waiting for hWnd.
void PeekMessagePump();

// --- Back end ----------------------------------------------------------------

// Adds points by left clicks and removes the nearest by right clicks; x, y
// hold n points at the start and room for max (at most kPointBufferPoints,
// the markers' buffer). The final count (0 after Escape).
int GetPoints(float* x, float* y, int max, int n, uint32_t color);
// Rubber-band zoom of the ranges with eight handles; 13 accepted, 27 aborted.
// The values keep the last state shown in both cases.
int ZoomViewPort(float* xmin, float* xmax, int xdec, float* ymin, float* ymax, int ydec);
// Drag-zoom from back-buffer pixel (x0, y0) while the button is held; 1 when
// the mouse moved, 0 when not.
int ZoomViewPortQuick(int x0, int y0, float* xmin, float* xmax, float* ymin, float* ymax);
// Moves the outline of the polygon (back-buffer pixels) with the mouse;
// *dx, *dy get the last offset.
void TrackPolygon(const int* x, const int* y, int n, int* dx, int* dy);
// Pans the view while a button is held; the total movement in pixels.
int MoveBitMap();

}  // namespace bromlet
