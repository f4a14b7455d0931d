#pragma once
// The inventory of a collection built station by station: one record per
// cruise label and station type, holding the stations' ranges of positions,
// labels, dates and value counts. Fed by a pass over the header file, or
// by Sort and Condense with the stations as it writes them, so that the new
// files need not be read back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/station_header.h"

namespace qel {

// A cruise label and station type as one key, without building a string
// per station: the label's bytes up to its end, then the type's, the rest
// 0, in three words.
using CruiseKey = std::array<uint64_t, 3>;
static_assert(sizeof(CruiseKey) >= sizeof StationHeader::cruise + sizeof StationHeader::type);
CruiseKey cruiseKey(const char* label, const char* type);
// The three words mixed by multiplication: a hash over every byte cost more
// than the look-up it serves (one per station of a pass over every header).
struct CruiseKeyHash {
  size_t operator()(const CruiseKey& key) const {
    const uint64_t mixed = (key[0] * 0x9e3779b97f4a7c15u ^ key[1]) * 0xc2b2ae3d27d4eb4fu ^ key[2];
    return static_cast<size_t>((mixed * 0x165667b19e3779f9u) >> 17 ^ mixed);
  }
};

// A station's date as the inventory keeps it: year * 10000 + month * 100 + day.
inline double codedDate(const StationHeader& h) { return h.year * 10000.0 + h.month * 100.0 + h.day; }

class InventoryBuilder {
 public:
  // variables: the collection's stored variables; stations: how many
  // stations the collection has when each station's record is wanted
  // (stationRecords), else 0.
  InventoryBuilder(int variables, int stations);

  // Station n as the header file holds it: its header and value counts.
  void add(int n, const StationHeader& h, const int16_t* counts);
  // The records ordered by cruise label, those of one label in the order
  // their first stations came; once, after the last station.
  std::vector<CRUISEINFO> finish();

  // After finish: for every station, 0-based, the place of its record, 0
  // for a station that was not added.
  std::vector<int32_t> stationRecords() const;
  // After finish: the place of the record of h's cruise and type whose
  // station range holds n; -1 when there is none.
  int32_t recordHolding(int n, const StationHeader& h) const;
  // The samples of all records.
  int32_t sampleCount() const { return samples_; }

 private:
  int variables_;
  std::vector<CRUISEINFO> records_;
  std::unordered_map<CruiseKey, size_t, CruiseKeyHash> index_;
  CruiseKey lastKey_{};
  size_t lastRecord_ = 0;  // of lastKey_, once a station was added
  std::vector<int32_t> recordOf_;  // per station, in the order records came; -1 for none
  std::vector<int32_t> rank_;      // each record's place after finish, by its place before
  int32_t samples_ = 0;
};

}  // namespace qel
