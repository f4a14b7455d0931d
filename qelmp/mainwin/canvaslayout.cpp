#include "qelmp/mainwin/canvaslayout.h"

#include <algorithm>

namespace qel {

CanvasLayout canvasLayoutFor(const ScreenMetrics& screen) {
  CanvasLayout l;
  l.frameSides = 2 * screen.frameSide;
  l.chromeHeight = screen.menuBarHeight + l.frameSides + screen.statusBarHeight;
  l.txtWinHeight = 3 * screen.textLineSpacing + 16;
  l.canvasWidth = l.txtWinWidth = std::max(1, screen.desktopWidth - l.frameSides);
  // A desktop too small for the window's fixed parts still gets a canvas to draw on.
  l.canvasHeight = std::max(1, screen.desktopHeight - screen.frameTop - l.txtWinHeight - l.frameSides -
                                   screen.statusBarHeight - screen.menuBarHeight);
  const double scale = std::min(l.canvasWidth / kReferencePageWidth, l.canvasHeight / kReferencePageHeight);
  l.pixelsPerUnitX = l.pixelsPerUnitY = static_cast<float>(scale);
  l.pageWidth = static_cast<float>(l.canvasWidth / scale);
  l.pageHeight = static_cast<float>(l.canvasHeight / scale);
  return l;
}

QRect scrollViewGeometry(int w, int h, int frameSide, int txtWinHeight, int menuBarHeight, int statusBarHeight) {
  const int halfSide = frameSide / 2;
  return {0, halfSide + txtWinHeight + menuBarHeight, w, h - txtWinHeight - halfSide - statusBarHeight - menuBarHeight};
}

StatusFields statusFieldLayout(int w, int menuBarHeight, int statusBarHeight, float pixelsPerUnitX) {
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
