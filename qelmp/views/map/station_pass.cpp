/*
 * Walks the station headers once in number order and turns each station that passes the cruise
 * filter, the selector and the map domain into a dot and a list entry. Both wait in buffers of
 * equal length that share one index and are flushed together: when full, before control shows
 * progress, and after the loop. The dots drawn and the stations listed therefore agree whenever
 * the user gets to act, and also when the pass is stopped early.
 */
#include "qelmp/views/map/station_pass.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bromlet/projection.h"
#include "qelmp/collection/cruise_pattern.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/station_selector.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/map/dot_stamp.h"
#include "qelmp/views/model/map_settings.h"

namespace qel {
namespace {

// Per station: whether its cruise passes the criteria's cruise pattern;
// empty when the pattern is "*" and every cruise passes.
std::vector<char> cruiseFilter(RCollection& c) {
  // The early return spares reading the cruise ids, so the result must be tested for empty before
  // it is indexed.
  if (std::strcmp(c.selection.criteria.cruise, "*") == 0) return {};
  const CruisePattern pattern(c.selection.criteria.cruise);
  std::vector<char> cruiseOk(c.cruises.size());
  for (size_t i = 0; i < c.cruises.size(); ++i) cruiseOk[i] = pattern.matches(c.cruises[i].label) ? 1 : 0;
  const std::vector<int32_t> ids = c.readCruiseIds(0);
  std::vector<char> stationOk(ids.size(), 0);
  // An id outside the cruise table fails the filter: with 3 cruises, ids -1 and 3 both give 0.
  for (size_t s = 0; s < ids.size(); ++s)
    stationOk[s] = ids[s] >= 0 && static_cast<size_t>(ids[s]) < cruiseOk.size() ? cruiseOk[ids[s]] : 0;
  return stationOk;
}

}  // namespace

// 25000 stations give 250; 5000 give 100, as does an empty collection, so the buffers always have
// room.
int stationBatchSize(int stationCount) { return std::max(stationCount / 100, 100); }

StationPassResult runStationPass(RCollection& c, const MapSettings& map, QPainter* p, StationPassControl& control) {
  StationPassResult result;
  const int count = c.stationCount;
  const int batch = stationBatchSize(count);
  EventPacer& events = control.events();
  const std::vector<char> cruiseOk = cruiseFilter(c);
  StationSelector selector(c.selection.criteria, c.selection.polygon);
  StationHeaderScan headers(c);
  const DotStamp dot(map.dotSize * 0.1f);
  DotBatch dots(batch);
  std::vector<StationListEntry> entries(batch);
  int buffered = 0;
  StationHeader header;
  int16_t counts[kStationVarSlots] = {};
  // A station whose values cannot be read is no valid station: the pass
  // that lists them notes it as damaged instead.
  const int64_t dataEnd = c.dataFileEnd();
  RCollection::DamagePass damage(c);
  c.clearValidStations();

  const auto flush = [&] {
    dot.draw(p, dots, buffered);
    c.appendValidStations(entries.data(), buffered);
    buffered = 0;
  };
  for (int k = 1; k <= count; ++k) {
    if (headers.read(k, header, counts) != 0) {
      c.noteDamagedHeader(k, header, counts);
    } else if (int64_t{header.dataOffset} + 5 * int64_t{header.valueCount} > dataEnd) {
      // A value takes five bytes: offset 1000 with 20 values needs the file to reach 1100. The sum
      // is done in 64 bits so that large offsets do not wrap.
      c.noteValuesBeyondEnd(k);
    } else {
      // Must come before the tests and the projection: the selector, the domain check and the list
      // entry all use the shifted longitude.
      header.lon = intoLongitudeDomain(header.lon, map.lonMin, map.lonMax);
      const bool cruisePasses = cruiseOk.empty() || cruiseOk[k - 1] != 0;
      if (cruisePasses && selector.matches(k, header, counts, 0) && bromlet::IsInsideMapDomain(header.lon, header.lat)) {
        // Project overwrites its arguments, so it works on copies and the entry keeps the
        // geographic position.
        float x = header.lon, y = header.lat;
        bromlet::Project(&x, &y);
        const int px = VX.pixel(x), py = VY.pixel(y);
        dots.set(buffered, x, y, px, py);
        entries[buffered] = {k, static_cast<int16_t>(px), static_cast<int16_t>(py), header.lon, header.lat};
        ++buffered;
        ++result.valid;
      }
    }
    // Emptying a full buffer here keeps the next write at index buffered within bounds.
    if (buffered == batch) flush();
    if (events.due()) {
      flush();
      if (!control.shown(k, count)) {
        // Stations found before the stop stay listed and counted in valid.
        result.stopped = true;
        break;
      }
    }
  }
  flush();
  return result;
}

}  // namespace qel
