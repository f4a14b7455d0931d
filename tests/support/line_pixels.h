#pragma once
// Pixels of smoothed (antialiased) lines: a line's colour shows exactly
// along its middle only where the line runs along the pixel grid; elsewhere
// its edge pixels are its colour laid over the background beside it.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <cmath>

namespace qel::test {

// Whether the pixel at p shows a line of the colour: the colour itself or
// the colour laid at least half strong over a background beside it (a
// colour of its neighbourhood far from the line's).
inline bool showsLineColour(const QImage& image, QPoint p, QRgb colour) {
  if (!image.rect().contains(p)) return false;
  const QRgb c = image.pixel(p);
  if ((c & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
  const double l[3] = {double(qRed(colour)), double(qGreen(colour)), double(qBlue(colour))};
  const double v[3] = {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint q(p.x() + dx, p.y() + dy);
      if (!image.rect().contains(q)) continue;
      const QRgb b = image.pixel(q);
      const double g[3] = {double(qRed(b)), double(qGreen(b)), double(qBlue(b))};
      double along = 0, length = 0;
      for (int k = 0; k < 3; ++k) {
        along += (v[k] - g[k]) * (l[k] - g[k]);
        length += (l[k] - g[k]) * (l[k] - g[k]);
      }
      if (length < 900.0) continue;  // too close to the line's colour to tell
      const double a = along / length;
      double residual = 0;
      for (int k = 0; k < 3; ++k) residual += std::pow(v[k] - (g[k] + a * (l[k] - g[k])), 2);
      if (a >= 0.5 && a <= 1.1 && residual <= 400.0) return true;
    }
  return false;
}

// Whether a pixel within reach of p shows a line of the colour.
inline bool lineColourNear(const QImage& image, QPoint p, QRgb colour, int reach = 1) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (showsLineColour(image, QPoint(p.x() + dx, p.y() + dy), colour)) return true;
  return false;
}

}  // namespace qel::test
