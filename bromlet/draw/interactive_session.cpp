#include "bromlet/draw/interactive_session.h"

#include <cstdio>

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

InteractiveSession::DragKey InteractiveSession::dragKey(bool canDrag, int* key) {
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

void InteractiveSession::restoreStatus() {
  if (hWndStatusBar) hWndStatusBar->setStatusText(0, savedStatus_);
}

RasterSurface* InteractiveSession::windowSurface() { return hWndClient ? hWndClient->surface() : nullptr; }

void InteractiveSession::normaliseMouse() {
  if (CM_Xpos > 10000) CM_Xpos -= 65535;
  if (CM_Ypos > 10000) CM_Ypos -= 65535;
}

}  // namespace bromlet::draw
