/*
 * Brackets one interactive routine: the constructor saves the status text and clears mCGS.idle,
 * the routine loops on running() and next(), and the destructor undoes the set-up. The idle flag
 * is shared, not kept per session, so a session opened inside another would stop the outer loop
 * when it ends.
 */
#include "bromlet/draw/interactive_session.h"

#include "bromlet/drawing_state.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"

namespace bromlet::draw {

InteractiveSession::InteractiveSession(const char* prompt) {
  if (hWndStatusBar) savedStatus_ = hWndStatusBar->statusText(0);
  UpdateStatusBar(prompt);
  mCGS.idle = 0;
  KBInitialize();
}

InteractiveSession::~InteractiveSession() {
  release();
  restoreStatus();
  if (usedStatus1_ && hWndStatusBar) hWndStatusBar->setStatusText(1, "");
  KBInitialize();
  mCGS.idle = 1;
  UpdateView();
  if (hWndClient) hWndClient->setCursor(CursorShape::Arrow);
}

bool InteractiveSession::running() const { return mCGS.idle == 0; }

void InteractiveSession::stop() { mCGS.idle = 1; }

HostEvent InteractiveSession::next() {
  // Without a window the answer is Quit, so a loop that breaks on Quit ends instead of spinning.
  HostWindow* pump = hWnd ? hWnd : hWndClient;
  return pump ? pump->waitEvent() : HostEvent::Quit;
}

void InteractiveSession::status1(const std::string& text) {
  usedStatus1_ = true;
  if (hWndStatusBar) hWndStatusBar->setStatusText(1, text);
}

void InteractiveSession::capture(CursorShape cursor) {
  if (!hWndClient) return;
  hWndClient->setCapture(true);
  hWndClient->setCursor(cursor);
}

void InteractiveSession::release() {
  if (hWndClient) hWndClient->setCapture(false);
}

void InteractiveSession::restoreStatus() {
  if (hWndStatusBar) hWndStatusBar->setStatusText(0, savedStatus_);
}

RasterSurface* InteractiveSession::windowSurface() { return hWndClient ? hWndClient->surface() : nullptr; }

}  // namespace bromlet::draw
