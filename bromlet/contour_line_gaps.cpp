// Contour lines cut round the boxes of their labels.
#include "bromlet/contour_line_gaps.h"

#include <algorithm>
#include <array>

namespace bromlet {

namespace {

// Visible stretches shorter than this fraction of their segment are left out.
constexpr double kNoStretch = 1e-9;

PlaneRect boundsOfBoxes(const std::vector<PlacedLabel>& labels) {
  if (labels.empty()) return {};
  PlaneRect r = labels.front().box.bounds();
  for (const PlacedLabel& l : labels) {
    const PlaneRect b = l.box.bounds();
    r = {std::min(r.left, b.left), std::min(r.top, b.top), std::max(r.right, b.right), std::max(r.bottom, b.bottom)};
  }
  return r;
}

double meanBoxHeight(const std::vector<PlacedLabel>& labels) {
  double sum = 0;
  for (const PlacedLabel& l : labels) sum += 2 * l.box.halfHeight;
  // The 1 for no labels avoids a division by zero and keeps the grid's cell size positive.
  return labels.empty() ? 1 : sum / static_cast<double>(labels.size());
}

}  // namespace

// The grid stores indices into labels_, so the caller's vector must keep its order as well as its
// lifetime.
LabelGaps::LabelGaps(const std::vector<PlacedLabel>& labels)
    : labels_(labels), grid_(boundsOfBoxes(labels), 2 * meanBoxHeight(labels)) {
  for (size_t k = 0; k < labels.size(); ++k) grid_.insert(labels[k].box.bounds(), static_cast<int>(k));
}

std::vector<LabelGaps::Stretch> LabelGaps::visibleStretches(const PlanePoint& a, const PlanePoint& b) const {
  std::vector<Stretch> hidden;
  // The grid only narrows the choice; clip decides whether a box really hides part of the segment.
  for (int k : grid_.near(boundsOf(std::array<PlanePoint, 2>{a, b}.data(), 2))) {
    double t0 = 0, t1 = 0;
    if (labels_[static_cast<size_t>(k)].box.clip(a, b, &t0, &t1)) hidden.push_back({t0, t1});
  }
  // Sorted by start, overlapping boxes merge in one sweep: hidden 0.2 to 0.5 and 0.4 to 0.6 leave
  // 0 to 0.2 and 0.6 to 1 visible.
  std::sort(hidden.begin(), hidden.end(), [](const Stretch& p, const Stretch& q) { return p.from < q.from; });
  std::vector<Stretch> visible;
  double from = 0;
  for (const Stretch& h : hidden) {
    if (h.from > from + kNoStretch) visible.push_back({from, h.from});
    from = std::max(from, h.to);
  }
  if (from < 1 - kNoStretch) visible.push_back({from, 1});
  return visible;
}

std::vector<TracedPath> LabelGaps::visiblePieces(const TracedPath& path) const {
  std::vector<TracedPath> pieces;
  TracedPath piece;
  piece.level = path.level;
  // Closes the current piece, dropping it if it has fewer than two points, and starts an empty one
  // of the same level. Calling it again on an empty piece does no harm.
  const auto finish = [&] {
    if (piece.size() >= 2) pieces.push_back(std::move(piece));
    piece = TracedPath{};
    piece.level = path.level;
  };
  for (int i = 0; i + 1 < path.size(); ++i) {
    const std::vector<Stretch> visible =
        visibleStretches(path.plane[static_cast<size_t>(i)], path.plane[static_cast<size_t>(i) + 1]);
    // A piece that reached this segment's start goes on only if the segment starts visible.
    if (visible.empty() || visible.front().from > 0) finish();
    for (const Stretch& v : visible) {
      // A stretch starting at 0 continues the open piece, whose last point is already this
      // segment's start; adding it again would double the point.
      if (v.from > 0 || piece.size() == 0) {
        finish();
        piece.appendBetween(path, i, v.from);
      }
      piece.appendBetween(path, i, v.to);
      // A stretch that reaches 1 leaves the piece open for the next segment.
      if (v.to < 1) finish();
    }
  }
  finish();
  return pieces;
}

}  // namespace bromlet
