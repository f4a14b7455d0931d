#pragma once
// Sizes of the main window's parts: the canvas covers the whole desktop less
// the window's fixed parts (frame, menu bar, text strip, status bar), and a
// page unit is as many pixels as fit the reference page into it.
#include <QRect>

namespace qel {

// The reference page, in page units, that the canvas must hold.
inline constexpr double kReferencePageWidth = 29.0;
inline constexpr double kReferencePageHeight = 20.2;

struct ScreenMetrics {
  int desktopWidth = 0;
  int desktopHeight = 0;
  int frameTop = 0;   // window frame above the client area
  int frameSide = 0;  // window frame at one side
  int menuBarHeight = 0;
  int statusBarHeight = 0;
  int textLineSpacing = 0;  // line height + leading of the text strip's font
};

struct CanvasLayout {
  int frameSides = 0;
  int chromeHeight = 0;
  int txtWinWidth = 0;
  int txtWinHeight = 0;
  int canvasWidth = 0;
  int canvasHeight = 0;
  float pixelsPerUnitX = 1.0f;
  float pixelsPerUnitY = 1.0f;
  float pageWidth = 0.0f;
  float pageHeight = 0.0f;
};

// The layout for a desktop; the canvas keeps at least one pixel each way.
CanvasLayout canvasLayoutFor(const ScreenMetrics& screen);

// Where the scroll view holding the canvas goes in a client area of w x h.
QRect scrollViewGeometry(int w, int h, int frameSide, int txtWinHeight, int menuBarHeight, int statusBarHeight);

// The three status-bar fields, left to right, for a client area w wide.
struct StatusFields {
  QRect message;
  QRect progress;
  QRect window;
};
StatusFields statusFieldLayout(int w, int menuBarHeight, int statusBarHeight, float pixelsPerUnitX);

}  // namespace qel
