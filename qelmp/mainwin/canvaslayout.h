#pragma once
// Sizes of the main window's parts: the canvas is the part of the window
// its fixed parts (frame, menu bar, text strip, status bar) leave to the
// scroll view, and a page unit is as many pixels as fit the reference page
// into it. Below the scale at which the page's text stays legible the page
// keeps that scale and the view scrolls over it.
#include <QRect>
#include <QSize>

namespace qel {

// The reference page, in page units, that the canvas must hold.
inline constexpr double kReferencePageWidth = 29.0;
inline constexpr double kReferencePageHeight = 20.2;
// Pixels per page unit (cm) below which the smallest labels of a layout
// (the station map's graticule labels in a six-window layout) would be
// drawn too small to read or run into each other and into the map's frame.
inline constexpr double kLegiblePixelsPerUnit = 27.0;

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

// The layout for a window whose client area is `client` on the desktop of
// `screen`: the canvas fills the scroll view (at least one pixel each way)
// and the reference page fits it, unless that would go below the legible
// scale.
CanvasLayout canvasLayoutFor(const ScreenMetrics& screen, QSize client);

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
