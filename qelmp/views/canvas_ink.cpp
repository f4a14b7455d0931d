#include "qelmp/views/canvas_ink.h"

#include <QPainter>

#include "qelmp/draw/canvas.h"

namespace qel {

void CanvasInk::begin(const RCanvas& canvas, const QRect& region) {
  const QRect area = region.intersected(canvas.pixmap->rect());
  origin_ = area.topLeft();
  before_ = canvas.pixmap->copy(area);
}

void CanvasInk::end(const RCanvas& canvas) {
  if (before_.isNull()) return;
  // The canvas is read where it lies unless it changed its size or form.
  const QImage& image = *canvas.pixmap;
  const QRect area(origin_, before_.size());
  const bool inPlace = image.rect().contains(area) && image.format() == before_.format();
  const QImage after = inPlace ? QImage() : image.copy(area);
  under_ = QImage(before_.size(), QImage::Format_ARGB32);
  for (int y = 0; y < before_.height(); ++y) {
    const auto* was = reinterpret_cast<const QRgb*>(before_.constScanLine(y));
    const auto* now = inPlace ? reinterpret_cast<const QRgb*>(image.constScanLine(origin_.y() + y)) + origin_.x()
                              : reinterpret_cast<const QRgb*>(after.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(under_.scanLine(y));
    for (int x = 0; x < before_.width(); ++x) out[x] = was[x] != now[x] ? (was[x] | 0xff000000u) : 0u;
  }
  before_ = QImage();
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
