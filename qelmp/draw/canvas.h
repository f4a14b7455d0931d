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
#include <array>

#include "qelmp/draw/tool_overlay.h"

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
  // The window under a canvas pixel (-1 none, 0 the map, 1..20 a data
  // window), remembered as the main window's hit window; the position
  // readout of the status bar follows it.
  virtual int hitTest(int x, int y) = 0;
  // A right click at the global position outside interactive input.
  virtual void openContextMenu(const QPoint& global) = 0;
  // A left double-click on the map: the current station picked for plotting.
  virtual void plotPickedStation() = 0;
  // A left press on the graphics object the last hit test found, dragged
  // when it may be; true when there was one (the press is then used up).
  virtual bool pressOnGraphicsObject() = 0;

 protected:
  ~CanvasHost() = default;
};

// The current station on the map and the current sample in each data
// window, drawn over the canvas image: index 0 the map, 1..20 the windows.
struct CanvasMarkers {
  static constexpr int kCount = 21;
  std::array<int, kCount> x{};  // -1: no marker
  std::array<int, kCount> y{};
  std::array<QRect, kCount> box{};  // pixel box of the window, for covering
  int dotRadius = 3;  // circle round the current station
  int crossHalf = 5;  // half length of a sample's cross

  CanvasMarkers() { x.fill(-1); }
  void reset() { x.fill(-1); }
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
  // Drops the markers and repaints the whole widget.
  void refresh();
  // Marker sizes: the circle's radius in pixels, the cross a quarter of a cm.
  void setMarkerSize(int radius);
  // Gives the canvas width x height pixels, cleared; the painter stays the
  // same object, open on the new image.
  void resizeCanvas(int width, int height);

  QImage* pixmap = nullptr;     // the whole canvas
  QPainter* painter = nullptr;  // open on pixmap while the canvas lives
  QColor background;
  QWidget* parentView = nullptr;
  QString savedStatus;  // the message shown before a canvas drag
  CanvasMarkers markers;
  // What a running interactive tool shows over the image.
  ToolOverlay toolOverlay;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void drawOverlay(QPainter& screen) const;
  CanvasHost* host_;
};

}  // namespace qel
