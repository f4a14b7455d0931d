#pragma once
// The graph window: shows the library's back buffer at the scroll position,
// draws the intensity curves and control points over it at each paint, and
// turns the mouse into hovering, control-point drags and colour picks.
#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWidget>
#include <memory>

#include "bromlet/host_window.h"
#include "tintra/host_widget.h"
#include "tintra/scroll_axis.h"

namespace bromlet {
class RasterSurface;
}

namespace tintra {

class GraphWindow : public HostWidget<QAbstractScrollArea> {
  Q_OBJECT

 public:
  explicit GraphWindow(QWidget* parent = nullptr);
  ~GraphWindow() override;

  // bromlet::HostWindow: the client area is the viewport.
  void repaint() override;
  bromlet::RasterSurface* surface() override { return surface_.get(); }
  void presentSurface() override;
  void scrollTo(bromlet::ScrollBar bar, int position) override;

  // A scroll request on one bar (what the scroll bar's buttons, page areas
  // and thumb send).
  void scroll(bromlet::ScrollBar bar, ScrollRequest request, int trackPosition = 0);

  const ScrollAxis& horizontal() const { return h_; }
  const ScrollAxis& vertical() const { return v_; }

  // The entry under the mouse, from the last mouse position; the text line
  // repaints on entryTracked.
  void TrackHoverEntry();

 signals:
  void entryTracked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void barAction(bromlet::ScrollBar bar, int action);
  void publishScrollState();
  void setScrollBars();
  void storeMouse(int x, int y, int buttons);

  ScrollAxis h_;
  ScrollAxis v_;
  std::unique_ptr<bromlet::RasterSurface> surface_;  // the viewport's pixels
};

}  // namespace tintra
