#include "qelmp/views/windows/point_marks.h"

#include <QImage>
#include <QPainter>

#include "qelmp/draw/direct_pixels.h"

namespace qel {

PointMarks::PointMarks(QPainter* p, int radius) : painter_(p), radius_(radius) {
  QImage* image = directImageTarget(p, clip_);
  if (!image) return;
  bits_ = reinterpret_cast<QRgb*>(image->bits());
  stride_ = static_cast<int>(image->bytesPerLine() / 4);
  const int half = radius + 2;
  QImage scratch(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32);
  scratch.fill(Qt::transparent);
  {
    QPainter shape(&scratch);
    shape.setPen(QPen(Qt::black, 1));
    shape.setBrush(Qt::black);
    drawShape(&shape, half, half, radius);
  }
  for (int y = 0; y < scratch.height(); ++y)
    for (int x = 0; x < scratch.width(); ++x)
      if (qAlpha(scratch.pixel(x, y)) == 255) offsets_.emplace_back(x - half, y - half);
}

void PointMarks::drawShape(QPainter* p, int px, int py, int radius) {
  if (radius >= 2) {
    p->drawEllipse(px - radius, py - radius, 2 * radius, 2 * radius);
    return;
  }
  if (radius == 0) {
    p->drawPoint(px, py);
    return;
  }
  p->drawLine(px, py + radius, px, py - radius);
  p->drawLine(px + radius, py, px - radius, py);
}

void PointMarks::draw(int px, int py, const QColor& colour) {
  if (!bits_) {
    if (!painter_) return;
    painter_->setPen(QPen(colour, 1));
    painter_->setBrush(colour);
    drawShape(painter_, px, py, radius_);
    return;
  }
  const QRgb rgb = colour.rgb();
  for (const QPoint& d : offsets_) {
    const int x = px + d.x(), y = py + d.y();
    if (clip_.contains(x, y)) bits_[y * stride_ + x] = rgb;
  }
}

}  // namespace qel
