/*
 * Builds the mark once as a list of pixel offsets, which draw() then copies into the canvas image.
 * Without a directly writable image bits_ stays null and marks go through the painter. skipRepeats
 * sizes its bitmap from inner_, which the constructor sets last.
 */
#include "qelmp/views/windows/point_marks.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRgb>
#include <algorithm>

#include "qelmp/draw/direct_pixels.h"

namespace qel {

PointMarks::PointMarks(QPainter* p, int radius) : painter_(p), radius_(radius) {
  QImage* image = directImageTarget(p, clip_);
  if (!image) return;
  bits_ = reinterpret_cast<QRgb*>(image->bits());
  stride_ = static_cast<int>(image->bytesPerLine() / 4);
  // A margin of two pixels keeps the whole shape on the scratch image.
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
  int left = 0, right = 0, top = 0, bottom = 0;
  for (const QPoint& d : offsets_) {
    left = std::min(left, d.x());
    right = std::max(right, d.x());
    top = std::min(top, d.y());
    bottom = std::max(bottom, d.y());
    linear_.push_back(static_cast<ptrdiff_t>(d.y()) * stride_ + d.x());
  }
  // A cross of radius 1 has offsets from -1 to 1, so a clip of 0..99 leaves the centres 1..98.
  inner_ = QRect(QPoint(clip_.left() - left, clip_.top() - top), QPoint(clip_.right() - right, clip_.bottom() - bottom));
}

void PointMarks::skipRepeats() {
  if (!bits_ || inner_.isEmpty()) return;
  // One bit per centre, rounded up to whole words: 98 x 98 = 9604 centres take 151 words.
  const size_t centres = static_cast<size_t>(inner_.width()) * static_cast<size_t>(inner_.height());
  stamped_.assign((centres + 63) / 64, 0);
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

void PointMarks::drawThroughPainter(int px, int py) {
  if (!painter_) return;
  painter_->setPen(QPen(colour_, 1));
  painter_->setBrush(colour_);
  drawShape(painter_, px, py, radius_);
}

}  // namespace qel
