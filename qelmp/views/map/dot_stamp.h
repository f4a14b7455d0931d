#pragma once
// Station dots stamped straight into the canvas image. The full map pass
// draws one dot per station; drawing each through the painter costs more
// than everything else in the pass together, so the dot is drawn once with
// DrawDots into a scratch image and its pixels are copied for each station.
// Targets other than an RGB image clipped to a rectangle get DrawDots.
#include <QColor>
#include <QRect>
#include <vector>

class QImage;
class QPainter;

namespace qel {

class DotStamp {
 public:
  // The dot of DrawDots with size (cm) in the current colour, fill and pen.
  explicit DotStamp(float size);

  // Draws dots at n user points (VX, VY) through painter p.
  void draw(QPainter* p, const float* x, const float* y, int n) const;

 private:
  struct Pixel {
    int dx, dy;
    QRgb colour;
  };
  // The image under p and its clip rectangle, or null when it must be drawn.
  QImage* stampTarget(QPainter* p, QRect& clip) const;

  float size_;
  std::vector<Pixel> pixels_;
};

}  // namespace qel
