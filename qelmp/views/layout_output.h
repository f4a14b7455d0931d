#pragma once
// What printing and picture files need of the views: the current layout
// drawn once more onto another device, the layout's rectangles on the
// canvas, the PostScript document of a window and the redraw of the screen.
// The views install it in the main window; while none is installed, the
// whole canvas as it stands is printed or saved, and there is neither a
// single window to cut out nor a PostScript file.
#include <QRect>
#include <QRectF>
#include <QSize>
#include <string>

class QPainter;

namespace qel {

// What writing a picture or a document came to: a Cancel of the user's is
// no failure.
enum OutputResult : int { kOutputCancelled = -1, kOutputFailed = 0, kOutputWritten = 1 };

class LayoutOutput {
 public:
  virtual ~LayoutOutput() = default;

  // Replots the screen while it still owes a part of the layout (a full
  // map pass leaves the windows to the next replot), so that what is drawn
  // for output follows a complete screen, its axis titles included.
  virtual void completeScreen() = 0;
  // Keeps (and later puts back) the map settings, the window records of the
  // current view mode and the canvas's current-station marker sizes.
  virtual void saveViewState() = 0;
  virtual void restoreViewState() = 0;
  // Marks for redraw and clears the drawn flag: -1 the map and every window
  // of the view mode, 0 the map, n data window n only.
  virtual void markForRedraw(int window) = 0;
  // Draws what is marked with painter and no PostScript file: for window -1
  // the graphics objects of no window (drawing order 0 first, 1 last), the
  // windows of the view mode, the map with its overlays, decorations,
  // station positions and graphics objects unless the view mode is SURFACE,
  // and the collection stamp when stamp is set.
  virtual void drawLayout(QPainter& painter, int window, bool stamp) = 0;
  // The box round what drawLayout(painter, -1, stamp) would draw on a
  // device of `device` pixels in the drawing state as it stands, the data
  // left out (the areas they fill stand for them); empty when nothing
  // would be drawn.
  virtual QRectF layoutExtent(QSize device, bool stamp) = 0;
  // Pixel rectangle of data window n (0 the map) on the screen canvas; -1
  // the bounding rectangle of the whole layout.
  virtual QRect windowRect(int window) const = 0;
  // Writes window as Encapsulated PostScript (after the PostScript settings
  // dialog); an OutputResult.
  virtual int writePostScript(const std::string& file, int window) = 0;
  // The station map and all graphics objects on the screen canvas again.
  virtual void redrawScreen() = 0;
};

}  // namespace qel
