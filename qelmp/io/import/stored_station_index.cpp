/*
 * Tells which stored station an incoming one replaces. After reset, add and finishRecord build a
 * sorted list for a record, find looks for a match in it, and take marks the match so that it is
 * not found again. Entries are kept under the number a station had at reset, because take with
 * moved set shifts the numbers behind it; firstNumber and numberNow translate between the two
 * numberings through inPlace_.
 */
#include "qelmp/io/import/stored_station_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bromlet/dates.h"
#include "qelmp/collection/station_header.h"

namespace qel {

namespace {

int minuteOfDay(const StationHeader& h) { return h.hour * 60 + h.minute; }

}  // namespace

void StoredStationIndex::reset(int stationCount) {
  ready_ = true;
  stationCount_ = placed_ = std::max(stationCount, 0);
  records_.clear();
  taken_.assign(static_cast<size_t>(stationCount_) + 1, false);
  inPlace_.clear();
}

void StoredStationIndex::add(size_t record, int number, const StationHeader& header) {
  Stored s{};
  std::memcpy(s.station, header.station, sizeof s.station);
  s.station[sizeof s.station - 1] = '\0';
  s.first = firstNumber(number);
  s.day = bromlet::julday(header.month, header.day, header.year);
  s.minute = minuteOfDay(header);
  s.lon = header.lon;
  s.lat = header.lat;
  records_[record].push_back(s);
}

void StoredStationIndex::finishRecord(size_t record) {
  std::vector<Stored>& stations = records_[record];
  // find needs the label order for its binary search, and the number order within a label for its
  // ties.
  std::sort(stations.begin(), stations.end(), [](const Stored& a, const Stored& b) {
    const int order = std::strcmp(a.station, b.station);
    return order != 0 ? order < 0 : a.first < b.first;
  });
}

int StoredStationIndex::find(size_t record, const StationHeader& incoming) const {
  const auto stations = records_.find(record);
  if (stations == records_.end()) return 0;
  const auto sameLabel = [](const Stored& s, const char* label) { return std::strcmp(s.station, label) < 0; };
  auto s = std::lower_bound(stations->second.begin(), stations->second.end(), incoming.station, sameLabel);
  const int day = bromlet::julday(incoming.month, incoming.day, incoming.year);
  // Minutes are counted in 64 bits: a julian day near 2460000 times 1440 is about 3.5 billion,
  // more than a 32-bit int holds.
  const int64_t minute = int64_t{day} * 1440 + minuteOfDay(incoming);
  const Stored* best = nullptr;
  int64_t bestMinutes = 0;
  double bestDistance = 0.0;
  for (; s != stations->second.end() && std::strcmp(s->station, incoming.station) == 0; ++s) {
    if (taken_[static_cast<size_t>(s->first)]) continue;
    // The stored longitude is kept as 0..360.
    const float lon = incoming.lon < 0.0f ? s->lon - 360.0f : s->lon;
    const float dLon = std::abs(incoming.lon - lon);
    const float dLat = std::abs(incoming.lat - s->lat);
    // Dates 0 or 1 days apart pass, whatever the time of day; the limits of 0.2 degrees are
    // themselves excluded.
    if (std::abs(day - s->day) >= 2 || dLon >= 0.2f || dLat >= 0.2f) continue;
    const int64_t minutes = std::abs(minute - (int64_t{s->day} * 1440 + s->minute));
    const double distance = double{dLon} * dLon + double{dLat} * dLat;
    // Entries of a label are in station order: on a tie the first stays.
    if (!best || minutes < bestMinutes || (minutes == bestMinutes && distance < bestDistance)) {
      best = &*s;
      bestMinutes = minutes;
      bestDistance = distance;
    }
  }
  return best ? numberNow(best->first) : 0;
}

void StoredStationIndex::take(int number, bool moved) {
  if (number < 1 || number > placed_) return;
  // Translated before the tree changes, while number still means what the caller saw.
  const int first = firstNumber(number);
  taken_[static_cast<size_t>(first)] = true;
  if (!moved) return;
  if (inPlace_.empty()) {
    inPlace_.assign(static_cast<size_t>(stationCount_) + 1, 0);
    // Node i sums the i & -i numbers that end at i, all in place at first: node 6 covers 5 and 6
    // and starts at 2.
    for (int i = 1; i <= stationCount_; ++i) inPlace_[static_cast<size_t>(i)] = i & -i;
  }
  for (int i = first; i <= stationCount_; i += i & -i) --inPlace_[static_cast<size_t>(i)];
  --placed_;
}

int StoredStationIndex::firstNumber(int number) const {
  if (inPlace_.empty()) return number;
  // The smallest first number with `number` stations in place up to it.
  int at = 0;
  int left = number;
  // Passes a node while it holds fewer than left. Of 5 stations with 2 moved away, number 2 passes
  // node 2, which holds 1, stops before node 3 and gives 3.
  for (int step = std::bit_floor(static_cast<unsigned>(stationCount_)); step > 0; step >>= 1) {
    const int next = at + step;
    if (next <= stationCount_ && inPlace_[static_cast<size_t>(next)] < left) {
      at = next;
      left -= inPlace_[static_cast<size_t>(next)];
    }
  }
  return at + 1;
}

int StoredStationIndex::numberNow(int first) const {
  if (inPlace_.empty()) return first;
  int number = 0;
  for (int i = first; i > 0; i -= i & -i) number += inPlace_[static_cast<size_t>(i)];
  return number;
}

}  // namespace qel
