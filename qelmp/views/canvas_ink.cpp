#include "qelmp/views/canvas_ink.h"

#include <QPainter>
#include <cstring>

#include "qelmp/draw/canvas.h"

namespace qel {

namespace {

// Whether memory can take a copy of area of image in place: its pixels are
// all overwritten, so only its size and depth have to match.
bool holdsCopyOf(QImage& memory, const QImage& image, const QRect& area) {
  return memory.size() == area.size() && memory.reinterpretAsFormat(image.format());
}

}  // namespace

void CanvasInk::begin(const RCanvas& canvas, const QRect& region, QImage& spare) {
  const QImage& image = *canvas.pixmap;
  const QRect area = region.intersected(image.rect());
  origin_ = area.topLeft();
  // The record of the drawing before is done with once a new one begins
  // (takeOff has put it back or the canvas was cleared since): a window
  // drawn again copies into that record's memory, of its own size, else
  // into the spare's.
  QImage* memory = nullptr;
  if (!area.isEmpty() && image.depth() == 32) {
    if (holdsCopyOf(under_, image, area))
      memory = &under_;
    else if (holdsCopyOf(spare, image, area))
      memory = &spare;
  }
  if (!memory) {
    before_ = image.copy(area);
    return;
  }
  before_ = std::move(*memory);
  *memory = QImage();
  const size_t rowBytes = 4 * static_cast<size_t>(area.width());
  for (int y = 0; y < area.height(); ++y)
    std::memcpy(before_.scanLine(y), image.constScanLine(area.top() + y) + 4 * static_cast<size_t>(area.left()), rowBytes);
}

void CanvasInk::end(const RCanvas& canvas, QImage& spare) {
  if (before_.isNull()) return;
  // The canvas is read where it lies unless it changed its size or form.
  const QImage& image = *canvas.pixmap;
  const QRect area(origin_, before_.size());
  const bool inPlace = image.rect().contains(area) && image.format() == before_.format();
  const QImage after = inPlace ? QImage() : image.copy(area);
  // The copy taken before the drawing becomes the ink where it lies, with
  // no image of its own; the sizes are held in locals because a store
  // through a row could otherwise alias them and cost a call per pixel.
  const int width = before_.width(), height = before_.height();
  for (int y = 0; y < height; ++y) {
    auto* was = reinterpret_cast<QRgb*>(before_.scanLine(y));
    const auto* now = inPlace ? reinterpret_cast<const QRgb*>(image.constScanLine(origin_.y() + y)) + origin_.x()
                              : reinterpret_cast<const QRgb*>(after.constScanLine(y));
    for (int x = 0; x < width; ++x) was[x] = was[x] != now[x] ? (was[x] | 0xff000000u) : 0u;
  }
  // Same depth: only the alpha channel is now read as such.
  before_.reinterpretAsFormat(QImage::Format_ARGB32);
  // A record whose memory the copy did not take goes to the next begin.
  if (!under_.isNull()) spare = std::move(under_);
  under_ = std::move(before_);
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
