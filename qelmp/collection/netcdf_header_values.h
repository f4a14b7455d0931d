#pragma once
// The values that fill the station headers of an emulated netCDF file: for
// each variable that fills a header field, its values at the stations in
// blocks of many stations read at once, and the dates decoded once per
// value of the date variable. A station map reads every header; fetching
// each position from the file station by station costs a request per value
// (two file accesses, or a round trip to an OPeNDAP server), and decoding
// each station's date costs as much again.
//
// A variable whose values at all stations fit one block is read whole, at
// the first header asked for. A larger one (a fine curvilinear grid) is read
// a block at a time as the stations advance, so that a pass costs the same
// per station whatever the size of the grid; a station behind the one read
// before is read on its own (at() is -1 for its field).
#include <cstdint>
#include <functional>
#include <vector>

#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/netcdf_slab_block.h"

namespace qel {

// Values one header variable keeps in memory at a time (8 MB of doubles).
inline constexpr int64_t kHeaderBlockValues = int64_t{1} << 20;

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
  using DateDecoder = std::function<HeaderDate(double)>;
  using TimeDecoder = std::function<HeaderTime(double)>;

  // Takes e's header fields (date, time, longitude, latitude); their
  // variables are read as stations ask for them. decodeDate turns one value
  // of the date variable into its fields, decodeTime one value of the time
  // variable into hour and minute. e must outlive the values' use.
  // blockValues: what a variable may keep in memory at a time.
  void load(const NetCdfEmulation& e, DateDecoder decodeDate, TimeDecoder decodeTime,
            int64_t blockValues = kHeaderBlockValues);

  // Goes to station n (1-based); the next station is a step, any other
  // station is worked out from its number.
  void moveTo(int n);
  // Index of the value of header field meta at that station; -1 when the
  // field's value is to be read on its own. Inline: a map asks it three
  // times for each of up to millions of stations.
  int64_t at(int meta) {
    const Column& c = columns_[meta];
    return c.block.holds(digits_.data()) ? c.block.offset(digits_.data()) : readBlock(meta);
  }
  double value(int meta, int64_t i) const { return columns_[meta].block.values()[static_cast<size_t>(i)]; }
  // The decoded date and time of day of date and time value i.
  const HeaderDate& date(int64_t i) const { return dates_[static_cast<size_t>(i)]; }
  const HeaderTime& timeOfDay(int64_t i) const { return times_[static_cast<size_t>(i)]; }

 private:
  struct Column {
    int var = -1;  // the variable filling the field, -1 none
    NetCdfSlabBlock block;
    bool refused = false;  // a block could not be read: values on their own from then on
  };

  // The block of field meta that holds the current station, when a pass
  // moving forward reached it; its index there, or -1.
  int64_t readBlock(int meta);
  void setStationDimensions(const NetCdfEmulation& e);

  const NetCdfEmulation* emulation_ = nullptr;
  DateDecoder decodeDate_;
  TimeDecoder decodeTime_;
  int64_t blockValues_ = kHeaderBlockValues;
  Column columns_[kMetaVariables];
  std::vector<HeaderDate> dates_;  // of the date field's block
  std::vector<HeaderTime> times_;  // of the time field's block
  // The station's digit along each station dimension (its subset index),
  // the stations per step of each, and the number of steps of each.
  std::vector<int64_t> digits_, divisors_, radices_;
  int station_ = 0;
  int previous_ = 0;  // the station before
};

}  // namespace qel
