/*
 * Decides whether marks may be stored straight into a painter's image; clip means something only
 * when the result is not null, as it may be set before a later test fails.
 */
#include "qelmp/draw/direct_pixels.h"

#include <QImage>
#include <QInternal>
#include <QPainter>
#include <QRegion>

namespace qel {

QImage* directImageTarget(QPainter* p, QRect& clip) {
  if (!p || !p->isActive() || !p->device() || p->device()->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(p->device());
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32) return nullptr;
  // The half-pixel shift of smoothLines already counts as a transform.
  if (!p->transform().isIdentity()) return nullptr;
  clip = image->rect();
  if (p->hasClipping()) {
    const QRegion region = p->clipRegion();
    if (region.rectCount() > 1) return nullptr;
    clip &= region.boundingRect();
  }
  return image;
}

}  // namespace qel
