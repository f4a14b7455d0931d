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
  // The canvas within region (all of it when the region is empty) before a
  // drawing. The copy takes over the memory of spare (an image end() gives
  // back) when it fits, so that the drawings of a replot, and a window
  // redrawn again and again, copy the canvas into memory already in use
  // instead of fresh pages each time.
  void begin(const RCanvas& canvas, const QRect& region, QImage& spare);
  // Records what the drawing changed since begin, within the rectangle of
  // the changed pixels; spare receives the copy's memory for the next begin.
  void end(const RCanvas& canvas, QImage& spare);
  // Puts back what lay under the recorded drawing, unless the canvas was
  // cleared since.
  void takeOff(RCanvas& canvas) const;

 private:
  QPoint origin_;
  QImage before_;  // during a drawing
  // The earlier pixel where the drawing changed it, transparent elsewhere,
  // over the rectangle of the changed pixels at origin_.
  QImage under_;
  int clears_ = -1;
};

// Where the drawing of a window whose own rectangle is own may reach on a
// canvas of rectangle canvas: its labels and titles stand beside it.
QRect inkRegionAround(const QRect& own, const QRect& canvas);

}  // namespace qel
