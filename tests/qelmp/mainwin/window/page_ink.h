#pragma once
// Ink on a picture of the canvas, a picture file or a rendered page: where
// the dark pixels of an area lie, how they group into runs of columns or
// rows, and whether the solid colours of one picture come back in another.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "tests/qelmp/mainwin/window/pixel_checks.h"

namespace qel::test {

// Text and frame lines: dark grey to black.
inline bool isInk(QRgb c) { return qGray(c) < 128; }

// The box round the ink inside area (empty when there is none).
inline QRect inkBox(const QImage& image, QRect area) {
  area &= image.rect();
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (isInk(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

// The box round everything not white inside area (empty when it is all
// white): what a page draws, light colours included.
inline QRect paintedBox(const QImage& image, QRect area) {
  area &= image.rect();
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 250) box |= QRect(x, y, 1, 1);
  return box;
}

// Runs of consecutive lines (columns when across is false: x; rows: y) of
// area that hold ink, from the area's start line in the direction step
// (+1 or -1): each run its first and last line.
struct InkRun {
  int first = 0, last = 0;
};
inline std::vector<InkRun> inkRuns(const QImage& image, QRect area, bool rows, int step) {
  area &= image.rect();
  std::vector<InkRun> runs;
  const int from = rows ? (step > 0 ? area.top() : area.bottom()) : (step > 0 ? area.left() : area.right());
  const int count = rows ? area.height() : area.width();
  bool inRun = false;
  for (int k = 0; k < count; ++k) {
    const int line = from + step * k;
    bool ink = false;
    for (int j = 0; j < (rows ? area.width() : area.height()) && !ink; ++j)
      ink = isInk(rows ? image.pixel(area.left() + j, line) : image.pixel(line, area.top() + j));
    if (ink && !inRun) runs.push_back({line, line});
    if (ink) runs.back().last = line;
    inRun = ink;
  }
  return runs;
}

// The data pixels of area on the screen: pixels neither white nor of the
// background that stand in a patch of their colour (so neither an
// antialiased edge nor a thin grid line), at most about 300 of them spread
// evenly; and how many come back near where `where` maps them in the other
// picture.
struct ColourMatch {
  int sampled = 0, found = 0;
};
inline ColourMatch matchSolidColours(const QImage& screen, QRect area, const QImage& other,
                                     const std::function<QPoint(QPoint)>& where, int reach, int tolerance,
                                     QRgb background) {
  area &= screen.rect().adjusted(1, 1, -1, -1);
  std::vector<QPoint> solid;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb c = screen.pixel(x, y);
      if (c == background || qGray(c) > 235) continue;
      int same = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) same += screen.pixel(x + dx, y + dy) == c;
      if (same >= 5) solid.emplace_back(x, y);
    }
  ColourMatch m;
  const size_t step = std::max<size_t>(1, solid.size() / 300);
  for (size_t i = 0; i < solid.size(); i += step) {
    ++m.sampled;
    m.found += colourNear(other, where(solid[i]), screen.pixel(solid[i]), reach, tolerance) ? 1 : 0;
  }
  return m;
}

}  // namespace qel::test
