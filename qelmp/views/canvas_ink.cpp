#include "qelmp/views/canvas_ink.h"

#include <QPainter>
#include <cstring>

#include "qelmp/draw/canvas.h"

namespace qel {

namespace {

// Makes image an image of that size and form, keeping its buffer when it
// already is one: every window is drawn again and again at the same size,
// and a fresh buffer per drawing costs more (allocating it and touching
// its pages for the first time) than filling it.
void reshape(QImage& image, QSize size, QImage::Format format) {
  if (image.size() != size || image.format() != format) image = QImage(size, format);
}

}  // namespace

void CanvasInk::begin(const RCanvas& canvas, const QRect& region) {
  const QImage& image = *canvas.pixmap;
  const QRect area = region.intersected(image.rect());
  origin_ = area.topLeft();
  drawing_ = !area.isEmpty();
  if (!drawing_) return;
  reshape(before_, area.size(), image.format());
  const qsizetype rowBytes = static_cast<qsizetype>(area.width()) * image.depth() / 8;
  const qsizetype left = static_cast<qsizetype>(area.x()) * image.depth() / 8;
  for (int y = 0; y < area.height(); ++y)
    std::memcpy(before_.scanLine(y), image.constScanLine(area.y() + y) + left, static_cast<size_t>(rowBytes));
}

void CanvasInk::end(const RCanvas& canvas) {
  if (!drawing_) return;
  // The canvas is read where it lies unless it changed its size or form.
  const QImage& image = *canvas.pixmap;
  const QRect area(origin_, before_.size());
  const bool inPlace = image.rect().contains(area) && image.format() == before_.format();
  const QImage after = inPlace ? QImage() : image.copy(area);
  reshape(under_, before_.size(), QImage::Format_ARGB32);
  for (int y = 0; y < before_.height(); ++y) {
    const auto* was = reinterpret_cast<const QRgb*>(before_.constScanLine(y));
    const auto* now = inPlace ? reinterpret_cast<const QRgb*>(image.constScanLine(origin_.y() + y)) + origin_.x()
                              : reinterpret_cast<const QRgb*>(after.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(under_.scanLine(y));
    // Most rows of the margin round a window are untouched: one comparison
    // of the row spares a check per pixel.
    const size_t rowBytes = static_cast<size_t>(before_.width()) * sizeof(QRgb);
    if (std::memcmp(was, now, rowBytes) == 0) {
      std::memset(out, 0, rowBytes);
      continue;
    }
    for (int x = 0; x < before_.width(); ++x) out[x] = was[x] != now[x] ? (was[x] | 0xff000000u) : 0u;
  }
  drawing_ = false;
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
