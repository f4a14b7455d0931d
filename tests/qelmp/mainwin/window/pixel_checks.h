#pragma once
// Colours of the canvas or of a rendered page near a point, and the pixel
// of a value pair in a drawn data window.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <cstdlib>

#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/support/line_pixels.h"

namespace qel::test {

inline QRgb paletteColour(int index) { return qRgb(Vcolor[index][0], Vcolor[index][1], Vcolor[index][2]); }

// Whether a pixel within reach of p has the colour (each component within
// tolerance: PostScript colours are the table's bytes over 256).
inline bool colourNear(const QImage& image, QPoint p, QRgb colour, int reach = 1, int tolerance = 0) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const QPoint q(p.x() + dx, p.y() + dy);
      if (!image.rect().contains(q)) continue;
      const QRgb c = image.pixel(q);
      if (std::abs(qRed(c) - qRed(colour)) <= tolerance && std::abs(qGreen(c) - qGreen(colour)) <= tolerance &&
          std::abs(qBlue(c) - qBlue(colour)) <= tolerance)
        return true;
    }
  return false;
}

// The pixel a value pair maps to in a drawn window.
inline QPoint windowPixel(const WindowSettings& w, float x, float y) {
  return {static_cast<int>((x - w.xMin) * w.xPixPerUser + static_cast<float>(w.pixelBox[0])),
          static_cast<int>((y - w.yMin) * w.yPixPerUser + static_cast<float>(w.pixelBox[3]))};
}

}  // namespace qel::test
