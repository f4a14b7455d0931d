#include "qelmp/views/map/dot_stamp.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cmath>

#include "bromlet/constants.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/symbols.h"

namespace qel {
namespace {

// Room around the centre pixel for any dot size the map dialog allows.
int scratchRadius(float size) {
  return 4 + static_cast<int>(std::ceil(size * mCGS.sizeScale * VX.pixPerPage)) + mCGS.lineWidth;
}

}  // namespace

DotStamp::DotStamp(float size) : size_(size) {
  const int r = scratchRadius(size);
  QImage scratch(2 * r + 1, 2 * r + 1, QImage::Format_ARGB32);
  scratch.fill(Qt::transparent);
  {
    // DrawDots places a user point through VX and VY: aim it at the centre.
    const bromlet::AxisSystem vx = VX, vy = VY;
    VX.umin = VY.umin = 0.0f;
    VX.pixPerUser = VY.pixPerUser = 1.0f;
    VX.pix0 = VY.pix0 = r;
    QPainter painter(&scratch);
    const float centre = 0.0f;
    DrawDots(&painter, &centre, &centre, 1, size);
    VX = vx;
    VY = vy;
  }
  for (int y = 0; y < scratch.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < scratch.width(); ++x)
      if (qAlpha(line[x]) == 255) pixels_.push_back({x - r, y - r, line[x]});
  }
}

QImage* DotStamp::stampTarget(QPainter* p, QRect& clip) const {
  if (!p || !p->device() || p->device()->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(p->device());
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32) return nullptr;
  if (!p->transform().isIdentity()) return nullptr;
  clip = image->rect();
  if (p->hasClipping()) {
    const QRegion region = p->clipRegion();
    if (region.rectCount() != 1) return nullptr;
    clip &= region.boundingRect();
  }
  return image;
}

void DotStamp::draw(QPainter* p, const float* x, const float* y, int n) const {
  if (!p || !(size_ > 0.0f) || n <= 0) return;
  QRect clip;
  QImage* image = stampTarget(p, clip);
  if (!image) {
    DrawDots(p, x, y, n, size_);
    return;
  }
  const int left = clip.left(), right = clip.right(), top = clip.top(), bottom = clip.bottom();
  const int stride = static_cast<int>(image->bytesPerLine() / 4);
  auto* bits = reinterpret_cast<QRgb*>(image->bits());
  for (int i = 0; i < n; ++i) {
    if (x[i] == bromlet::xmiss || y[i] == bromlet::xmiss) continue;
    const int px = VX.pixel(x[i]);
    const int py = VY.pixel(y[i]);
    for (const Pixel& d : pixels_) {
      const int qx = px + d.dx, qy = py + d.dy;
      if (qx >= left && qx <= right && qy >= top && qy <= bottom) bits[qy * stride + qx] = d.colour;
    }
  }
}

}  // namespace qel
