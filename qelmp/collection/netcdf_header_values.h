#pragma once
// The values that fill the station headers of an emulated netCDF file: for
// each variable that fills a header field, its values at the stations in
// blocks of many stations read at once, and the dates and positions decoded
// once per value of their variables. A station map reads every header; fetching
// each position from the file station by station costs a request per value
// (two file accesses, or a round trip to an OPeNDAP server), and decoding
// each station's date costs as much again.
//
// A variable whose values at all stations fit one block is read whole, at
// the first header asked for. A larger one (a fine curvilinear grid) is read
// a block at a time as the stations advance, so that a pass costs the same
// per station whatever the size of the grid; a station behind the one read
// before is read on its own (at() is -1 for its field).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/netcdf_slab_block.h"

namespace qel {

// Values one header variable keeps in memory at a time (8 MB of doubles).
inline constexpr int64_t kHeaderBlockValues = int64_t{1} << 20;

// The date fields a date value decodes to (from the default header's), in
// the order of the station header's.
struct HeaderDate {
  int16_t day = 0, minute = 0, month = 0, hour = 0, year = 0;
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
  // Decodes count values of a block at once: a call per value would cost a
  // grid's positions more than reading them.
  using PositionDecoder = std::function<void(int meta, const double* values, size_t count, float* positions)>;

  // Takes e's header fields (date, time, longitude, latitude); their
  // variables are read as stations ask for them. decodeDate turns one value
  // of the date variable into its fields, decodeTime one value of the time
  // variable into hour and minute, decodePosition values of the
  // longitude (meta kMetaLon) or latitude variable into the header's
  // positions. e must outlive the values' use. blockValues: what a variable
  // may keep in memory at a time.
  void load(const NetCdfEmulation& e, DateDecoder decodeDate, TimeDecoder decodeTime,
            PositionDecoder decodePosition, int64_t blockValues = kHeaderBlockValues);

  // Goes to station n (1-based); the next station is a step, any other
  // station is worked out from its number. Inline: the step to the next
  // station along the last station dimension is that of almost every
  // station of a pass.
  void moveTo(int n) {
    if (n == station_ + 1 && station_ > 0 && lastRadix_ > 0 && digits_.back() + 1 < lastRadix_) {
      ++digits_.back();
      stepAlongLast();
      previous_ = station_;
      station_ = n;
      return;
    }
    moveElsewhere(n);
  }
  // Index of the value of header field meta at that station; -1 when the
  // field's value is to be read on its own. Inline: a map asks it three
  // times for each of up to millions of stations, most often for the
  // station after the one before, whose index a step of moveTo has kept.
  int64_t at(int meta) {
    const int64_t current = cursors_[meta].current;
    return current >= 0 ? current : locate(meta);
  }
  // The decoded date and time of day of date and time value i, and the
  // decoded position of value i of field meta (longitude or latitude).
  const HeaderDate& date(int64_t i) const { return dates_[static_cast<size_t>(i)]; }
  const HeaderTime& timeOfDay(int64_t i) const { return times_[static_cast<size_t>(i)]; }
  float position(int meta, int64_t i) const { return positions_[meta][static_cast<size_t>(i)]; }

  // The stations first .. end - 1 that follow one another along the last
  // station dimension with every field's value in memory: station
  // first + k finds the value of a field at its pointer + k * its step (a
  // field without a variable has none). Valid until the values move to
  // other stations (the next row asked for, or load).
  struct Row {
    int first = 0, end = 0;
    const HeaderDate* date = nullptr;
    const HeaderTime* time = nullptr;
    const float* lon = nullptr;
    const float* lat = nullptr;
    int64_t dateStep = 0, timeStep = 0, lonStep = 0, latStep = 0;
    bool holds(int n) const { return n >= first && n < end; }
  };
  // The row from the current station on: a pass takes the headers of a
  // whole row without a step of its own per station, which would cost
  // about as much as the rest of a header. Empty (holding no station)
  // when a field's value is to be read on its own.
  Row row();

 private:
  struct Column {
    int var = -1;  // the variable filling the field, -1 none
    NetCdfSlabBlock block;
    bool refused = false;  // a block could not be read: values on their own from then on
  };
  // Where the current station lies in a field's block, side by side for
  // all fields.
  struct Cursor {
    int64_t current = -1;           // the station's index in the block, -1 to be found
    NetCdfSlabBlock::Stretch last;  // the block along the last station dimension
  };

  // The current station's index in the block of field meta, the block read
  // when a pass moving forward reached it; -1 when it is not there.
  int64_t locate(int meta);
  int64_t readBlock(int meta);
  // The step to the next station moved along the last station dimension
  // alone: each field's index moves with it while its block holds it.
  void stepAlongLast() {
    const int64_t digit = digits_.back();
    for (int meta : fields_) {
      Cursor& c = cursors_[meta];
      if (c.current < 0 || c.last.count == 0) continue;
      c.current = digit - c.last.low < c.last.count ? c.current + c.last.place : -1;
    }
  }
  // Any other move: every field's index is found again.
  void moveElsewhere(int n);
  void setStationDimensions(const NetCdfEmulation& e);

  const NetCdfEmulation* emulation_ = nullptr;
  DateDecoder decodeDate_;
  TimeDecoder decodeTime_;
  PositionDecoder decodePosition_;
  int64_t blockValues_ = kHeaderBlockValues;
  Column columns_[kMetaVariables];
  std::array<Cursor, kMetaVariables> cursors_;
  std::vector<HeaderDate> dates_;  // of the date field's block
  std::vector<HeaderTime> times_;  // of the time field's block
  std::array<std::vector<float>, kMetaVariables> positions_;  // of the position fields' blocks
  // The station's digit along each station dimension (its subset index),
  // the stations per step of each, and the number of steps of each.
  std::vector<int64_t> digits_, divisors_, radices_;
  // The subset indices the last station dimension runs through (0: a step
  // along it is not told apart from the others).
  int64_t lastRadix_ = 0;
  std::vector<int> fields_;  // the header fields a variable fills
  int station_ = 0;
  int previous_ = 0;  // the station before
};

}  // namespace qel
