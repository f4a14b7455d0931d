// Tick positions, label placement, domain outlines and graticule points of
// map frames (formulae of the map frame routines; drawing in bromlet/draw).
#include "bromlet/map_frame.h"

#include <algorithm>
#include <cmath>

#include "bromlet/autoscale.h"
#include "bromlet/geometry.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

bool isPolarOrOblique(int type) { return type == kProjNorthPolar || type == kProjSouthPolar || type == kProjOblique; }

// More ticks than this would merge into a bar and take long to draw.
constexpr double kMaxMapTicks = 20000;

}  // namespace

// Takes the spacing proposed by AutoScale, replaces it for wide ranges, and returns indices so
// that label i lies at start + i * step. When the step or the range is unusable, first = 0 and
// last = -1 make the callers' loops find no label.
void AdjustMapLabelPos(float lo, float hi, float* start, float* minorStep, float* step, int* first, int* last,
                       int isLatitude) {
  float rangeMin = 0, rangeMax = 0;
  AutoScale(lo, hi, &rangeMin, &rangeMax, start, minorStep, step);
  if (isLatitude) {
    if (*step > 30.0f) *start = 0.0f, *minorStep = 10.0f, *step = 30.0f;
  } else if (hi - lo >= 270.0f) {
    *start = 0.0f, *minorStep = 30.0f, *step = 90.0f;
  } else if (hi - lo >= 120.0f) {
    *start = 0.0f, *minorStep = 10.0f, *step = 30.0f;
  }
  *first = 0;
  *last = -1;
  const double s = *step;
  // A zero step would divide by zero below, and non-finite values have no int index.
  if (!(s != 0.0) || !std::isfinite(s) || !std::isfinite(lo) || !std::isfinite(hi)) return;
  *start = static_cast<float>(std::ceil(lo / s) * s);
  // For longitudes -50..70 the step is 30 and start = ceil(-1.67) * 30 = -30; a = trunc(-20 / 30)
  // = 0 and b = trunc(100 / 30) = 3, so labels fall at -30, 0, 30 and 60.
  const double a = std::trunc((lo - *start) / s), b = std::trunc((hi - *start) / s);
  // Checked while still double, since a huge quotient would not fit the int casts that follow.
  if (std::fabs(a) > kMaxMapTicks || std::fabs(b) > kMaxMapTicks) return;
  *first = static_cast<int>(std::min(a, b));
  *last = static_cast<int>(std::max(a, b));
  if (isLatitude) {
    // Labels at the poles are dropped: -90..90 with step 30 keeps indices 1 to 5, which are -60 to
    // 60.
    if (*start + *first * *step <= -90.0f) ++*first;
    if (*start + *last * *step >= 90.0f) --*last;
  }
}

// Returns the longitude at which the latitude labels stand. This is lonMin, except on oblique maps
// wider than 300 degrees, where it is the candidate between two meridians that lies closest to
// centreLon.
float LatMapLabelXPos(float lonMin, float lonMax, int* labelOrigin, int type, double centreLon) {
  const float span = lonMax - lonMin;
  *labelOrigin = type >= 1 && type <= 6 ? 7 : 0;
  if (span == 360.0f && isPolarOrOblique(type)) *labelOrigin = 0;
  if (type != kProjOblique || span <= 300.0f) return lonMin;
  float start = 0, minor = 0, step = 0;
  int first = 0, last = -1;
  AdjustMapLabelPos(lonMin, lonMax, &start, &minor, &step, &first, &last, 0);
  float result = lonMin;
  double best = 1e6;
  for (int i = first; i <= last + 1; ++i) {
    // Candidates lie a quarter step past a labelled meridian, which keeps the text off the line:
    // start -180 and step 30 give -172.5 for i = 1. Running to last + 1 includes the gap after the
    // last label.
    const float candidate = (i - 0.75f) * step + start;
    const double d = (candidate - centreLon) * (candidate - centreLon);
    if (d < best) best = d, result = candidate;
  }
  return result;
}

// Returns the latitude at which the longitude labels stand, chosen by projection type. labelOrigin
// first comes from the table and is overridden when an equatorial, Mollweide or oblique map puts
// the labels on an edge of the domain.
float LonMapLabelYPos(float lonMin, float lonMax, float latMin, float latMax, float latRef, float latRefAbs,
                      int* labelOrigin, int type, double centre) {
  static const int kOrigins[7] = {0, 1, 1, 2, 1, 0, 1};
  *labelOrigin = type >= 0 && type <= 6 ? kOrigins[type] : 0;
  switch (type) {
    case kProjNorthPolar:
      return latMin;
    case kProjSouthPolar:
      return latMax;
    case kProjEquatorial:
    case kProjMollweide: {
      float result = latRef;
      // An edge closer to the equator than latRefAbs replaces latRef. When both edges qualify, the
      // second test wins and latMin is used.
      if (std::fabs(latMax) < latRefAbs) result = latMax, *labelOrigin = 2;
      if (std::fabs(latMin) < latRefAbs) result = latMin, *labelOrigin = 1;
      return result;
    }
    case kProjOblique: {
      float result = 0;
      const bool touchesPole = latMax == 90.0f || latMin == -90.0f;
      // In these cases the labels go inside the map, halfway between two parallels and as near as
      // possible to the middle latitude; otherwise they go on the edge nearer the equator, with
      // latMax taken on a tie.
      if (std::fabs(centre) <= 1.0 || (touchesPole && lonMax - lonMin > 350.0f)) {
        float start = 0, minor = 0, step = 0;
        int first = 0, last = -1;
        AdjustMapLabelPos(latMin, latMax, &start, &minor, &step, &first, &last, 1);
        const double middle = (latMin + latMax) / 2.0;
        result = latRef;
        double best = 1e6;
        for (int i = first; i <= last + 1; ++i) {
          // Start -90 and step 30 give -75 for i = 1 and -45 for i = 2. Candidates outside the
          // domain are skipped, and latRef remains when none fits.
          const float candidate = (i - 0.5f) * step + start;
          if (candidate < latMin || candidate > latMax) continue;
          const double d = (candidate - middle) * (candidate - middle);
          if (d < best) best = d, result = candidate;
        }
      } else {
        result = std::fabs(latMin) < std::fabs(latMax) ? latMin : latMax;
      }
      // A chosen edge is copied unchanged, so exact comparison works; a latRef that equals an edge
      // gets that edge's origin too.
      if (result == latMin) *labelOrigin = 1;
      if (result == latMax) *labelOrigin = 2;
      return result;
    }
    default:
      return latRef;
  }
}

// Writes an outline of the map domain into x and y and returns the number of points used, at most
// maxPoints, or 0 for null arrays or room for fewer than 5. Types outside 1..6 give a plain
// rectangle in degrees. The others go through Project, which is not told the type, so the current
// projection has to match it.
int ConstructMapClipPath(float* x, float* y, int maxPoints, int type, float lonMin, float lonMax, float latMin,
                         float latMax) {
  if (!x || !y || maxPoints < 5) return 0;
  const float lonSpan = lonMax - lonMin, latSpan = latMax - latMin;
  if (type < 1 || type > 6) {
    const float cx[5] = {lonMin, lonMax, lonMax, lonMin, lonMin};
    const float cy[5] = {latMin, latMin, latMax, latMax, latMin};
    std::copy(cx, cx + 5, x);
    std::copy(cy, cy + 5, y);
    return 5;
  }
  if ((type == kProjNorthPolar || type == kProjSouthPolar) && lonSpan == 360.0f) {
    // The rim circle along the domain's parallel nearest the equator.
    const float lat = type == kProjNorthPolar ? latMin : latMax;
    // Dividing by maxPoints - 1 brings the last point round to the first: 37 points are 10 degrees
    // apart.
    const double d = static_cast<double>(lonSpan) / (maxPoints - 1);
    for (int i = 0; i < maxPoints; ++i) {
      x[i] = static_cast<float>(lonMin + i * d);
      y[i] = lat;
      Project(&x[i], &y[i]);
    }
    return maxPoints;
  }
  if (type == kProjOblique && (lonSpan > 330.0f || latSpan > 150.0f)) {
    // The visible disk's rim, pulled into the domain.
    for (int k = 0; k < maxPoints; ++k) {
      const double a = k * 2.0 * M_PI / (maxPoints - 1);
      x[k] = static_cast<float>(std::cos(a));
      y[k] = static_cast<float>(std::sin(a));
      UnProject(&x[k], &y[k]);
      // Clamping needs longitudes and latitudes, hence the detour through UnProject and back.
      // std::clamp requires each minimum to be no greater than its maximum.
      x[k] = std::clamp(x[k], lonMin, lonMax);
      y[k] = std::clamp(y[k], latMin, latMax);
      Project(&x[k], &y[k]);
    }
    return maxPoints;
  }
  // The four edges, k - 1 steps each, from the south-west corner round.
  const int k = maxPoints / 4;
  int n = 0;
  x[n] = lonMin, y[n] = latMin, ++n;
  if (k >= 2) {
    // With maxPoints = 100, k is 25 and each edge adds 24 points, so n ends at 1 + 4 * 24 = 97 and
    // the path is back at its first corner.
    const double dx = static_cast<double>(lonSpan) / (k - 1), dy = static_cast<double>(latSpan) / (k - 1);
    // Each loop starts at 1 because the corner is already there as the last point of the edge
    // before.
    for (int i = 1; i < k; ++i) x[n] = static_cast<float>(lonMin + i * dx), y[n] = latMin, ++n;
    for (int i = 1; i < k; ++i) x[n] = lonMax, y[n] = static_cast<float>(latMin + i * dy), ++n;
    for (int i = 1; i < k; ++i) x[n] = static_cast<float>(lonMax - i * dx), y[n] = latMax, ++n;
    for (int i = 1; i < k; ++i) x[n] = lonMin, y[n] = static_cast<float>(latMax - i * dy), ++n;
  }
  for (int i = 0; i < n; ++i) Project(&x[i], &y[i]);
  return n;
}

// Spreads n points evenly from latMin to latMax, both included. n must be at least 2, since the
// spacing divides by n - 1; 5 points over -60..60 are 30 apart.
void meridianPoints(float latMin, float latMax, float lon, int n, float* lons, float* lats) {
  const double d = (static_cast<double>(latMax) - latMin) / (n - 1);
  for (int i = 0; i < n; ++i) {
    lons[i] = lon;
    lats[i] = static_cast<float>(latMin + i * d);
  }
}

void parallelPoints(float lonMin, float lonMax, float lat, int n, float* lons, float* lats) {
  double lo = lonMin, hi = lonMax;
  // An oblique map shows only part of a parallel, so the range is cut to what is visible around
  // proj.centreLon: -180..180 with centre 20 and v = 70 becomes -50..90. n must be at least 2 here
  // too.
  if (proj.type == kProjOblique) {
    const double v = lonVisibleRange(lat);
    lo = std::max(lo, proj.centreLon - v);
    hi = std::min(hi, proj.centreLon + v);
  }
  const double d = (hi - lo) / (n - 1);
  for (int i = 0; i < n; ++i) {
    lons[i] = static_cast<float>(lo + i * d);
    lats[i] = lat;
  }
}

// Finds the direction of the parallel at a label by projecting the point and a second one 1% of
// lonSpan further along it. x and y return the projected label position.
float mapLabelAngle(float lon, float lat, float lonSpan, float* x, float* y, bool* turned) {
  float x2 = lon + 0.01f * lonSpan, y2 = lat;
  *x = lon, *y = lat;
  Project(x, y);
  Project(&x2, &y2);
  double a = angle(*x, *y, x2, y2, 1.0f, 1.0f);
  *turned = a > 90.0 && a < 270.0;
  // Text at these angles would stand upside down, so it gets half a turn, and turned tells the
  // caller: 170 becomes 350, while 200 becomes 380 and then 20.
  if (*turned) a += 180.0;
  if (a > 360.0) a -= 360.0;
  return static_cast<float>(a);
}

// Scales xMin..xMax to whole numbers 0..kMapGridExtent; a value a quarter of the way gives a
// quarter of the extent, truncated. xMin and xMax must differ.
float mapGridX(float x, const MapWindow& w) {
  return static_cast<float>(std::trunc((x - w.xMin) * (static_cast<double>(kMapGridExtent) / (w.xMax - w.xMin))));
}

float mapGridY(float y, const MapWindow& w) {
  return static_cast<float>(std::trunc((y - w.yMin) * (static_cast<double>(kMapGridExtent) / (w.yMax - w.yMin))));
}

// Describes the same lengths and offsets as psMapWindowSystem but with 0..kMapGridExtent as the
// user range, to match the coordinates from mapGridX and mapGridY.
std::string psMapGridSystem(const MapWindow& w) {
  return qel::platform::cformat("0 %d %g %g 0 %d %g %g SetupUsrSys\n", kMapGridExtent, w.xLength, w.xOffset,
                                kMapGridExtent, w.yLength, w.yOffset);
}

std::string psMapWindowSystem(const MapWindow& w) {
  return qel::platform::cformat("%g %g %g %g %g %g %g %g SetupUsrSys\n", w.xMin, w.xMax, w.xLength, w.xOffset,
                                w.yMin, w.yMax, w.yLength, w.yOffset);
}

}  // namespace bromlet
