/*
 * Draws one dot into a scratch image, keeps its opaque pixels as offsets from the centre, and
 * copies them to each station's pixel position. The constructor borrows the global axes VX and VY
 * for this and puts them back. draw writes straight into the image when directImageTarget yields
 * one, and otherwise leaves the work to DrawDots.
 */
#include "qelmp/views/map/dot_stamp.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bromlet/axis_system.h"
#include "bromlet/constants.h"
#include "qelmp/draw/direct_pixels.h"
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
  // The odd side leaves one exact centre pixel at (r, r).
  QImage scratch(2 * r + 1, 2 * r + 1, QImage::Format_ARGB32);
  scratch.fill(Qt::transparent);
  {
    // DrawDots places a user point through VX and VY: aim it at the centre.
    const bromlet::AxisSystem vx = VX, vy = VY;
    VX.umin = VY.umin = 0.0f;
    VX.pixPerUser = VY.pixPerUser = 1.0f;
    // With origin 0 and one pixel per unit, user point (0, 0) lands on pixel r both ways.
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
  for (const Pixel& d : pixels_) reach_ = std::max({reach_, std::abs(d.dx), std::abs(d.dy)});
}

void DotStamp::draw(QPainter* p, const DotBatch& dots, int n) const {
  if (!p || !(size_ > 0.0f) || n <= 0) return;
  QRect clip;
  QImage* image = directImageTarget(p, clip);
  if (!image) {
    DrawDots(p, dots.x.data(), dots.y.data(), n, size_);
    return;
  }
  const int left = clip.left(), right = clip.right(), top = clip.top(), bottom = clip.bottom();
  // Four bytes per pixel turn the line length into a step in pixels.
  const int stride = static_cast<int>(image->bytesPerLine() / 4);
  auto* bits = reinterpret_cast<QRgb*>(image->bits());
  for (int i = 0; i < n; ++i) {
    if (dots.x[i] == bromlet::xmiss || dots.y[i] == bromlet::xmiss) continue;
    const int px = dots.px[i], py = dots.py[i];
    // A dot wholly inside needs no test per pixel. With left 0 and reach 3, a centre at 3 passes,
    // while one at 2 goes through the clipped loop below.
    if (px - reach_ >= left && px + reach_ <= right && py - reach_ >= top && py + reach_ <= bottom) {
      QRgb* centre = bits + static_cast<ptrdiff_t>(py) * stride + px;
      for (const Pixel& d : pixels_) centre[d.dy * stride + d.dx] = d.colour;
      continue;
    }
    for (const Pixel& d : pixels_) {
      const int qx = px + d.dx, qy = py + d.dy;
      if (qx >= left && qx <= right && qy >= top && qy <= bottom) bits[qy * stride + qx] = d.colour;
    }
  }
}

}  // namespace qel
