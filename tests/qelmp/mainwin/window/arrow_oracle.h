#pragma once
// Arrows of a window of current components (current_records.h) judged on
// the screen: each station's arrow starts where its U and V place it in
// the window's ranges and points the way its current runs; a window whose
// component is gone shows no arrow and has no unit arrow.
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "platform/cnumeric.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/current_records.h"

namespace qel::test {

inline constexpr int kArrowPaletteColour = 5;  // purple: nothing else of the window has its hue
inline constexpr float kArrowScale = 20.0f;    // cm s-1 per cm of arrow
inline constexpr char kUnitArrowText[] = "20 cm s-1";

// Window w: V over U, -40..40 each, arrows of U and V in one colour.
inline void showArrowsIn(WindowSettings& w, int u, int v) {
  w.xVar = u;
  w.yVar = v;
  w.zVar = 0;
  w.xMin = w.yMin = -40.0f;
  w.xMax = w.yMax = 40.0f;
  w.plotMode = 6;
  w.arrowXComponent = static_cast<uint8_t>(u);
  w.arrowYComponent = static_cast<uint8_t>(v);
  w.arrowScale = kArrowScale;
  w.arrowColor = 2 + kArrowPaletteColour;
  w.redraw = 1;
}

// The pixel of window coordinates (x, y), from the window's ranges and box.
inline QPoint pixelOf(const WindowSettings& w, float x, float y) {
  const float left = static_cast<float>(w.pixelBox[0]), right = static_cast<float>(w.pixelBox[2]);
  const float top = static_cast<float>(w.pixelBox[1]), bottom = static_cast<float>(w.pixelBox[3]);
  return {static_cast<int>(std::lround(left + (x - w.xMin) / (w.xMax - w.xMin) * (right - left))),
          static_cast<int>(std::lround(bottom - (y - w.yMin) / (w.yMax - w.yMin) * (bottom - top)))};
}

// Antialiased: a pixel of the arrow's hue (red and blue alike, green well below them).
inline bool arrowHue(QRgb c) { return std::abs(qRed(c) - qBlue(c)) <= 8 && qGreen(c) + 60 <= qRed(c); }

// The pixels of an arrow around a station's point. An arrow is drawn
// centred on its point along its direction, its barbs reaching back from
// the tip to a fifth of its half length past the point, and sideways a
// fifth of it: its pixels lie along the line of the current, and those
// off the shaft ahead of the point.
struct ArrowPixels {
  int all = 0, alongTheLine = 0, offTheShaft = 0, offTheShaftAhead = 0;
};
inline ArrowPixels arrowPixels(const QImage& image, const WindowSettings& w, const Current& current) {
  const float pixelsPerCm = static_cast<float>(w.pixelBox[2] - w.pixelBox[0]) / w.xLengthCm;
  const float speed = std::hypot(current.u, current.v);
  const float halfLength = 0.5f * speed / kArrowScale * pixelsPerCm;
  const float east = current.u / speed, north = current.v / speed;
  const QPoint at = pixelOf(w, current.u, current.v);
  ArrowPixels seen;
  const int reach = static_cast<int>(1.6f * halfLength);
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const QPoint p = at + QPoint(dx, dy);
      if (!image.valid(p) || !arrowHue(image.pixel(p))) continue;
      // Screen y runs down, north up.
      const float along = static_cast<float>(dx) * east - static_cast<float>(dy) * north;
      const float across = std::abs(static_cast<float>(dx) * north + static_cast<float>(dy) * east);
      ++seen.all;
      seen.alongTheLine += across <= 0.2f * halfLength + 1.5f ? 1 : 0;
      if (across < 1.5f) continue;
      ++seen.offTheShaft;
      seen.offTheShaftAhead += along > 0.0f ? 1 : 0;
    }
  return seen;
}

// "" when every station's arrow points its way in window w, else what is wrong.
inline std::string arrowFaults(const QImage& image, const WindowSettings& w) {
  std::string faults;
  for (const Current& current : kCurrents) {
    const ArrowPixels seen = arrowPixels(image, w, current);
    const std::string arrow = platform::cformat("the arrow at U %g, V %g has ", current.u, current.v);
    if (seen.all <= 10) faults += arrow + std::to_string(seen.all) + " pixels; ";
    if (seen.alongTheLine * 10 < seen.all * 9)
      faults += arrow + std::to_string(seen.alongTheLine) + " of its " + std::to_string(seen.all) +
                " pixels along the current's line; ";
    if (seen.offTheShaft < 3) faults += arrow + "no barbs; ";
    if (seen.offTheShaftAhead * 10 < seen.offTheShaft * 9)
      faults += arrow + std::to_string(seen.offTheShaftAhead) + " of its " + std::to_string(seen.offTheShaft) +
                " barb pixels ahead of its point; ";
  }
  return faults;
}

// Pixels of the arrow's hue in window w.
inline int arrowHuePixels(const QImage& image, const WindowSettings& w) {
  int count = 0;
  for (int y = w.pixelBox[1]; y <= w.pixelBox[3]; ++y)
    for (int x = w.pixelBox[0]; x <= w.pixelBox[2]; ++x)
      count += image.valid(x, y) && arrowHue(image.pixel(x, y)) ? 1 : 0;
  return count;
}

// The unit arrows of window n, by their text.
inline std::vector<std::string> unitArrows(int n) {
  std::vector<std::string> texts;
  for (int i = 0; i < gobjectTable().count(); ++i) {
    const GObject& o = gobjectTable().at(i);
    if (o.type == GO_UNITARROW && isAutomaticGObjectOf(o, n)) texts.push_back(std::get<GOUnitArrow>(o.body).Text);
  }
  return texts;
}

}  // namespace qel::test
