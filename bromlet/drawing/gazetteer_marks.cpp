/*
 * Draws the selected gazetteer features as clipped polylines with a square mark at each visible
 * point, and records where the marks fell. GazetteerMarkFeatures sets marker size, colour and pen,
 * then calls GazetteerDrawFeature, which walks a feature's pieces and hands each to
 * GazetteerDrawFeaturePiece. The marks pass through the shared buffer Vip, which is reused from
 * slot 0 for each feature.
 */
#include "bromlet/drawing/gazetteer_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"
#include "bromlet/geometry.h"
#include "bromlet/lifecycle.h"
#include "bromlet/projection.h"

namespace bromlet::drawing {

namespace {

// The polyline of a piece shares the point work buffer with the marks.
constexpr size_t kRunPoints = kPointBufferPoints - kGazetteerFeatureMarks;

// Points on the border count as inside. A coordinate that is not a number fails the comparisons
// and counts as outside.
bool insideDomain(float x, float y, const MapDomain& d) {
  const float u = (x - d.lonMin) / (d.lonMax - d.lonMin), v = (y - d.latMin) / (d.latMax - d.latMin);
  return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

// Stored marks have 16 bits: -5 becomes 0 and 70000 becomes 65535 instead of wrapping round.
uint16_t markCoordinate(int32_t pixel) { return static_cast<uint16_t>(std::clamp(pixel, 0, 0xFFFF)); }

}  // namespace

int GazetteerDrawFeaturePiece(Device& dev, const float* lon, const float* lat, int n, int markStart, float shift,
                              const MapDomain& d, Pixel scroll, int markPixels) {
  if (!lon || !lat || n < 1) return 0;
  auto pixelOf = [&](float x, float y) {
    // Project overwrites its arguments; these are the lambda's own copies, so the clipping goes on
    // in degrees.
    Project(&x, &y);
    return Pixel{VX.pixel(x) - scroll.x, VY.pixel(y) - scroll.y};
  };
  std::vector<Pixel> run;
  auto drawRun = [&] {
    if (run.size() >= 2) dev.polyline(run);
    run.clear();
  };
  int marks = 0;
  bool previousInside = false;
  float px = 0, py = 0;
  for (int i = 0; i < n; ++i) {
    const float x = lon[i] - shift, y = lat[i];
    const bool inside = insideDomain(x, y, d);
    float xi = 0, yi = 0;
    // Where the line passes between inside and outside, the border point is added to the run so
    // that the line reaches the edge.
    const bool crossing = i > 0 && inside != previousInside &&
                          FindRectIntersect(px, py, x, y, d.lonMin, d.latMin, d.lonMax, d.latMax, &xi, &yi) == 1;
    if (inside) {
      if (crossing) run.push_back(pixelOf(xi, yi));
      const Pixel c = pixelOf(x, y);
      run.push_back(c);
      if (run.size() >= kRunPoints) {
        drawRun();
        // The new run starts at the point that ended the last one, so the line shows no gap.
        run.push_back(c);
      }
      dev.mark(c, markPixels);
      const int slot = markStart + marks;
      if (Vip && slot >= 0 && slot < kGazetteerFeatureMarks) {
        // Scroll is added back, so a mark drawn at 400 under a scroll of 100 is stored as 500.
        Vip[2 * slot] = c.x + scroll.x;
        Vip[2 * slot + 1] = c.y + scroll.y;
        ++marks;
      }
    } else if (previousInside) {
      if (crossing) run.push_back(pixelOf(xi, yi));
      drawRun();
    }
    previousInside = inside;
    px = x, py = y;
  }
  drawRun();
  return marks;
}

int GazetteerDrawFeature(Device& dev, const Gazetteer& gz, int feature, const MapDomain& d, Pixel scroll,
                         bool recordMarks) {
  if (feature < 0 || feature >= gz.featureCount) return 0;
  const int entry = gz.pieceEntry[feature];
  // The entry holds the piece count, then each piece's point count: 2, 5, 3 means five points
  // followed by three.
  const int count = gz.pieces[entry];
  int marks = 0;
  size_t point = static_cast<size_t>(gz.firstPoint[feature]);
  for (int k = 0; k < count; ++k) {
    const int n = gz.pieces[entry + 1 + k];
    const float* lon = gz.lon.data() + point;
    const float* lat = gz.lat.data() + point;
    // Slots beyond the buffer record nothing.
    const auto start = [&] { return recordMarks ? marks : kGazetteerFeatureMarks; };
    marks += GazetteerDrawFeaturePiece(dev, lon, lat, n, start(), 0.0f, d, scroll, gz.markerPixels);
    // A domain reaching west of 0 needs a second pass: longitude 350 becomes -10. start() is read
    // anew, so its marks follow those of the first pass.
    if (d.lonMin < 0.0f) marks += GazetteerDrawFeaturePiece(dev, lon, lat, n, start(), 360.0f, d, scroll, gz.markerPixels);
    point += static_cast<size_t>(n);
  }
  return marks;
}

int GazetteerMarkFeatures(Device& dev, Gazetteer& gz, const MapDomain& d) {
  const int side = static_cast<int>(std::trunc(mCGS.sizeScale * gz.markerSize * VX.pixPerPage * 0.1));
  // At least one pixel, or small scales would truncate the side to 0.
  gz.markerPixels = gz.markerPixels2 = std::max(side, 1);
  dev.setColour(gz.colour);
  dev.beginThinPen();
  gz.markX.clear();
  gz.markY.clear();
  gz.markFeature.clear();
  for (int f = 0; f < gz.featureCount; ++f) {
    if (!gz.selected[f]) continue;
    const int k = GazetteerDrawFeature(dev, gz, f, d, Pixel{}, true);
    for (int j = 0; j < k; ++j) {
      // Copied out now, because the next feature overwrites the same slots. Without Vip, k is 0
      // and nothing is read.
      gz.markX.push_back(markCoordinate(Vip[2 * j]));
      gz.markY.push_back(markCoordinate(Vip[2 * j + 1]));
      gz.markFeature.push_back(f);
    }
  }
  dev.endThinPen();
  gz.markCount = static_cast<int32_t>(gz.markX.size());
  return gz.markCount;
}

}  // namespace bromlet::drawing
