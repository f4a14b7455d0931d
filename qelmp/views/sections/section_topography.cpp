/*
 * Builds the sea-floor polygon drawn under a section. buildSectionTopography picks the depth
 * source, reduces the depths to a profile and has closeBottomPolygon turn that into a closed
 * outline in the section's topography arrays. Grid depths are sampled along the spine and then
 * thinned; station depths are thinned while they are read. The two sources are linked through
 * s.bathymetrySource: a grid that cannot be opened sets it to 0, which sends the same call on to
 * the station depths.
 */
#include "qelmp/views/sections/section_topography.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "bromlet/bathymetry.h"
#include "bromlet/geometry.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_settings.h"

namespace qel {
namespace {

// Thinning limit that both depth sources share; the profile and its five closing points must still
// fit into kSectionTopographyPoints.
constexpr int kInnerSamples = 490;
constexpr int kStepsOverSpine = 250;

// The section coordinate of spine point i, given that of point i - 1.
float pointCoordinate(const SectionDefinition& s, int i, float previous) {
  // The previous coordinate matters only for distance sections, where lengths add up from 0 at the
  // first point, so points have to be visited in order.
  const SectionPoint& p = s.points[i];
  switch (s.coordinateKind) {
    case 1: return p.lon;
    case 2: return p.lat;
    default:
      if (i == 0) return 0.0f;
      const SectionPoint& q = s.points[i - 1];
      return previous + static_cast<float>(bromlet::calDistance(q.lon, q.lat, p.lon, p.lat));
  }
}

}  // namespace

// Needs at least one spine point, because the first and last are read without a check;
// buildSectionTopography asks for two.
bool sampleEtopoAlongSpine(SectionDefinition& s, const std::string& gridPath, std::vector<BottomPoint>& samples,
                           const std::function<void(int, int, int)>& sampled) {
  bromlet::EtopoGrid grid;
  std::FILE* file = bromlet::OpenEtopoFileEx(gridPath.c_str(), &grid);
  if (!file) {
    s.bathymetrySource = 0;
    return false;
  }
  const int n = std::min(s.pointCount, kSectionPoints);
  const float lonSpacing = grid.lonSpacing, latSpacing = grid.southPlus90;
  const float spineLon = s.points[n - 1].lon - s.points[0].lon, spineLat = s.points[n - 1].lat - s.points[0].lat;
  const bool alongLon = std::fabs(spineLon) > std::fabs(spineLat);
  const float spacing = alongLon ? lonSpacing : latSpacing;
  // Whole cells per step, at least 1 so that a short spine never gets a zero step. An extent of
  // 125 degrees on a 0.25 degree grid gives 125 / 62.5 = 2 cells, that is 250 steps of 0.5
  // degrees.
  const int cellsPerStep =
      std::max(static_cast<int>(std::fabs(alongLon ? spineLon : spineLat) / (kStepsOverSpine * spacing)), 1);
  float before = pointCoordinate(s, 0, 0.0f);
  for (int i = 1; i < n; ++i) {
    const SectionPoint &a = s.points[i - 1], &b = s.points[i];
    const float at = pointCoordinate(s, i, before);
    const float dx = b.lon - a.lon, dy = b.lat - a.lat, dc = at - before;
    if (std::fabs(dx) != std::fabs(dy)) {
      // Step through whole cells along the segment's dominant direction.
      const bool byLon = std::fabs(dx) > std::fabs(dy);
      const float lead = byLon ? dx : dy;
      // The step takes the sign of the lead, so the quotient below is never negative. A lead of -2
      // with steps of 0.5 gives 5 samples, from 0 to -2.
      const float step = std::copysign(cellsPerStep * (byLon ? lonSpacing : latSpacing), lead);
      const int m = static_cast<int>(lead / step) + 1;
      for (int j = 0; j < m; ++j) {
        // The fraction of the segment covered so far; it interpolates both the other direction and
        // the section coordinate.
        const float t = j * step / lead;
        const float lon = byLon ? a.lon + j * step : a.lon + t * dx;
        const float lat = byLon ? a.lat + t * dy : a.lat + j * step;
        const int16_t height = bromlet::etopoCellHeight(file, grid, lon, lat, bromlet::EtopoLongitudes::OneTurn);
        // Cells without a height leave a gap in the samples. Heights are positive upward and
        // depths downward, hence the sign change: -3000 becomes 3000.
        if (height != bromlet::kNoHeight && samples.size() < kMaxBottomSamples)
          samples.push_back({before + t * dc, -static_cast<float>(height)});
        if (j % 20 == 0 && sampled) sampled(i, j, m);
      }
    }
    before = at;
  }
  std::fclose(file);
  return true;
}

// Thins by a fixed stride but keeps both ends, so the profile spans the full sampled range. 5000
// samples give a stride of 11 and 455 inner samples, 457 in all; a single sample is not doubled.
std::vector<BottomPoint> thinBottomSamples(const std::vector<BottomPoint>& samples) {
  const int t = static_cast<int>(samples.size());
  if (t < 1) return {};
  const int stride = t / kInnerSamples + 1;
  std::vector<BottomPoint> kept{samples.front()};
  for (int k = 1; k < t - 1; k += stride) kept.push_back(samples[static_cast<size_t>(k)]);
  if (t > 1) kept.push_back(samples.back());
  return kept;
}

// Stations are numbered from 1 and the first one taken is number stride: 1000 stations give a
// stride of 3 and numbers 3, 6 up to 999. Below 490 stations each one is used, except those that
// cannot be read.
std::vector<BottomPoint> stationBottomSamples(PickedStations& picked) {
  std::vector<BottomPoint> kept;
  const int stride = picked.count() / kInnerSamples + 1;
  for (int k = stride; k <= picked.count(); k += stride) {
    SelListEntry e;
    if (picked.read(k, e)) kept.push_back({e.position, e.bottomDepth});
  }
  return kept;
}

// Returns 0 and leaves the arrays untouched when the profile is too short or would not fit with
// its closing points.
int closeBottomPolygon(SectionDefinition& s, const std::vector<BottomPoint>& profile) {
  const int n = static_cast<int>(profile.size());
  if (n < 2 || n + 5 > kSectionTopographyPoints) return 0;
  for (int k = 0; k < n; ++k) {
    s.topographyX[k] = profile[static_cast<size_t>(k)].coordinate;
    s.topographyY[k] = profile[static_cast<size_t>(k)].depth;
  }
  const float x0 = s.topographyX[0], y0 = s.topographyY[0];
  const float x1 = s.topographyX[n - 1], y1 = s.topographyY[n - 1];
  const float r = x1 - x0;
  // Extends the end depths sideways by the profile's own width, then goes down to the floor. A
  // profile from (0, 3000) to (100, 2000) continues with (200, 2000), (200, 20000), (-100, 20000),
  // (-100, 3000) and (0, 3000).
  const float closing[5][2] = {
      {x1 + r, y1}, {x1 + r, kBottomPolygonFloor}, {x0 - r, kBottomPolygonFloor}, {x0 - r, y0}, {x0, y0}};
  for (int k = 0; k < 5; ++k) {
    s.topographyX[n + k] = closing[k][0];
    s.topographyY[n + k] = closing[k][1];
  }
  return n + 5;
}

int buildSectionTopography(SectionDefinition& s, CollectionHost& host, RunStatus& run, PickedStations& sectionStations,
                           bool sectionReady, const std::string& gridPath) {
  run.startProgress("Constructing section bottom topography...");
  int count = 0;
  if (run.viewMode() == kViewSection && sectionReady && s.pointCount >= 2) {
    std::vector<BottomPoint> profile;
    if (s.bathymetrySource == 1) {
      std::vector<BottomPoint> samples;
      const int n = std::min(s.pointCount, kSectionPoints);
      const int share = 100 / n;
      EventPacer events(host, 100);
      // Each segment gets an equal share of the percentage: with 4 points the share is 25, and
      // halfway through segment 2 the display shows 25 + 12 = 37.
      const auto sampled = [&](int segment, int j, int m) { events.step((segment - 1) * share + j * share / m); };
      if (sampleEtopoAlongSpine(s, gridPath, samples, sampled)) profile = thinBottomSamples(samples);
    }
    // Tested afresh instead of in an else branch, because a failed grid open has just set the
    // source to 0.
    if (s.bathymetrySource == 0) profile = stationBottomSamples(sectionStations);
    count = closeBottomPolygon(s, profile);
  }
  run.endProgress();
  return count;
}

}  // namespace qel
