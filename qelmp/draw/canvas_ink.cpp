#include "qelmp/draw/canvas_ink.h"

#include <QPainter>
#include <QSize>
#include <algorithm>
#include <cstring>
#include <memory>

#include "qelmp/draw/canvas.h"

namespace qel {

QRect inkRegionAround(const QRect& own, const QRect& canvas) {
  const int dx = 20 + own.width() / 4, dy = 20 + own.height() / 4;
  return own.isEmpty() ? own : own.adjusted(-dx, -dy, dx, dy).intersected(canvas);
}

void CanvasInk::begin(const RCanvas& canvas, const QRect& region, InkScratch& scratch) {
  const QImage& image = *canvas.pixmap;
  // A drawing whose region is not known may reach anywhere on the canvas.
  const QRect within = region.intersected(image.rect());
  const QRect area = within.isEmpty() ? image.rect() : within;
  origin_ = area.topLeft();
  // A drawing begun again without its end gives back what it held.
  if (scratch_) scratch_->lent = false;
  scratch_ = nullptr;
  if (area.isEmpty() || image.depth() != 32 || scratch.lent) {
    before_ = image.copy(area);
    return;
  }
  const size_t width = static_cast<size_t>(area.width()), pixels = width * static_cast<size_t>(area.height());
  if (scratch.capacity < pixels) {
    scratch.pixels = std::make_unique_for_overwrite<QRgb[]>(pixels);
    scratch.capacity = pixels;
  }
  scratch.lent = true;
  scratch_ = &scratch;
  before_ = QImage(reinterpret_cast<uchar*>(scratch.pixels.get()), area.width(), area.height(),
                   static_cast<qsizetype>(4 * width), image.format());
  for (int y = 0; y < area.height(); ++y)
    std::memcpy(before_.scanLine(y), image.constScanLine(area.top() + y) + 4 * static_cast<size_t>(area.left()),
                4 * width);
}

void CanvasInk::end(const RCanvas& canvas) {
  if (before_.isNull()) return;
  // The canvas is read where it lies unless it changed its size or form.
  const QImage& image = *canvas.pixmap;
  const QRect area(origin_, before_.size());
  const bool inPlace = image.rect().contains(area) && image.format() == before_.format();
  const QImage after = inPlace ? QImage() : image.copy(area);
  const auto now = [&](int y) {
    return inPlace ? reinterpret_cast<const QRgb*>(image.constScanLine(origin_.y() + y)) + origin_.x()
                   : reinterpret_cast<const QRgb*>(after.constScanLine(y));
  };
  // The record keeps only the rectangle of the pixels the drawing changed,
  // each with the pixel it covered, the others transparent; the sizes are
  // held in locals because a store through a row could otherwise alias them.
  const int width = before_.width(), height = before_.height();
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto* was = reinterpret_cast<const QRgb*>(before_.constScanLine(y));
    const QRgb* is = now(y);
    // Most rows are untouched: one comparison of the whole row finds them.
    if (std::memcmp(was, is, sizeof(QRgb) * static_cast<size_t>(width)) == 0) continue;
    int x = 0;
    while (was[x] == is[x]) ++x;
    int last = width - 1;
    while (was[last] == is[last]) --last;
    left = std::min(left, x);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (bottom < 0) {
    under_ = QImage();
  } else {
    // A window drawn again changes the rectangle it changed before: its
    // record is written over in place instead of into fresh pages.
    const QSize changed(right - left + 1, bottom - top + 1);
    if (under_.size() != changed) under_ = QImage(changed, QImage::Format_ARGB32);
    for (int y = top; y <= bottom; ++y) {
      const auto* was = reinterpret_cast<const QRgb*>(before_.constScanLine(y)) + left;
      const QRgb* is = now(y) + left;
      auto* out = reinterpret_cast<QRgb*>(under_.scanLine(y - top));
      const int n = under_.width();
      for (int x = 0; x < n; ++x) out[x] = was[x] != is[x] ? (was[x] | 0xff000000u) : 0u;
    }
    origin_ += QPoint(left, top);
  }
  before_ = QImage();
  if (scratch_) scratch_->lent = false;
  scratch_ = nullptr;
  clears_ = canvas.clears;
}

void CanvasInk::takeOff(RCanvas& canvas) const {
  if (under_.isNull() || clears_ != canvas.clears) return;
  QPainter& p = *canvas.painter;
  p.save();
  p.setClipping(false);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.drawImage(origin_, under_);
  p.restore();
}

}  // namespace qel
