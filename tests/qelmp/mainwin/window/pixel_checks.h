#pragma once
// Colours of the canvas or of a rendered page near a point, and the pixel
// of a value pair in a drawn data window.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <cstddef>
#include <cstdlib>
#include <string_view>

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

// The first pixel of exactly the colour in [from, end), else end. A
// search for a wide character (the C library's, behind the view) runs over
// a row of 32-bit pixels many times faster than a loop of ours, which the
// sanitizers check pixel by pixel.
inline const QRgb* nextOfColour(const QRgb* from, const QRgb* end, QRgb colour) {
  static_assert(sizeof(wchar_t) == sizeof(QRgb));
  const std::wstring_view row(reinterpret_cast<const wchar_t*>(from), static_cast<size_t>(end - from));
  const size_t found = row.find(static_cast<wchar_t>(colour));
  return found == std::wstring_view::npos ? end : from + found;
}

// The pixel a value pair maps to in a drawn window.
inline QPoint windowPixel(const WindowSettings& w, float x, float y) {
  return {static_cast<int>((x - w.xMin) * w.xPixPerUser + static_cast<float>(w.pixelBox[0])),
          static_cast<int>((y - w.yMin) * w.yPixPerUser + static_cast<float>(w.pixelBox[3]))};
}

}  // namespace qel::test
