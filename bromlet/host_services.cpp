// The key buffer and the operations that reach the host only through its
// windows (status bar, progress bar, repaint, message pump).
#include <cstdio>

#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"
#include "bromlet/geometry.h"
#include "bromlet/host_window.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"

namespace bromlet {

int KBEntry_typ[kKeyBufferSize] = {};
int KBEntry_one[kKeyBufferSize] = {};
int KBEntry_two[kKeyBufferSize] = {};
// With KBfirst at 0 and KBlast at -1, the first KBAddKey computes next = 0, the slot KBfirst
// already points at.
int KBfirst = 0;
int KBlast = -1;
int KBEmpty = 1;

void KBInitialize() {
  KBEmpty = 1;
  KBfirst = 0;
  KBlast = -1;
}

void KBAddKey(int type, int one, int two) {
  const int next = (KBlast + 1) % kKeyBufferSize;
  // next == KBfirst also holds right after a reset, so KBEmpty is what tells an empty ring from a
  // full one. With KBfirst 0 and KBlast 9, next is 0 and the new entry is dropped.
  if (!KBEmpty && next == KBfirst) {
    if (hWnd) hWnd->beep();
    return;
  }
  KBEntry_typ[next] = type;
  KBEntry_one[next] = one;
  KBEntry_two[next] = two;
  KBEmpty = 0;
  KBlast = next;
}

void KBGetKey(int* type, int* one, int* two) {
  if (KBEmpty) {
    *type = *one = *two = 0;
    return;
  }
  *type = KBEntry_typ[KBfirst];
  *one = KBEntry_one[KBfirst];
  *two = KBEntry_two[KBfirst];
  // Taking the last entry resets the ring, since moving KBfirst past KBlast with KBEmpty still 0
  // would look like a full ring.
  if (KBfirst == KBlast) {
    KBInitialize();
  } else {
    KBfirst = (KBfirst + 1) % kKeyBufferSize;
  }
}

void CopyRectPix(int rect[4], float* xppu, float* yppu) {
  rect[0] = VX.pix0;
  rect[1] = VY.pix1;
  rect[2] = VX.pix1;
  rect[3] = VY.pix0;
  *xppu = VX.pixPerUser;
  *yppu = VY.pixPerUser;
}

int MouseOverWindow(HostWindow* window) {
  if (!window) return 0;
  int rect[4];
  int x = 0, y = 0;
  window->screenRect(rect);
  window->cursorScreenPos(&x, &y);
  return MyPtInRect(rect, x, y);
}

void UpdateStatusBar(const char* text) {
  if (!text) text = "";
  if (hWndStatusBar) hWndStatusBar->setStatusText(0, text);
  // VStatusLine gets the text even without a status bar, cut to 399 characters.
  std::snprintf(VStatusLine, sizeof VStatusLine, "%s", text);
}

HostWindow* MyProgressBar(int range, int step) {
  if (!hWndStatusBar) return nullptr;
  // With lpSBParts 200 and 300 the bar starts at x = 203, is 97 wide and so ends at 300.
  return hWndStatusBar->createProgressBar(lpSBParts[0] + 3, 3, lpSBParts[1] - lpSBParts[0] - 3, cyStatus - 3, range,
                                          step);
}

void SetProgressBarPos(HostWindow* bar, int position) {
  if (bar) bar->setProgressPosition(position);
}

void RemoveProgressBar(HostWindow* bar) {
  if (bar && hWndStatusBar) hWndStatusBar->destroyProgressBar(bar);
}

void UpdateView() {
  if (hWndClient) hWndClient->repaint();
}

void PeekMessagePump() {
  if (hWnd) hWnd->pumpPending();
}

}  // namespace bromlet
