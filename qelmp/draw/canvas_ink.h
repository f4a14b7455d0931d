#pragma once
// What one drawing changed on the canvas: the pixels it covered and what
// lay under them. Taking the ink off before drawing the same thing again
// keeps repeated redraws identical to the first: antialiased text or lines
// drawn twice over themselves would darken, and a window's labels reach
// beyond the rectangle that is erased before it is drawn.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <cstddef>
#include <memory>

class QPainter;

namespace qel {

class RCanvas;

// Memory for the copy of the canvas a drawing takes at its begin, lent to
// one drawing at a time: it grows to the largest region asked for and
// stays, so that the drawings of a replot, and a window redrawn again and
// again, copy the canvas into pages already in use instead of fresh ones.
// Its pixels are not cleared when it grows: every pixel lent is written by
// the copy before it is read, and fresh pages cleared first would be
// touched twice.
struct InkScratch {
  std::unique_ptr<QRgb[]> pixels;
  size_t capacity = 0;  // pixels
  bool lent = false;
};

class CanvasInk {
 public:
  // The canvas within region (all of it when the region is empty) before a
  // drawing, copied into scratch unless another drawing holds it.
  void begin(const RCanvas& canvas, const QRect& region, InkScratch& scratch);
  // Records what the drawing changed since begin, within the rectangle of
  // the changed pixels, and gives the scratch memory back.
  void end(const RCanvas& canvas);
  // Puts back what lay under the recorded drawing, unless the canvas was
  // cleared since.
  void takeOff(RCanvas& canvas) const;

 private:
  QPoint origin_;
  QImage before_;  // during a drawing, in scratch_ when it was free
  InkScratch* scratch_ = nullptr;
  // The earlier pixel where the drawing changed it, transparent elsewhere,
  // over the rectangle of the changed pixels at origin_.
  QImage under_;
  int clears_ = -1;
};

// Where the drawing of a window whose own rectangle is own may reach on a
// canvas of rectangle canvas: its labels and titles stand beside it.
QRect inkRegionAround(const QRect& own, const QRect& canvas);

}  // namespace qel
