#pragma once
// The values that fill the station headers of an emulated netCDF file, read
// once per open: for each variable that fills a header field, its values at
// every combination of the station dimensions' subset indices in one read,
// and the dates decoded once per value of the date variable. A station map
// reads every header; fetching each position from the file station by
// station costs a request per value (two file accesses, or a round trip to
// an OPeNDAP server), and decoding each station's date costs as much again.
//
// A variable whose station values would exceed kMaxHeaderValues is left to
// the station-by-station read (at() is -1 for its field).
#include <cstdint>
#include <vector>

#include "qelmp/collection/netcdf_emulation.h"

namespace qel {

// Values one header variable may keep in memory (32 MB of doubles).
inline constexpr int64_t kMaxHeaderValues = int64_t{1} << 22;

// The date fields a date value decodes to (from the default header's).
struct HeaderDate {
  int16_t month = 0, day = 0, year = 0, hour = 0, minute = 0;
};
// The time of day a time value decodes to; a missing value sets nothing.
struct HeaderTime {
  bool known = false;
  int16_t hour = 0, minute = 0;
};

class NetCdfHeaderValues {
 public:
  // Reads the variables of e's header fields (date, time, longitude,
  // latitude) that fit the bound; decodeDate turns one value of the date
  // variable into its fields, decodeTime one value of the time variable
  // into hour and minute.
  template <class DecodeDate, class DecodeTime>
  void load(const NetCdfEmulation& e, const DecodeDate& decodeDate, const DecodeTime& decodeTime);

  // True when every header field that a variable fills comes from memory.
  bool complete() const { return complete_; }
  // Goes to station n (1-based); the next station is a step, any other
  // station is worked out from its number.
  void moveTo(int n);
  // Index of the value of header field meta at that station; -1 when the
  // field's values are not in memory. Inline: a map asks it three times for
  // each of up to millions of stations.
  int64_t at(int meta) const {
    const Column& c = columns_[meta];
    if (c.values.empty()) return -1;
    int64_t i = 0;
    for (size_t k = 0; k < c.places.size(); ++k) i += digits_[k] * c.places[k];
    return i >= 0 && i < static_cast<int64_t>(c.values.size()) ? i : -1;
  }
  double value(int meta, int64_t i) const { return columns_[meta].values[static_cast<size_t>(i)]; }
  // The decoded date and time of day of date and time value i.
  const HeaderDate& date(int64_t i) const { return dates_[static_cast<size_t>(i)]; }
  const HeaderTime& timeOfDay(int64_t i) const { return times_[static_cast<size_t>(i)]; }

 private:
  struct Column {
    std::vector<double> values;   // the station dimensions' subsets, last dimension fastest
    std::vector<int64_t> places;  // per station dimension: its place value in values (0: not a dimension)
  };

  static bool read(const NetCdfEmulation& e, int var, Column& column);
  void setStationDimensions(const NetCdfEmulation& e);

  Column columns_[kMetaVariables];
  std::vector<HeaderDate> dates_;
  std::vector<HeaderTime> times_;
  bool complete_ = false;
  // The station's digit along each station dimension (its subset index),
  // the stations per step of each, and the number of steps of each.
  std::vector<int64_t> digits_, divisors_, radices_;
  int station_ = 0;
};

template <class DecodeDate, class DecodeTime>
void NetCdfHeaderValues::load(const NetCdfEmulation& e, const DecodeDate& decodeDate,
                              const DecodeTime& decodeTime) {
  setStationDimensions(e);
  complete_ = true;
  for (int meta : {kMetaDate, kMetaTime, kMetaLon, kMetaLat}) {
    columns_[meta] = Column{};
    const int var = e.metaAssociations[meta];
    if (var < 0) continue;
    if (!read(e, var, columns_[meta])) {
      columns_[meta] = Column{};
      complete_ = false;
    }
  }
  dates_.clear();
  times_.clear();
  for (double v : columns_[kMetaDate].values) dates_.push_back(decodeDate(v));
  for (double v : columns_[kMetaTime].values) times_.push_back(decodeTime(v));
}

}  // namespace qel
