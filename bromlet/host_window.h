#pragma once
// A window of the host program, as the library sees it. The host (the
// palette editor with widgets, a test without any) implements it for the
// windows it publishes in hWnd, hWndClient, hWndStatusBar and hWndProgrBar;
// the library never creates or owns one, except the progress bar that the
// status bar makes for MyProgressBar and hands to the host.
#include <string>

namespace bromlet {

class RasterSurface;

// Mouse cursors the interactive routines show.
enum class CursorShape { Arrow, Cross, Wait, SizeNS, SizeWE, SizeNESW, SizeNWSE, SizeAll };

// What one message taken from the host's queue was, as far as the
// interactive routines care.
enum class HostEvent {
  Other,                   // anything else (mouse moves, key presses fed to the key buffer, paints, ...)
  LeftPressOutsideClient,  // left button pressed outside a client area
  RightPress,              // right button pressed
  Quit,                    // the application is quitting (or no more messages will ever come)
};

// Scroll bars of a window.
enum class ScrollBar { Horizontal, Vertical };

class HostWindow {
 public:
  virtual ~HostWindow() = default;

  // Repaints the whole window at once without erasing it first; for the
  // drawing window this copies the back buffer at the scroll position.
  virtual void repaint() = 0;

  // Text of one part of a status bar (part 0 prompts, part 1 values);
  // setting it repaints the bar at once.
  virtual std::string statusText(int part) const = 0;
  virtual void setStatusText(int part, const std::string& text) = 0;

  // Mouse capture for this window while an interactive routine tracks it.
  virtual void setCapture(bool on) = 0;
  virtual void setCursor(CursorShape shape) { (void)shape; }

  // The surface that shows the window's client area on screen (window
  // pixels), on which the interactive routines draw their feedback; null
  // when the window has none. After drawing on it the library calls
  // presentSurface() so that the host can show the change.
  virtual RasterSurface* surface() { return nullptr; }
  virtual void presentSurface() {}

  // Takes one message from the thread's queue, waiting for it, and
  // dispatches it; the host's window procedures update the mouse variables
  // and feed the key buffer meanwhile.
  virtual HostEvent waitEvent() = 0;
  // Dispatches every message that is waiting, without waiting.
  virtual void pumpPending() {}

  // The host's reaction to a scroll message that tracks the thumb to
  // position (clamped by the host to its scroll limits).
  virtual void scrollTo(ScrollBar bar, int position) { (void)bar, (void)position; }

  // Screen rectangle (left, top, right, bottom) of the window and the
  // cursor's screen position, for MouseOverWindow.
  virtual void screenRect(int rect[4]) const { rect[0] = rect[1] = rect[2] = rect[3] = 0; }
  virtual void cursorScreenPos(int* x, int* y) const { *x = *y = -1; }

  // The default beep of the platform (a full key buffer).
  virtual void beep() {}

  // A visible progress bar as a child of this status bar at (x, y) of its
  // client area, w x h pixels, range 0..range, advancing by step; the host
  // keeps and destroys it. Null when the window cannot hold one.
  virtual HostWindow* createProgressBar(int x, int y, int w, int h, int range, int step) {
    (void)x, (void)y, (void)w, (void)h, (void)range, (void)step;
    return nullptr;
  }
  // Of a status bar: destroys a progress bar it made.
  virtual void destroyProgressBar(HostWindow* bar) { (void)bar; }
  // Of a progress bar: moves it to position (0..its range).
  virtual void setProgressPosition(int position) { (void)position; }
};

}  // namespace bromlet
