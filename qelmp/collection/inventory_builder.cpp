#include "qelmp/collection/inventory_builder.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "qelmp/collection/inventory.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/variable_def.h"

namespace qel {

namespace {

constexpr int kNoLabelMin = 99999999;

CRUISEINFO firstStationRecord(int n, const StationHeader& h) {
  CRUISEINFO r;
  setHeaderText(r.label, sizeof r.label, h.cruise);
  setHeaderText(r.type, sizeof r.type, h.type);
  r.stationCount = 1;
  r.minLabel = kNoLabelMin;
  r.maxLabel = 0;
  r.lonMin = r.lonMax = std::clamp(h.lon, 0.0f, 360.0f);
  r.latMin = r.latMax = std::clamp(h.lat, -90.0f, 90.0f);
  r.dateMin = r.dateMax = codedDate(h);
  r.firstStation = r.lastStation = n;
  return r;
}

void addToRecord(CRUISEINFO& r, int n, const StationHeader& h) {
  ++r.stationCount;
  r.lonMin = std::min(r.lonMin, h.lon);
  r.lonMax = std::max(r.lonMax, h.lon);
  r.latMin = std::min(r.latMin, h.lat);
  r.latMax = std::max(r.latMax, h.lat);
  r.dateMin = std::min(r.dateMin, codedDate(h));
  r.dateMax = std::max(r.dateMax, codedDate(h));
  r.firstStation = std::min(r.firstStation, n);
  r.lastStation = std::max(r.lastStation, n);
}

}  // namespace

namespace {
// The bytes of w (in memory order) before its first 0 byte set in a mask,
// all of them where it has none. The lowest flag of the classic zero-byte
// test always marks the first 0 byte (flags above it may be false), and
// that flag shifted down to its byte's first bit, less one, is the mask.
uint64_t bytesBeforeEnd(uint64_t w) {
  const uint64_t zeros = (w - 0x0101010101010101u) & ~w & 0x8080808080808080u;
  return ((zeros & (0 - zeros)) >> 7) - 1;
}
}  // namespace

CruiseKey cruiseKey(const char* label, const char* type) {
  // The key is made in registers and stored a word at a time: stored a
  // byte at a time, the comparisons and the hash that read it word by word
  // next would each wait for the stores to drain. Without a branch on
  // where the label ends, which varies from station to station (two keys
  // per station in a pass over every header).
  static_assert(sizeof StationHeader::cruise == 21 && sizeof CRUISEINFO::label == 21);
  uint64_t words[2];
  uint32_t tail;
  std::memcpy(words, label, sizeof words);
  std::memcpy(&tail, label + sizeof words, sizeof tail);
  const uint64_t kept0 = bytesBeforeEnd(words[0]);
  const uint64_t kept1 = bytesBeforeEnd(words[1]) & (0 - uint64_t{kept0 == ~uint64_t{0}});
  const uint64_t kept2 = bytesBeforeEnd(tail) & (0 - uint64_t{kept1 == ~uint64_t{0}});
  // Byte 20 stays 0: the label's terminator; the type's one byte follows.
  return {words[0] & kept0, words[1] & kept1,
          (tail & kept2) | uint64_t{static_cast<unsigned char>(type[0])} << 40};
}

InventoryBuilder::InventoryBuilder(int variables, int stations)
    : variables_(std::min(variables, kMaxVariables)), recordOf_(static_cast<size_t>(std::max(stations, 0)), -1) {}

void InventoryBuilder::add(int n, const StationHeader& h, const int16_t* counts) {
  // Stations of one record mostly come one after the other: the record of
  // the last key is found again without a look-up.
  const CruiseKey key = cruiseKey(h.cruise, h.type);
  bool added = false;
  if (records_.empty() || key != lastKey_) {
    const auto found = index_.try_emplace(key, records_.size());
    added = found.second;
    if (added) records_.push_back(firstStationRecord(n, h));
    lastKey_ = key;
    lastRecord_ = found.first->second;
  }
  CRUISEINFO& r = records_[lastRecord_];
  if (!added) addToRecord(r, n, h);
  if (int32_t label = 0; readLeadingInt(h.station, label)) {
    r.minLabel = std::min(r.minLabel, label);
    r.maxLabel = std::max(r.maxLabel, label);
  }
  for (int v = 1; v <= variables_; ++v) r.valueCounts[v] += counts[v];
  if (n >= 1 && static_cast<size_t>(n) <= recordOf_.size()) recordOf_[n - 1] = static_cast<int32_t>(lastRecord_);
}

std::vector<CRUISEINFO> InventoryBuilder::finish() {
  // Records of one label keep the order they came in, so that stations find
  // their records again through rank_.
  std::vector<int32_t> sorted(records_.size());
  std::iota(sorted.begin(), sorted.end(), 0);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](int32_t a, int32_t b) { return compareCruiseInfo(records_[a], records_[b]) < 0; });
  std::vector<CRUISEINFO> ordered(records_.size());
  rank_.assign(records_.size(), 0);
  for (size_t i = 0; i < sorted.size(); ++i) {
    ordered[i] = records_[sorted[i]];
    rank_[sorted[i]] = static_cast<int32_t>(i);
  }
  samples_ = 0;
  for (const CRUISEINFO& r : ordered) samples_ += r.valueCounts[1];
  return ordered;
}

std::vector<int32_t> InventoryBuilder::stationRecords() const {
  std::vector<int32_t> ids(recordOf_.size(), 0);
  for (size_t s = 0; s < ids.size(); ++s)
    if (recordOf_[s] >= 0) ids[s] = rank_[recordOf_[s]];
  return ids;
}

int32_t InventoryBuilder::recordHolding(int n, const StationHeader& h) const {
  const auto found = index_.find(cruiseKey(h.cruise, h.type));
  if (found == index_.end()) return -1;
  const CRUISEINFO& r = records_[found->second];
  return n >= r.firstStation && n <= r.lastStation ? rank_[found->second] : -1;
}

}  // namespace qel
