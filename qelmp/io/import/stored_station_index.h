#pragma once
// The stored stations an import run may replace or merge into, by cruise
// record and station label, so that an incoming station is compared with
// the few stations of its own label, not with every station of its cruise:
// a record's headers are read once a run, when a station first asks for it.
// A station that an incoming one of the run replaced or merged into is
// taken: no other incoming station matches it. The stations keep the
// numbers they had when the run began; a replacement that grew moves behind
// the others, and the numbers after it move up by one, which a Fenwick tree
// of the stations still in place translates.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "qelmp/collection/station_header.h"

namespace qel {

class StoredStationIndex {
 public:
  // The collection holds stations 1..stationCount, none taken yet.
  void reset(int stationCount);
  bool ready() const { return ready_; }

  bool indexed(size_t record) const { return records_.count(record) != 0; }
  // Stations now at 1..placed() are those of the run's start still in place.
  int placed() const { return placed_; }
  // Station `number` (as numbered now) of cruise record `record`, with its
  // header; then finishRecord once all are added.
  void add(size_t record, int number, const StationHeader& header);
  void finishRecord(size_t record);

  // The station (as numbered now) that incoming replaces: of the stations
  // of the record under its station label that are not taken and lie within
  // a day and a fifth of a degree, the nearest in time, then in position,
  // then the first; 0 when none.
  int find(size_t record, const StationHeader& incoming) const;
  // Station `number` (as numbered now) was replaced or merged into; moved:
  // its replacement was stored behind the others.
  void take(int number, bool moved);

 private:
  struct Stored {
    char station[21];
    int first;   // number at the run's start
    int day;     // julian day
    int minute;  // of the day
    float lon, lat;
  };
  // Number at the run's start of the station now numbered `number`.
  int firstNumber(int number) const;
  // Number now of the station numbered `first` at the run's start.
  int numberNow(int first) const;

  bool ready_ = false;
  int stationCount_ = 0;
  int placed_ = 0;
  // Each record's stations by station label, then number.
  std::unordered_map<size_t, std::vector<Stored>> records_;
  std::vector<bool> taken_;  // by number at the run's start
  // Stations in place, by number at the run's start; empty until one moves.
  std::vector<int> inPlace_;
};

}  // namespace qel
