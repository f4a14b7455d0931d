#pragma once
// The one drawing surface of the main program: a widget holding a backing
// image of the whole drawing area and a painter kept open on it, through
// which the drawing layer draws every plot and map. The widget copies the
// image to the screen, and turns mouse events into the program's pointer
// state and, while an interactive drawing routine runs its own event loop
// (mCGS.idle 0), into entries of the key buffer it reads.
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <array>
#include <string>

#include "qelmp/draw/tool_overlay.h"

class QPainter;

namespace qel {

// The pointer state of the canvas, in canvas pixels (the position of the
// last recorded event and the button state are bromlet's CM_Xpos, CM_Ypos,
// CM_Bstatus): the button of the last press, release or double-click (1
// left, 2 right, 4 middle; 0 for moves) and the click position.
extern int gMouseButton;
extern int gClickX, gClickY;
// Where the pointer rested when the hover timer was last started.
extern int gHoverX, gHoverY;

// What the canvas needs of the main window it sits in.
class RunStatus;

class CanvasHost {
 public:
  // The run state, and the status text a drag of the canvas shows.
  virtual RunStatus& runStatus() = 0;
  // The canvas is larger than the view it is shown in.
  virtual bool canvasScrollable() const = 0;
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

  // Picking on a left release in idle state at (x, y): in the window the
  // last hit test found; offerChoice when Shift was held.
  virtual void pickAt(int /*x*/, int /*y*/, bool /*offerChoice*/) {}
  // A left press with Ctrl in idle state over a window (0 the map): the
  // quick zoom of that window, dragged from the press.
  virtual void zoomWindowAt(int /*window*/) {}
  // The popup information window and the hover widget (the canvas is 2).
  virtual bool popupOpen() const { return false; }
  virtual void closePopupWindow() {}
  virtual bool gazetteerShown() const { return false; }
  virtual int hoverKey() const { return 2; }
  virtual void setHoverKey(int /*key*/) {}
  // The pointer rested at (x, y) over the map: the popup of the gazetteer
  // feature marked nearest, if any.
  virtual void showGazetteerPopup(int /*x*/, int /*y*/) {}
  // What the views draw over the image besides the markers: the current
  // station's profiles and a highlighted gazetteer feature.
  virtual void drawOverlay(QPainter& /*screen*/) {}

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
  std::string savedStatus;  // the message shown before a canvas drag
  CanvasMarkers markers;
  // How often the image was cleared: what was recorded of it before is gone.
  int clears = 0;
  QTimer hoverTimer;  // single shot: the pointer rested on the map
  // What a running interactive tool shows over the image.
  ToolOverlay toolOverlay;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // The wheel scrolls the view the canvas is shown in.
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void drawOverlay(QPainter& screen) const;
  // The hover timer fired: the popup of the place under the pointer, when
  // the pointer still rests where the timer was started.
  void pointerRested();
  // Closes the popup when the pointer left where it opened, and starts the
  // hover timer while it rests over the map with gazetteer features shown.
  void trackHover(int x, int y, int window, int state);
  CanvasHost* host_;
};

}  // namespace qel
