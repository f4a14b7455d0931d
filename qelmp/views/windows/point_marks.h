#pragma once
// The marks of window data points at their pixels: for a radius below 2 a
// cross of lines reaching radius pixels from the point (a single pixel for
// 0), from 2 on a filled circle of diameter 2 radius. The shape is drawn
// once through a painter and its pixels are stored into the canvas image for
// each point; a painter on another device draws every mark itself.
#include <QColor>
#include <QRect>
#include <vector>

class QImage;
class QPainter;

namespace qel {

class PointMarks {
 public:
  PointMarks(QPainter* p, int radius);
  // The mark centred on pixel (px, py) in colour (pen and brush).
  void draw(int px, int py, const QColor& colour);

 private:
  static void drawShape(QPainter* p, int px, int py, int radius);
  QPainter* painter_;
  int radius_;
  QRgb* bits_ = nullptr;  // the canvas image's pixels written directly, or null
  int stride_ = 0;
  QRect clip_;
  std::vector<QPoint> offsets_;  // pixels of the shape around its centre
};

}  // namespace qel
