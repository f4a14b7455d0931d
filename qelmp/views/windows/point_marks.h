#pragma once
// The marks of window data points at their pixels: for a radius below 2 a
// cross of lines reaching radius pixels from the point (a single pixel for
// 0), from 2 on a filled circle of diameter 2 radius. The shape is drawn
// once through a painter and its pixels are stored into the canvas image for
// each point; a painter on another device draws every mark itself.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class QImage;
class QPainter;

namespace qel {

class PointMarks {
 public:
  PointMarks(QPainter* p, int radius);
  // The colour (pen and brush) of the marks drawn next.
  void setColour(const QColor& colour) {
    colour_ = colour;
    if (colour.rgb() != rgb_) std::fill(stamped_.begin(), stamped_.end(), 0);
    rgb_ = colour.rgb();
  }
  // For marks that mostly keep one colour: a mark already stored at a
  // centre in the same colour is not stored again, which changes no pixel.
  void skipRepeats();
  // The mark centred on pixel (px, py).
  void draw(int px, int py) {
    if (bits_)
      store(px, py, rgb_);
    else
      drawThroughPainter(px, py);
  }

 private:
  static void drawShape(QPainter* p, int px, int py, int radius);
  void drawThroughPainter(int px, int py);
  // A million marks per drawing: one that lies wholly inside the clip is
  // stored without a test per pixel.
  void store(int px, int py, QRgb rgb) {
    if (px >= inner_.left() && px <= inner_.right() && py >= inner_.top() && py <= inner_.bottom()) {
      if (!stamped_.empty()) {
        const size_t at = static_cast<size_t>(py - inner_.top()) * static_cast<size_t>(inner_.width()) +
                          static_cast<size_t>(px - inner_.left());
        uint64_t& word = stamped_[at >> 6];
        const uint64_t bit = uint64_t{1} << (at & 63);
        if (word & bit) return;
        word |= bit;
      }
      QRgb* centre = bits_ + static_cast<ptrdiff_t>(py) * stride_ + px;
      for (const ptrdiff_t at : linear_) centre[at] = rgb;
      return;
    }
    for (const QPoint& d : offsets_) {
      const int x = px + d.x(), y = py + d.y();
      if (clip_.contains(x, y)) bits_[static_cast<ptrdiff_t>(y) * stride_ + x] = rgb;
    }
  }

  QPainter* painter_;
  int radius_;
  QColor colour_;
  QRgb rgb_ = 0;
  QRgb* bits_ = nullptr;  // the canvas image's pixels written directly, or null
  int stride_ = 0;
  QRect clip_;
  QRect inner_;                   // centres whose whole mark lies inside clip_
  std::vector<QPoint> offsets_;   // pixels of the shape around its centre
  std::vector<ptrdiff_t> linear_; // the same as offsets into the image's pixels
  std::vector<uint64_t> stamped_; // with skipRepeats: one bit per centre of inner_
};

}  // namespace qel
