/*
 * Turns window and screen measurements into pixel geometry by arithmetic alone, with no state
 * kept. canvasLayoutFor() takes its view size from scrollViewGeometry(), so the canvas and the
 * scroll view around it agree; statusFieldLayout() uses the resulting scale to limit the status
 * fields.
 */
#include "qelmp/mainwin/canvaslayout.h"

#include <algorithm>
#include <cmath>

namespace qel {

CanvasLayout canvasLayoutFor(const ScreenMetrics& screen, QSize client) {
  CanvasLayout l;
  l.frameSides = 2 * screen.frameSide;
  l.chromeHeight = screen.menuBarHeight + l.frameSides + screen.statusBarHeight;
  l.txtWinHeight = 3 * screen.textLineSpacing + 16;
  l.txtWinWidth = std::max(1, screen.desktopWidth - l.frameSides);
  const QSize view = scrollViewGeometry(client.width(), client.height(), screen.frameSide, l.txtWinHeight,
                                        screen.menuBarHeight, screen.statusBarHeight)
                         .size();
  // The tighter direction decides: a view of 1450 x 606 allows 50 and 30 pixels per unit, so 30 is
  // used. A view of 580 x 404 gives 20, so the scale stays at 27 and the canvas becomes 783 x 546.
  const double fitting = std::min(view.width() / kReferencePageWidth, view.height() / kReferencePageHeight);
  const bool legible = fitting >= kLegiblePixelsPerUnit;
  const double scale = legible ? fitting : kLegiblePixelsPerUnit;
  const auto pagePixels = [scale, legible](double units) {
    // When the page fits, the view size alone counts; rounding up here could make the canvas a
    // pixel too large and bring scroll bars.
    return legible ? 0 : static_cast<int>(std::ceil(units * scale));
  };
  // A window too small for its fixed parts still gets a canvas to draw on.
  l.canvasWidth = std::max({1, view.width(), pagePixels(kReferencePageWidth)});
  l.canvasHeight = std::max({1, view.height(), pagePixels(kReferencePageHeight)});
  l.pixelsPerUnitX = l.pixelsPerUnitY = static_cast<float>(scale);
  l.pageWidth = static_cast<float>(l.canvasWidth / scale);
  l.pageHeight = static_cast<float>(l.canvasHeight / scale);
  return l;
}

QRect scrollViewGeometry(int w, int h, int frameSide, int txtWinHeight, int menuBarHeight, int statusBarHeight) {
  const int halfSide = frameSide / 2;
  // The bottom edge lands at h - statusBarHeight. The height can turn negative in a tiny window.
  return {0, halfSide + txtWinHeight + menuBarHeight, w, h - txtWinHeight - halfSide - statusBarHeight - menuBarHeight};
}

StatusFields statusFieldLayout(int w, int menuBarHeight, int statusBarHeight, float pixelsPerUnitX) {
  // Fields are placed from the right. With w 1000, a menu bar of 26 and 30 pixels per unit, the
  // strip is 980, the window field 150 wide from 830, progress 195 wide from 635, and the message
  // gets the remaining 635.
  const int strip = w - menuBarHeight + 6;
  const int windowWidth = std::min(strip * 20 / 100, static_cast<int>(pixelsPerUnitX * 5.0));
  const int progressWidth =
      std::min(static_cast<int>((strip - windowWidth) * 0.4), static_cast<int>(pixelsPerUnitX * 6.5));
  StatusFields f;
  f.window = QRect(strip - windowWidth, 0, windowWidth, statusBarHeight);
  f.progress = QRect(f.window.left() - progressWidth, 0, progressWidth, statusBarHeight);
  f.message = QRect(0, 0, f.progress.left(), statusBarHeight);
  return f;
}

}  // namespace qel
