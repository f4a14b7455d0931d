// The places of contour labels: the rule's candidates moved along their paths
// to free, straight stretches inside the viewport.
#include "bromlet/contour_label_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bromlet/contour.h"
#include "bromlet/contour_output.h"
#include "bromlet/plane_grid.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

// The box round a label's text, in text heights: beyond each end (where the
// line is cut) and beside each long side.
constexpr double kEndMargin = 0.3;
constexpr double kSideMargin = 0.05;
// Clearance of a box from the frame: a pixel and this part of a text height.
constexpr double kFrameMargin = 0.1;
// The label spacing as a part of the viewport's mean side.
constexpr double kSpacingOfViewport = 0.3;
// Steps of the search along a path, in half box heights.
constexpr double kSearchStep = 0.5;
// Where the chord across the text is shorter than this part of the text's
// length the line bends too sharply to carry it.
constexpr double kShortestChord = 0.9;

// The box round a level's labels and its clearance from the frame.
struct Extent {
  double halfLength = 0, halfHeight = 0, frame = 0;
};

// Per level index that paths use: the extent of its labels (none for a level
// without labels).
std::vector<Extent> measureLevels(const std::vector<TracedPath>& paths, const ContourLevel* levels,
                                  const LabelMeasure& measure) {
  int count = 0;
  for (const TracedPath& p : paths) count = std::max(count, p.level + 1);
  std::vector<Extent> extents(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    if (levels[k].labelsPerPath <= 0) continue;
    Extent& e = extents[static_cast<size_t>(k)];
    const TextExtent t = measure(qel::platform::cformat("%g", levels[k].level), levels[k].labelSize);
    e.halfLength = t.width / 2 + kEndMargin * t.height;
    e.halfHeight = t.height / 2 + kSideMargin * t.height;
    e.frame = 1 + kFrameMargin * t.height;
  }
  return extents;
}

// About the height of a box: a box then touches a few cells of a grid.
double cellSize(const std::vector<Extent>& extents) {
  double size = 0;
  for (const Extent& e : extents) size = std::max(size, 2 * e.halfHeight);
  return size > 0 ? size : 16;
}

// One label the rule asks for: its path, its round (the rule's how-manieth
// label of the path), the preferred arc length and the stretch it may move in.
struct Candidate {
  int path = 0;
  int round = 0;
  double preferred = 0, lo = 0, hi = 0;
};

// A place along a path: segment i at fraction t.
struct PathPosition {
  int i = 0;
  double t = 0;
};

class Layout {
 public:
  Layout(const std::vector<TracedPath>& paths, const ContourLevel* levels, const PlaneRect& viewport,
         const LabelMeasure& measure)
      : paths_(paths),
        levels_(levels),
        viewport_(viewport),
        spacing_(CTlabelSpacing(viewport)),
        extents_(measureLevels(paths, levels, measure)),
        segments_(viewport, cellSize(extents_)),
        labels_(viewport, cellSize(extents_)) {
    arcs_.resize(paths.size());
    labelArcs_.resize(paths.size());
    for (size_t p = 0; p < paths.size(); ++p) addPath(static_cast<int>(p));
  }

  std::vector<PlacedLabel> place(std::vector<Candidate> candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.round < b.round; });
    for (const Candidate& c : candidates) {
      if (static_cast<int>(placed_.size()) >= kContourLabelCapacity) break;
      placeNear(c);
    }
    return std::move(placed_);
  }

  double length(int path) const { return arcs_[static_cast<size_t>(path)].back(); }
  double arcAt(int path, int point) const { return arcs_[static_cast<size_t>(path)][static_cast<size_t>(point)]; }

 private:
  struct Segment {
    int path = 0, i = 0;
  };

  void addPath(int p) {
    const TracedPath& path = paths_[static_cast<size_t>(p)];
    std::vector<double>& arc = arcs_[static_cast<size_t>(p)];
    arc.assign(static_cast<size_t>(path.size()), 0.0);
    for (int i = 0; i + 1 < path.size(); ++i) {
      const PlanePoint& a = path.plane[static_cast<size_t>(i)];
      const PlanePoint& b = path.plane[static_cast<size_t>(i) + 1];
      arc[static_cast<size_t>(i) + 1] = arc[static_cast<size_t>(i)] + std::hypot(b.x - a.x, b.y - a.y);
      segments_.insert(boundsOf(&path.plane[static_cast<size_t>(i)], 2), static_cast<int>(segmentList_.size()));
      segmentList_.push_back({p, i});
    }
  }

  PathPosition positionAt(int p, double s) const {
    const std::vector<double>& arc = arcs_[static_cast<size_t>(p)];
    const auto after = std::upper_bound(arc.begin(), arc.end(), s);
    const int i = std::clamp(static_cast<int>(after - arc.begin()) - 1, 0, static_cast<int>(arc.size()) - 2);
    const double span = arc[static_cast<size_t>(i) + 1] - arc[static_cast<size_t>(i)];
    return {i, span > 0 ? std::clamp((s - arc[static_cast<size_t>(i)]) / span, 0.0, 1.0) : 0.0};
  }
  PlanePoint pointAt(int p, double s) const {
    const PathPosition at = positionAt(p, s);
    const TracedPath& path = paths_[static_cast<size_t>(p)];
    const PlanePoint& a = path.plane[static_cast<size_t>(at.i)];
    const PlanePoint& b = path.plane[static_cast<size_t>(at.i) + 1];
    return {a.x + at.t * (b.x - a.x), a.y + at.t * (b.y - a.y)};
  }

  // The candidate at the free place of its stretch nearest its preferred one.
  void placeNear(const Candidate& c) {
    const TracedPath& path = paths_[static_cast<size_t>(c.path)];
    const Extent& e = extents_[static_cast<size_t>(path.level)];
    const double lo = std::max(c.lo, e.halfLength), hi = std::min(c.hi, length(c.path) - e.halfLength);
    if (lo > hi) return;
    const double start = std::clamp(c.preferred, lo, hi);
    if (tryAt(c.path, start, e)) return;
    const double step = std::max(kSearchStep * e.halfHeight, 0.5);
    for (double d = step; start + d <= hi || start - d >= lo; d += step) {
      if (start + d <= hi && tryAt(c.path, start + d, e)) return;
      if (start - d >= lo && tryAt(c.path, start - d, e)) return;
    }
  }

  bool tryAt(int p, double s, const Extent& e) {
    if (!spaced(p, s)) return false;
    const PlanePoint a = pointAt(p, s - e.halfLength), b = pointAt(p, s + e.halfLength);
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    if (chord < kShortestChord * 2 * e.halfLength) return false;
    LabelBox box;
    box.centre = pointAt(p, s);
    box.along = {(b.x - a.x) / chord, (b.y - a.y) / chord};
    box.halfLength = e.halfLength;
    box.halfHeight = e.halfHeight;
    if (!insideViewport(box, e.frame) || overlapsPlaced(box) || !onlyOwnLineThrough(p, box)) return false;
    keep(p, s, box);
    return true;
  }

  bool spaced(int p, double s) const {
    const TracedPath& path = paths_[static_cast<size_t>(p)];
    const bool closed = path.plane.front().x == path.plane.back().x && path.plane.front().y == path.plane.back().y;
    for (double other : labelArcs_[static_cast<size_t>(p)]) {
      double d = std::abs(s - other);
      if (closed) d = std::min(d, length(p) - d);
      if (d < spacing_) return false;
    }
    return true;
  }

  bool insideViewport(const LabelBox& box, double clearance) const {
    const PlaneRect r = box.bounds();
    return r.left >= viewport_.left + clearance && r.right <= viewport_.right - clearance &&
           r.top >= viewport_.top + clearance && r.bottom <= viewport_.bottom - clearance;
  }

  bool overlapsPlaced(const LabelBox& box) const {
    for (int k : labels_.near(box.bounds()))
      if (placed_[static_cast<size_t>(k)].box.overlaps(box)) return true;
    return false;
  }

  // Whether the path's own line is the only one in the box and runs through
  // it once: in through one end, out through the other.
  bool onlyOwnLineThrough(int p, const LabelBox& box) const {
    struct Inside {
      int i;
      double t0, t1;
    };
    std::vector<Inside> own;
    for (int k : segments_.near(box.bounds())) {
      const Segment& seg = segmentList_[static_cast<size_t>(k)];
      const TracedPath& path = paths_[static_cast<size_t>(seg.path)];
      double t0 = 0, t1 = 0;
      if (!box.clip(path.plane[static_cast<size_t>(seg.i)], path.plane[static_cast<size_t>(seg.i) + 1], &t0, &t1))
        continue;
      if (seg.path != p) return false;
      own.push_back({seg.i, t0, t1});
    }
    if (own.empty()) return false;
    std::sort(own.begin(), own.end(), [](const Inside& a, const Inside& b) { return a.i < b.i; });
    // One run of segments whose inner points all lie inside the box.
    for (size_t k = 0; k < own.size(); ++k) {
      if (k > 0 && (own[k].i != own[k - 1].i + 1 || own[k].t0 > 0)) return false;
      if (k + 1 < own.size() && own[k].t1 < 1) return false;
    }
    if (own.front().t0 <= 0 || own.back().t1 >= 1) return false;
    const TracedPath& path = paths_[static_cast<size_t>(p)];
    const auto alongText = [&](const Inside& seg, double t) {
      const PlanePoint& a = path.plane[static_cast<size_t>(seg.i)];
      const PlanePoint& b = path.plane[static_cast<size_t>(seg.i) + 1];
      return box.local({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}).x;
    };
    // In through one end and out through the other.
    const double entry = alongText(own.front(), own.front().t0), exit = alongText(own.back(), own.back().t1);
    const double end = box.halfLength * (1 - 1e-9);
    return std::abs(entry) >= end && std::abs(exit) >= end && entry * exit < 0;
  }

  void keep(int p, double s, const LabelBox& box) {
    const TracedPath& path = paths_[static_cast<size_t>(p)];
    const ContourLevel& level = levels_[path.level];
    const PathPosition at = positionAt(p, s);
    TracedPath where;
    where.appendBetween(path, at.i, at.t);
    double degrees = std::atan2(-box.along.y, box.along.x) * 180.0 / std::numbers::pi;
    if (degrees < 0) degrees += 360.0;
    if (degrees == 0) degrees = 0;  // not -0, which would be written as "-0"
    const float angle = static_cast<float>(CTuprightAngle(degrees));
    labels_.insert(box.bounds(), static_cast<int>(placed_.size()));
    placed_.push_back({ContourLabel{level.level, where.user[0], where.user[1], angle, level.labelColour,
                                    level.labelSize, level.labelFill},
                       box});
    labelArcs_[static_cast<size_t>(p)].push_back(s);
  }

  const std::vector<TracedPath>& paths_;
  const ContourLevel* levels_;
  PlaneRect viewport_;
  double spacing_;
  std::vector<Extent> extents_;                 // per level index
  std::vector<std::vector<double>> arcs_;       // per path: arc length at each point
  std::vector<std::vector<double>> labelArcs_;  // per path: arc lengths of its labels
  std::vector<Segment> segmentList_;
  PlaneGrid segments_;
  PlaneGrid labels_;
  std::vector<PlacedLabel> placed_;
};

}  // namespace

double CTlabelSpacing(const PlaneRect& viewport) {
  return kSpacingOfViewport * 0.5 * ((viewport.right - viewport.left) + (viewport.bottom - viewport.top));
}

std::vector<PlacedLabel> CTlayOutLabels(const std::vector<TracedPath>& paths, const ContourLevel* levels,
                                        const PlaneRect& viewport, int groupPoints, const LabelMeasure& measure) {
  if (paths.empty() || !levels) return {};
  Layout layout(paths, levels, viewport, measure);
  std::vector<Candidate> candidates;
  for (size_t p = 0; p < paths.size(); ++p) {
    const TracedPath& path = paths[p];
    const ContourLevel& level = levels[path.level];
    const std::vector<LabelPlace> places = CTlabelPlaces(path.size(), level.labelsPerPath, groupPoints);
    const int index = static_cast<int>(p);
    for (size_t m = 0; m < places.size(); ++m) {
      const LabelPlace& place = places[m];
      // The first label may move along the whole path, the others within their pieces.
      const double lo = m == 0 ? 0.0 : layout.arcAt(index, place.first);
      const double hi = m == 0 ? layout.length(index) : layout.arcAt(index, place.last);
      candidates.push_back({index, static_cast<int>(m), layout.arcAt(index, place.point), lo, hi});
    }
  }
  return layout.place(std::move(candidates));
}

}  // namespace bromlet
