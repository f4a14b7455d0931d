/*
 * Draws with device-context conventions through one QPainter, which is opened in the constructor
 * on an in-memory image or a printer and stays open until the destructor. The select calls store
 * pen, brush and palette and push the first two, with colours already resolved, to the painter.
 * Lines of a thin pen on a bitmap bypass the painter and are written straight into the image, so
 * the clip is kept twice: in the painter, and in clip_ with clipMask_. Wide lines, fills, text and
 * images go through the painter.
 */
#include "bromlet/draw/raster_surface.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QList>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QPrinter>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace bromlet {

// Sizes below 1 become 1, because a QImage without pixels can't be painted on. The 32-bit format
// matters too: thinLine writes its rows as QRgb values.
Bitmap::Bitmap(int width, int height) : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
  image_.fill(Qt::white);
}

// The size is read back from the image, so a request for 0 x 5 reports 1 x 5. This needs bitmap_
// declared before width_ and height_.
RasterSurface::RasterSurface(int width, int height, int bitsPerPixel)
    : bitmap_(std::make_unique<Bitmap>(width, height)),
      width_(bitmap_->image().width()),
      height_(bitmap_->image().height()),
      bitsPerPixel_(bitsPerPixel) {
  painter_.begin(&bitmap_->image());
  applyPen();
  applyBrush();
}

// If the printer is null or refuses, the size stays 0 and the painter inactive; selections are
// still stored, but the drawing calls do nothing.
RasterSurface::RasterSurface(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
  if (printer_ && painter_.begin(printer_.get())) {
    width_ = printer_->width();
    height_ = printer_->height();
    bitsPerPixel_ = printer_->depth();
  }
  applyPen();
  applyBrush();
}

RasterSurface::~RasterSurface() {
  if (painter_.isActive()) painter_.end();
}

int RasterSurface::horzSizeMM() const {
  if (printer_) return printer_->widthMM();
  return bitmap_->image().widthMM();
}

int RasterSurface::vertSizeMM() const {
  if (printer_) return printer_->heightMM();
  return bitmap_->image().heightMM();
}

int RasterSurface::deviceColors() const {
  // The cap keeps the shift inside a positive int: 8 bits give 256 colours, and 32 bits count as
  // 30 and give 1073741824.
  const int bits = std::min(bitsPerPixel_, 30) % 32;
  return 1 << bits;
}

Pen RasterSurface::selectPen(const Pen& pen) {
  const Pen previous = pen_;
  pen_ = pen;
  applyPen();
  return previous;
}

Brush RasterSurface::selectBrush(const Brush& brush) {
  const Brush previous = brush_;
  brush_ = brush;
  applyBrush();
  return previous;
}

const Palette* RasterSurface::selectPalette(const Palette* palette) {
  const Palette* previous = paletteHandle_;
  paletteHandle_ = palette;
  // The entries are copied, so later changes to the caller's palette don't show until it is
  // selected again. The pointer is kept only to be handed back. Pen and brush are applied again
  // because their colours may be palette indexes.
  selectedPalette_ = palette ? *palette : Palette();
  applyPen();
  applyBrush();
  return previous;
}

void RasterSurface::selectFont(const QFont& font, int escapement) {
  font_ = font;
  escapement_ = escapement;
  painter_.setFont(font_);
}

void RasterSurface::setClipRect(int left, int top, int right, int bottom) {
  // A QRect built from two points includes both, hence the minus one: 0 to 10 covers pixels 0 to
  // 9.
  clip_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  clipped_ = true;
  // A mask left from an earlier polygon clip would go on cutting thin lines.
  clipMask_ = QImage();
  painter_.setClipRect(clip_);
}

void RasterSurface::clearClip() {
  // clip_ keeps its old rectangle; only clipped_ tells whether it applies.
  clipped_ = false;
  clipMask_ = QImage();
  painter_.setClipping(false);
}

void RasterSurface::setClipPolygon(const QPoint* points, int n) {
  const QPolygon polygon = n >= 3 ? QPolygon(QList<QPoint>(points, points + n)) : QPolygon();
  clipMask_ = QImage();
  if (bitmap_) {
    // One byte per pixel at the bitmap's own size, so thinLine can look up a pixel by the same x
    // and y. With fewer than 3 points it stays all zero and nothing passes.
    clipMask_ = QImage(bitmap_->image().size(), QImage::Format_Grayscale8);
    clipMask_.fill(0);
  }
  if (bitmap_ && !polygon.isEmpty()) {
    QPainter mask(&clipMask_);
    mask.setPen(Qt::NoPen);
    mask.setBrush(Qt::white);
    mask.drawPolygon(polygon, Qt::OddEvenFill);
  }
  clip_ = polygon.boundingRect();
  clipped_ = true;
  painter_.setClipRegion(QRegion(polygon, Qt::OddEvenFill));
}

QColor RasterSurface::resolve(uint32_t color) const {
  // A top byte equal to the flag makes the low 16 bits a palette index. Otherwise red is the
  // lowest byte: 0xFF8000 is red 0, green 128, blue 255.
  if ((color & 0xFF000000u) == kPaletteIndexFlag) {
    const int index = static_cast<int>(color & 0xFFFFu);
    return index < selectedPalette_.size() ? QColor(selectedPalette_.entry(index)) : QColor(Qt::black);
  }
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QPen RasterSurface::qtPen() const {
  static const Qt::PenStyle kStyles[6] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
  const Qt::PenStyle style = pen_.style >= 0 && pen_.style <= kPenNull ? kStyles[pen_.style] : Qt::SolidLine;
  if (style == Qt::NoPen) return QPen(Qt::NoPen);
  // Thin lines leave out their end pixel; wide ones have round ends and joins.
  if (pen_.width <= 1) return QPen(resolve(pen_.color), 1, style, Qt::FlatCap, Qt::MiterJoin);
  return QPen(resolve(pen_.color), pen_.width, style, Qt::RoundCap, Qt::RoundJoin);
}

void RasterSurface::applyPen() {
  if (painter_.isActive()) painter_.setPen(qtPen());
}

void RasterSurface::applyBrush() {
  if (!painter_.isActive()) return;
  painter_.setBrush(brush_.hollow ? QBrush(Qt::NoBrush) : QBrush(resolve(brush_.color)));
}

void RasterSurface::moveTo(int x, int y) { current_ = QPoint(x, y); }

// Widths of zero and below count as thin as well. A printer has no pixels to write, so its lines
// go through the painter.
bool RasterSurface::thinPen() const { return bitmap_ && pen_.width <= 1; }

namespace {

// The part of the segment a-b inside the rectangle (Liang-Barsky); false
// when none of it is.
bool clipSegment(QPoint& a, QPoint& b, const QRect& r) {
  // Points on the segment are a + t(b - a), and each edge demands p * t <= q. A negative p raises
  // the entry t0, a positive one lowers the exit t1. From x = -10 to 10 against columns -2 to 5, t
  // runs from 0.4 to 0.75, giving x = -2 and 5. Doubles keep differences of extreme int
  // coordinates from overflowing.
  const double x0 = a.x(), y0 = a.y(), dx = double(b.x()) - x0, dy = double(b.y()) - y0;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - r.left(), r.right() - x0, y0 - r.top(), r.bottom() - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const QPoint from(int(std::lround(x0 + t0 * dx)), int(std::lround(y0 + t0 * dy)));
  const QPoint to(int(std::lround(x0 + t1 * dx)), int(std::lround(y0 + t1 * dy)));
  a = from, b = to;
  return true;
}

}  // namespace

// Walks the line with Bresenham's integer stepping. The dash pattern starts afresh on each call,
// so it doesn't run on from one polyline segment to the next.
void RasterSurface::thinLine(QPoint a, QPoint b) {
  // Dash patterns of thin pens in pixels (on, off, ...), by style.
  static const std::vector<int> kPatterns[5] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
  if (pen_.style < 0 || pen_.style >= kPenNull) return;
  const std::vector<int>& pattern = kPatterns[pen_.style];
  QImage& im = bitmap_->image();
  QRect bounds = im.rect();
  if (clipped_) bounds &= clip_;
  size_t segment = 0;
  int left = pattern.empty() ? 0 : pattern[0];
  // Points far off the bitmap (a projection's far side, pixels clamped to
  // the int range) would overflow the stepping and walk billions of pixels:
  // only the part near the bitmap is walked, the dash pattern advanced by
  // the steps left out.
  const QRect near = bounds.adjusted(-2, -2, 2, 2);
  if (!near.contains(a) || !near.contains(b)) {
    const QPoint start = a;
    if (!clipSegment(a, b, near)) return;
    if (!pattern.empty()) {
      // The walk takes one step per pixel along the longer axis, so the larger difference is the
      // number of steps left out. With the pattern 18, 6 and 100 steps skipped, 100 % 24 = 4
      // leaves 14 pixels of the first dash.
      const int64_t skipped = std::max(std::llabs(int64_t(a.x()) - start.x()), std::llabs(int64_t(a.y()) - start.y()));
      int64_t period = 0;
      for (int length : pattern) period += length;
      for (int64_t k = skipped % period; k > 0; --k) {
        if (--left == 0) {
          segment = (segment + 1) % pattern.size();
          left = pattern[segment];
        }
      }
    }
  }
  const QRgb ink = resolve(pen_.color).rgb();
  const QRgb background = qRgb(255, 255, 255);
  const int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
  const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
  // dy is held negative, so err balances both axes. From (0,0) to (3,1) err starts at 2 and the
  // pixels painted are (0,0), (1,0) and (2,1).
  int err = dx + dy;
  int x = a.x(), y = a.y();
  while (x != b.x() || y != b.y()) {
    const bool on = pattern.empty() || segment % 2 == 0;
    // The bounds test must come first: it keeps both the mask lookup and the raw write inside
    // their images. Gaps are painted white only when the background is opaque.
    if ((on || opaque_) && bounds.contains(x, y) && (clipMask_.isNull() || clipMask_.constScanLine(y)[x])) {
      reinterpret_cast<QRgb*>(im.scanLine(y))[x] = on ? ink : background;
    }
    if (!pattern.empty() && --left == 0) {
      segment = (segment + 1) % pattern.size();
      left = pattern[segment];
    }
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void RasterSurface::lineTo(int x, int y) {
  const QPoint to(x, y);
  if (thinPen()) {
    thinLine(current_, to);
  } else if (painter_.isActive()) {
    // The setter for the background only stores the flag, so the painter gets it just before
    // drawing.
    painter_.setBackgroundMode(opaque_ ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.drawLine(current_, to);
  }
  current_ = to;
}

void RasterSurface::polyline(const QPoint* points, int n) {
  if (n < 2 || !painter_.isActive()) return;
  if (thinPen()) {
    // Each segment omits its end and the next begins there, so joints are painted and the final
    // point is not.
    for (int i = 1; i < n; ++i) thinLine(points[i - 1], points[i]);
    return;
  }
  painter_.setBackgroundMode(opaque_ ? Qt::OpaqueMode : Qt::TransparentMode);
  painter_.drawPolyline(points, n);
}

void RasterSurface::polygon(const QPoint* points, int n) {
  if (n < 2 || !painter_.isActive()) return;
  if (!thinPen()) {
    painter_.setBackgroundMode(opaque_ ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.drawPolygon(points, n, Qt::OddEvenFill);
    return;
  }
  if (!brush_.hollow) {
    // The painter fills without an outline, then applyPen puts the selected pen back before the
    // edges are drawn pixel by pixel.
    painter_.setPen(Qt::NoPen);
    painter_.drawPolygon(points, n, Qt::OddEvenFill);
    applyPen();
  }
  polyline(points, n);
  // The closing edge also paints the last point, which polyline left out. It is skipped when the
  // outline already ends where it began.
  if (points[0] != points[n - 1]) thinLine(points[n - 1], points[0]);
}

void RasterSurface::ellipse(int left, int top, int right, int bottom) {
  if (!painter_.isActive()) return;
  // Qt's one-pixel outline reaches one pixel beyond the rectangle's width and height, hence the
  // extra minus one.
  painter_.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void RasterSurface::fillRect(int left, int top, int right, int bottom, const Brush& brush) {
  if (!painter_.isActive() || brush.hollow || right <= left || bottom <= top) return;
  painter_.fillRect(QRect(left, top, right - left, bottom - top), resolve(brush.color));
}

void RasterSurface::textOut(int x, int y, const std::string& text) {
  if (!painter_.isActive() || text.empty()) return;
  const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics fm(font_);
  const int w = fm.horizontalAdvance(s);
  int x0 = 0;
  // Centre (6) contains the bit of right (2), and baseline (24) that of bottom (8), so the wider
  // value is compared in full first.
  if ((textAlign_ & kAlignCenter) == kAlignCenter) {
    x0 = -w / 2;
  } else if (textAlign_ & kAlignRight) {
    x0 = -w;
  }
  // Offset from y down to the baseline: with ascent 12 and descent 3 it is 12 for top, 0 for
  // baseline and -3 for bottom.
  int baseline = fm.ascent();
  if ((textAlign_ & kAlignBaseline) == kAlignBaseline) {
    baseline = 0;
  } else if (textAlign_ & kAlignBottom) {
    baseline = -fm.descent();
  }
  painter_.save();
  painter_.translate(x, y);
  // The escapement is in tenths of a degree counterclockwise, while QPainter turns clockwise: 900
  // makes the text run upwards. Translating first makes (x, y) the pivot, and the background box
  // turns with the text.
  painter_.rotate(-escapement_ / 10.0);
  if (opaque_) painter_.fillRect(QRect(x0, baseline - fm.ascent(), w, fm.ascent() + fm.descent()), Qt::white);
  painter_.setPen(resolve(textColor_));
  painter_.drawText(x0, baseline, s);
  painter_.restore();
}

QSize RasterSurface::textExtent(const std::string& text) const {
  const QFontMetrics fm(font_);
  const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  // Measured along the unturned text; the escapement plays no part.
  return QSize(fm.horizontalAdvance(s), fm.ascent() + fm.descent());
}

TextMetric RasterSurface::textMetric() const {
  const QFontMetrics fm(font_);
  return TextMetric{fm.ascent() + fm.descent(), fm.ascent(), fm.descent()};
}

uint32_t RasterSurface::pixel(int x, int y) const {
  if (!bitmap_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
  const QRgb c = bitmap_->image().pixel(x, y);
  return rgbColor(qRed(c), qGreen(c), qBlue(c));
}

void RasterSurface::copyFrom(const RasterSurface& src, int x, int y, int w, int h, int sx, int sy) {
  // A source without a bitmap, such as a printer surface, copies nothing.
  if (!painter_.isActive() || !src.bitmap_ || w <= 0 || h <= 0) return;
  painter_.drawImage(QRect(x, y, w, h), src.bitmap_->image(), QRect(sx, sy, w, h));
}

void RasterSurface::drawImage(int left, int top, int right, int bottom, const QImage& image) {
  if (!painter_.isActive()) return;
  painter_.drawImage(QRect(left, top, right - left, bottom - top), image);
}

}  // namespace bromlet
