#pragma once
// The one drawing surface of the main program: a widget holding a backing
// image of the whole drawing area and a painter kept open on it, through
// which the drawing layer draws every plot and map. The widget copies the
// image to the screen, and turns mouse events into the program's pointer
// state and, while an interactive drawing routine runs its own event loop
// (mCGS.idle 0), into entries of the key buffer it reads.
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

namespace qel {

// The pointer state of the canvas, in canvas pixels (the position of the
// last recorded event and the button state are bromlet's CM_Xpos, CM_Ypos,
// CM_Bstatus): the button of the last press, release or double-click (1
// left, 2 right, 4 middle; 0 for moves) and the click position.
extern int gMouseButton;
extern int gClickX, gClickY;

// What the canvas needs of the main window it sits in.
class CanvasHost {
 public:
  virtual int runState() const = 0;
  virtual void setRunState(int state) = 0;
  virtual int savedRunState() const = 0;
  virtual void setSavedRunState(int state) = 0;
  // The canvas is larger than the view it is shown in.
  virtual bool canvasScrollable() const = 0;
  virtual QString messageText() const = 0;
  virtual void setMessageText(const QString& text) = 0;
  // Scrolls the view over the canvas by (dx, dy) pixels.
  virtual void scrollCanvasBy(int dx, int dy) = 0;

 protected:
  ~CanvasHost() = default;
};

class RCanvas : public QWidget {
 public:
  // A canvas of width x height pixels at (x, y) of parentView, filled with
  // background.
  RCanvas(QWidget* parentView, CanvasHost* host, int x, int y, int width, int height, QColor background);
  ~RCanvas() override;
  RCanvas(const RCanvas&) = delete;
  RCanvas& operator=(const RCanvas&) = delete;

  // Switches the painter's clipping off and fills the image with the background.
  void clear();
  // Repaints the whole widget.
  void refresh();
  // Gives the canvas width x height pixels, cleared; the painter stays the
  // same object, open on the new image.
  void resizeCanvas(int width, int height);

  QImage* pixmap = nullptr;     // the whole canvas
  QPainter* painter = nullptr;  // open on pixmap while the canvas lives
  QColor background;
  QWidget* parentView = nullptr;
  QString savedStatus;  // the message shown before a canvas drag

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  CanvasHost* host_;
};

}  // namespace qel
