#pragma once
// What one drawing changed on the canvas: the pixels it covered and what
// lay under them. Taking the ink off before drawing the same thing again
// keeps repeated redraws identical to the first: antialiased text or lines
// drawn twice over themselves would darken, and a window's labels reach
// beyond the rectangle that is erased before it is drawn.
#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

namespace qel {

class RCanvas;

class CanvasInk {
 public:
  // The canvas within region before a drawing.
  void begin(const RCanvas& canvas, const QRect& region);
  // Records what the drawing changed since begin.
  void end(const RCanvas& canvas);
  // Puts back what lay under the recorded drawing, unless the canvas was
  // cleared since.
  void takeOff(RCanvas& canvas) const;

 private:
  QPoint origin_;
  bool drawing_ = false;  // between begin and end
  QImage before_;         // the canvas within the region at begin
  QImage under_;          // the earlier pixel where the drawing changed it, transparent elsewhere
  int clears_ = -1;
};

}  // namespace qel
