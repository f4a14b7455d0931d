#pragma once
// What the station text strip and the popup information window need of the
// main window: the run's status, the collection and its current station,
// the one popup window it keeps, the pointer bookkeeping of the command
// context, the text strip's context menu and the geometry the popup places
// itself by.
#include <QPoint>

namespace qel {

class CurrentStation;
class RCollection;
class RTxtWin;
class RunStatus;

class InfoHost {
 public:
  virtual ~InfoHost() = default;

  virtual const RunStatus& runStatus() const = 0;
  virtual RCollection& collection() = 0;
  virtual CurrentStation& currentStation() = 0;

  // The popup window: whether one is open, closing it (nothing when none)
  // and opening one of a kind in place of the open one.
  virtual bool popupOpen() const = 0;
  virtual void closePopupWindow() = 0;
  virtual void openPopupWindow(int kind) = 0;

  // The pointer is over the widget of this hover id; the variable of the
  // text-strip field under it (0 none) and that it is over the text strip.
  virtual void setHoverKey(int id) = 0;
  virtual void setHoverVariable(int variable) = 0;
  virtual void pointerOverTextStrip() = 0;
  // The text strip's context menu at a global position, dispatched.
  virtual void openTextStripMenu(const QPoint& global) = 0;

  // What the popup window reads: the text strip, the canvas width, the
  // menu bar's height, the scroll offset of the view over the canvas, and
  // the canvas repainted when the popup goes.
  virtual const RTxtWin& textStrip() const = 0;
  virtual int canvasWidth() const = 0;
  virtual int menuBarHeight() const = 0;
  virtual QPoint canvasScrollOffset() const = 0;
  virtual void repaintCanvas() = 0;
};

}  // namespace qel
