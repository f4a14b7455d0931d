/*
 * Turns the spine of a section into a band by shifting each segment sideways and joining the
 * shifted lines at the inner points. The work is done in map centimetres, where the width is the
 * same on both sides, and the corners are then unprojected to longitude and latitude. Segment k
 * runs from point k - 1 to point k, and its slope and intercept are stored at its end point.
 */
#include "qelmp/views/map/section_band.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bromlet/projection.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_settings.h"

namespace qel {
namespace {

constexpr float kDegreesPerKm = 0.00899321f;  // of latitude

struct Offset {
  float dx = 0.0f, dy = 0.0f;
};

}  // namespace

void computeSectionBand(SectionDefinition& s, const MapSettings& m) {
  const int n = std::min(s.pointCount, kSectionPoints);
  if (n < 2) return;
  const float sx = m.xLengthCm / (m.projXMax - m.projXMin);
  const float sy = m.yLengthCm / (m.projYMax - m.projYMin);
  // The width in centimetres at the map's mean latitude scale: 100 km is about 0.9 degrees, so 10
  // cm for 20 degrees gives about 0.45 cm.
  const float w = sectionWidthUnit * s.width * kDegreesPerKm * m.yLengthCm / (m.latMax - m.latMin);
  std::vector<float> x(n), y(n);
  std::vector<Offset> offset(n);  // of the segment ending at point k
  const auto toCm = [&](int k) {
    float px = s.points[k].lon, py = s.points[k].lat;
    bromlet::Project(&px, &py);
    x[k] = (px - m.projXMin) * sx;
    y[k] = (py - m.projYMin) * sy;
  };
  toCm(0);
  for (int k = 1; k < n; ++k) {
    // Equal longitudes could make the slope's divisor zero. The nudge, 0.006 degrees on a map 60
    // degrees wide, stays in the spine.
    if (s.points[k].lon == s.points[k - 1].lon) s.points[k].lon += 0.0001f * (m.lonMax - m.lonMin);
    toCm(k);
    const float slope = (y[k] - y[k - 1]) / (x[k] - x[k - 1]);
    s.points[k].slope = slope;
    s.points[k].intercept = y[k - 1] - slope * x[k - 1];
    // The sideways vector (-dy, dx) has length w: slope 0.75 and w = 1 give dx = 0.8 and dy = 0.6.
    float dx = w / std::sqrt(slope * slope + 1.0f);
    // Keeps left on the left of the direction of travel when the segment runs towards smaller x.
    if (x[k] - x[k - 1] < 0.0f) dx = -dx;
    offset[k] = {dx, dx * slope};
  }
  for (int k = 0; k < n; ++k) {
    float leftX, leftY, rightX, rightY;
    const bool inner = k > 0 && k < n - 1;
    // Nearly parallel segments have no usable crossing and are offset at the point itself, as the
    // two ends are.
    if (inner && std::fabs(s.points[k].slope - s.points[k + 1].slope) >= 1e-5f) {
      // Where the offset lines of the segments before and after meet.
      const float mb = s.points[k].slope, ma = s.points[k + 1].slope;
      const Offset ob = offset[k], oa = offset[k + 1];
      const float bLeftBefore = (y[k - 1] + ob.dx) - mb * (x[k - 1] - ob.dy);
      const float bLeftAfter = (y[k] + oa.dx) - ma * (x[k] - oa.dy);
      leftX = (bLeftAfter - bLeftBefore) / (mb - ma);
      leftY = ma * leftX + bLeftAfter;
      const float bRightBefore = (y[k - 1] - ob.dx) - mb * (x[k - 1] + ob.dy);
      const float bRightAfter = (y[k] - oa.dx) - ma * (x[k] + oa.dy);
      rightX = (bRightAfter - bRightBefore) / (mb - ma);
      rightY = ma * rightX + bRightAfter;
    } else {
      const Offset o = k == 0 ? offset[1] : inner ? offset[k + 1] : offset[n - 1];
      leftX = x[k] - o.dy;
      leftY = y[k] + o.dx;
      rightX = x[k] + o.dy;
      rightY = y[k] - o.dx;
    }
    SectionPoint& p = s.points[k];
    const bool inDomain = bromlet::IsInsideMapDomain(p.lon, p.lat) != 0;
    // A corner that cannot be unprojected falls back to the spine point.
    const auto store = [&](float cx, float cy, float& lon, float& lat) {
      float px = cx / sx + m.projXMin, py = cy / sy + m.projYMin;
      if (inDomain && bromlet::IsProjMapCoord(px, py)) {
        bromlet::UnProject(&px, &py);
        lon = px;
        lat = py;
      } else {
        lon = p.lon;
        lat = p.lat;
      }
    };
    store(leftX, leftY, p.leftLon, p.leftLat);
    store(rightX, rightY, p.rightLon, p.rightLat);
  }
}

}  // namespace qel
