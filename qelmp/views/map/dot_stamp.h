#pragma once
// Station dots stamped straight into the canvas image. The full map pass
// draws one dot per station; drawing each through the painter costs more
// than everything else in the pass together, so the dot is drawn once with
// DrawDots into a scratch image and its pixels are copied for each station.
// Targets other than an RGB image clipped to a rectangle get DrawDots.
#include <QColor>
#include <cstdint>
#include <vector>

class QPainter;

namespace qel {

// Dot positions in user units (VX, VY) with their pixels.
struct DotBatch {
  explicit DotBatch(int capacity) : x(capacity), y(capacity), px(capacity), py(capacity) {}
  void set(int i, float ux, float uy, int32_t pixelX, int32_t pixelY) {
    x[i] = ux;
    y[i] = uy;
    px[i] = pixelX;
    py[i] = pixelY;
  }
  std::vector<float> x, y;
  std::vector<int32_t> px, py;
};

class DotStamp {
 public:
  // The dot of DrawDots with size (cm) in the current colour, fill and pen.
  explicit DotStamp(float size);

  // Draws the first n dots of the batch through painter p.
  void draw(QPainter* p, const DotBatch& dots, int n) const;

 private:
  struct Pixel {
    int dx, dy;
    QRgb colour;
  };
  float size_;
  std::vector<Pixel> pixels_;
  int reach_ = 0;  // farthest offset of a dot pixel from its centre
};

}  // namespace qel
