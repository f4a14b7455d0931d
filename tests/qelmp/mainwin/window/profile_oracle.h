#pragma once
// Where the current station must show in a data window, worked out from the
// station's values, the window's ranges and its pixel box alone, not from
// anything the views compute while drawing: every sample whose two values
// pass the quality limit and lie within the window's ranges (ends
// included), at the pixel its values take on the line from one end of the
// box to the other.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"

namespace qel::test {

struct ProfilePoint {
  int sample = 0;
  float x = 0, y = 0;
  QPoint pixel;
};

inline bool withinRange(float v, float a, float b) { return std::min(a, b) <= v && v <= std::max(a, b); }

// The value of variable v at sample i, or missing (absent, or flagged above the limit).
inline float oracleValue(const RStation& s, int v, int i, int qualityLimit) {
  const float value = s.getValue(v, i, bromlet::xmiss);
  return s.getFlag(v, i) > qualityLimit ? bromlet::xmiss : value;
}

// The pixel of (x, y) in the window's box: its left and right columns are
// the ends of the x range, its bottom and top rows those of the y range.
inline QPoint boxPixel(const WindowSettings& w, float x, float y) {
  const int* box = w.pixelBox;
  const double fx = (static_cast<double>(x) - w.xMin) / (static_cast<double>(w.xMax) - w.xMin);
  const double fy = (static_cast<double>(y) - w.yMin) / (static_cast<double>(w.yMax) - w.yMin);
  return {static_cast<int>(std::lround(box[0] + fx * (box[2] - box[0]))),
          static_cast<int>(std::lround(box[3] - fy * (box[3] - box[1])))};
}

// The samples of s inside window w, with their pixels.
inline std::vector<ProfilePoint> profileInWindow(const RStation& s, int qualityLimit, const WindowSettings& w) {
  std::vector<ProfilePoint> points;
  const int xv = std::abs(w.xVar), yv = std::abs(w.yVar);
  for (int i = 0; i < s.count[1]; ++i) {
    const float x = oracleValue(s, xv, i, qualityLimit), y = oracleValue(s, yv, i, qualityLimit);
    if (x == bromlet::xmiss || y == bromlet::xmiss) continue;
    if (withinRange(x, w.xMin, w.xMax) && withinRange(y, w.yMin, w.yMax)) points.push_back({i, x, y, boxPixel(w, x, y)});
  }
  return points;
}

// Whether pixel c is colour drawn over background at least half covering
// it, as the edges of a smoothed line are: each component lies at least half
// way from the background's to the colour's, within a small tolerance.
inline bool coveredBy(QRgb c, QRgb colour, QRgb background) {
  const auto half = [](int pixel, int ink, int under) {
    return std::abs(ink - under) < 16 ? std::abs(pixel - ink) <= 24 : std::abs(pixel - ink) <= std::abs(ink - under) / 2 + 8;
  };
  return half(qRed(c), qRed(colour), qRed(background)) && half(qGreen(c), qGreen(colour), qGreen(background)) &&
         half(qBlue(c), qBlue(colour), qBlue(background));
}

// Whether a pixel within reach of p is colour over one of the colours
// beneath (the window's background, its grid and frame).
inline bool inkNear(const QImage& image, QPoint p, QRgb colour, const std::vector<QRgb>& beneath, int reach) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const QPoint q(p.x() + dx, p.y() + dy);
      if (!image.rect().contains(q)) continue;
      for (const QRgb under : beneath)
        if (coveredBy(image.pixel(q), colour, under)) return true;
    }
  return false;
}

// The samples of points without ink of colour within reach of their
// pixel, as text ("sample 3 at (120, 45)"); empty when every one has ink.
inline std::string samplesWithoutInk(const QImage& image, const std::vector<ProfilePoint>& points, QRgb colour,
                                     const std::vector<QRgb>& beneath, int reach) {
  std::string missing;
  for (const ProfilePoint& p : points)
    if (!inkNear(image, p.pixel, colour, beneath, reach))
      missing += "sample " + std::to_string(p.sample) + " at (" + std::to_string(p.pixel.x()) + ", " +
                 std::to_string(p.pixel.y()) + ") ";
  return missing;
}

}  // namespace qel::test
