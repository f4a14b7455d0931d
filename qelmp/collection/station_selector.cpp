/*
 * Decides whether a station passes the criteria. The constructor does the work that is the same
 * for every station: label lengths, compiled cruise pattern and polygon copy. matches then runs
 * the tests one after another and leaves at the first failure, with the cruise pattern last. The
 * compiled pattern is shared between selectors of one thread.
 */
#include "qelmp/collection/station_selector.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "bromlet/geometry.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/collection/rstation.h"

namespace qel {

namespace {

constexpr int kRequiredSlots = 50;

// The compiled form of a pattern, kept while the pattern text stays the same.
std::shared_ptr<const CruisePattern> compiledPattern(std::string_view text) {
  // Holds one pattern per thread. Selectors share ownership, so replacing it leaves the pattern of
  // an earlier selector alive.
  thread_local std::shared_ptr<const CruisePattern> last;
  if (!last || last->text() != text) last = std::make_shared<const CruisePattern>(text);
  return last;
}

// Polygon sizes beyond the capacity are reported once per size.
void reportOversizePolygon(int count) {
  thread_local int reported = 0;
  if (count == reported) return;
  reported = count;
  platform::showMessage(platform::MessageIcon::Warning, "Selection Criteria",
                        platform::cformat("The selection polygon holds %d points; only its first %d are used.", count,
                                          kPolygonCapacity));
}

}  // namespace

// Label lengths, pattern and polygon are fixed here, while the other criteria are read through the
// reference at each test. After a change to the criteria, build a new selector, or the two would
// mix.
StationSelector::StationSelector(const SelectionCriteria& criteria, const SelectionPolygon& polygon)
    : criteria_(criteria),
      labelFromLength_(strnlen(criteria.labelFrom, sizeof criteria.labelFrom)),
      labelToLength_(strnlen(criteria.labelTo, sizeof criteria.labelTo)) {
  const std::string_view pattern(criteria.cruise, strnlen(criteria.cruise, sizeof criteria.cruise));
  if (pattern != "*") cruise_ = compiledPattern(pattern);
  if (criteria.usePolygon == 1) {
    int count = std::max(polygon.count, 0);
    if (count > kPolygonCapacity) {
      reportOversizePolygon(count);
      count = kPolygonCapacity;
    }
    lon_.assign(polygon.lon, polygon.lon + count);
    lat_.assign(polygon.lat, polygon.lat + count);
  }
}

int StationSelector::matches(int n, const StationHeader& h, const int16_t* counts, int checkCruise) {
  const SelectionCriteria& c = criteria_;
  if (n < 1 || n < c.numberMin || n > c.numberMax) return 0;
  float lon = h.lon;
  // The polygon test below gets this longitude too, so the polygon's vertices must lie in the same
  // domain as lonMin and lonMax.
  lon = intoLongitudeDomain(lon, c.lonMin, c.lonMax);
  if (lon < c.lonMin || lon > c.lonMax) return 0;
  if (h.lat < c.latMin || h.lat > c.latMax) return 0;
  if (c.usePolygon == 1 &&
      !bromlet::MyPtInPolygon(lon_.data(), lat_.data(), static_cast<int>(lon_.size()), lon, h.lat))
    return 0;
  if (h.day < c.dayMin || h.day > c.dayMax) return 0;
  // Guards the index into months: month 0 would read before the array. A station without a usable
  // month fails even when all twelve are chosen.
  if (h.month < 1 || h.month > 12) return 0;
  if (h.year < c.yearMin || h.year > c.yearMax) return 0;
  if (c.months[h.month - 1] != '+') return 0;
  if (h.bottomDepth < static_cast<float>(c.bottomDepthMin) || h.bottomDepth > static_cast<float>(c.bottomDepthMax))
    return 0;
  if (h.deepestDepth < static_cast<float>(c.deepestDepthMin) ||
      h.deepestDepth > static_cast<float>(c.deepestDepthMax))
    return 0;
  const int required = std::clamp(c.requiredCount, 0, kRequiredSlots);
  for (int i = 0; i < required; ++i) {
    const int v = c.requiredVars[i];
    // A required variable number outside 1..50 fails the station and is not used as an index.
    if (v < 1 || v > 50 || counts[v] < 1) return 0;
  }
  if (c.type[0] != '*' && c.type[0] != h.type[0]) return 0;
  // Labels are compared as numbers only when both bounds are set, that is, not negative; otherwise
  // as text.
  if (c.labelNumberFrom >= 0 && c.labelNumberTo >= 0) {
    int32_t label = 0;
    if (!readLeadingInt(h.station, label) || label < c.labelNumberFrom || label > c.labelNumberTo) return 0;
  } else {
    const size_t length = strnlen(h.station, sizeof h.station);
    if (std::strcmp(h.station, c.labelFrom) < 0 || std::strcmp(h.station, c.labelTo) > 0) return 0;
    // Text order alone is too wide for numbers: from "1" to "20" it admits "100", which fails here
    // because 3 characters exceed 2.
    if (length < labelFromLength_ || length > labelToLength_) return 0;
  }
  if (!cruise_ || checkCruise == 0) return 1;
  return cruise_->matches(std::string_view(h.cruise, strnlen(h.cruise, sizeof h.cruise))) ? 1 : 0;
}

int StationSelector::matches(int n, const RStation& station, int checkCruise) {
  return matches(n, station.header, station.count, checkCruise);
}

// Copies the polygon on each call, so a loop over many stations should keep one selector instead.
int stationMatchesCriteria(int n, const RStation& station, const SelectionCriteria& criteria,
                           const SelectionPolygon& polygon, int checkCruise) {
  return StationSelector(criteria, polygon).matches(n, station, checkCruise);
}

}  // namespace qel
