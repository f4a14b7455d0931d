#pragma once
// What the menu commands need of the window they were chosen in: where the
// pointer was, the parent of their dialogs, drawing a change at once, and
// closing the collection as the window closes it. WindowCommandUi gives
// it on the main window; the commands' tests give their own.
#include "qelmp/views/redraw/redraw_request.h"

class QLabel;
class QWidget;

namespace qel {

class RCanvas;

class CommandUi {
 public:
  virtual ~CommandUi() = default;
  // The window under the pointer when it was last over the canvas: -1 the
  // background, 0 the map, n data window n.
  virtual int pointerWindow() const = 0;
  // The variable of the text-strip field the pointer was last over (0 none).
  virtual int stripVariable() const = 0;
  // The graphics object under the pointer (-1 none), and the window whose
  // canvas menu was opened last.
  virtual int pointerObject() const = 0;
  virtual int menuWindow() const = 0;
  // The canvas the commands' interactive tools draw on.
  virtual RCanvas& canvas() = 0;
  // Whether the canvas shows nothing of the data yet (after a reset).
  virtual bool displayCleared() const = 0;
  // Closes the popup window, takes the markers off the canvas and empties
  // the text strip.
  virtual void clearCanvas() = 0;
  // The parent of the commands' dialogs.
  virtual QWidget* dialogParent() = 0;
  // The status bar's progress field, which some dialogs write into.
  virtual QLabel* progressField() = 0;
  // Draws what a command changed before the command goes on, as the window
  // draws what a command returns.
  virtual void drawChange(const RedrawRequest& request) = 0;
  // Closes the collection as File > Close does (force: without the save
  // questions); 0 when it stayed open.
  virtual int closeCollection(bool force) = 0;
};

}  // namespace qel
