#include "qelmp/collection/netcdf_header_values.h"

#include <algorithm>
#include <limits>

namespace qel {

void NetCdfHeaderValues::load(const NetCdfEmulation& e, DateDecoder decodeDate, TimeDecoder decodeTime,
                              PositionDecoder decodePosition, int64_t blockValues) {
  emulation_ = &e;
  decodeDate_ = std::move(decodeDate);
  decodeTime_ = std::move(decodeTime);
  decodePosition_ = std::move(decodePosition);
  blockValues_ = blockValues;
  setStationDimensions(e);
  for (int meta = 0; meta < kMetaVariables; ++meta) columns_[meta] = Column{};
  cursors_.fill(Cursor{});
  fields_.clear();
  for (int meta : {kMetaDate, kMetaTime, kMetaLon, kMetaLat}) {
    columns_[meta].var = e.metaAssociations[meta];
    if (columns_[meta].var >= 0) fields_.push_back(meta);
  }
  dates_.clear();
  times_.clear();
  for (std::vector<float>& p : positions_) p.clear();
}

void NetCdfHeaderValues::setStationDimensions(const NetCdfEmulation& e) {
  const size_t n = e.stationDims.size();
  divisors_.assign(e.stationDivisors.begin(), e.stationDivisors.end());
  radices_.assign(n, 0);
  digits_.assign(n, 0);
  station_ = previous_ = 0;
  lastRadix_ = 0;
  // Digit i runs through divisor(i - 1) / divisor(i) values; the first one
  // is not bounded. Divisors that do not nest leave every station to the
  // division.
  for (size_t i = 1; i < n; ++i) {
    if (divisors_[i] < 1 || divisors_[i - 1] % divisors_[i] != 0) {
      radices_.clear();
      return;
    }
    radices_[i] = divisors_[i - 1] / divisors_[i];
  }
  if (n > 0) lastRadix_ = n == 1 ? std::numeric_limits<int64_t>::max() : radices_[n - 1];
}

void NetCdfHeaderValues::moveElsewhere(int n) {
  if (n == station_) return;
  for (Cursor& c : cursors_) c.current = -1;
  const size_t dims = divisors_.size();
  if (station_ > 0 && n == station_ + 1 && radices_.size() == dims) {
    for (size_t i = dims; i-- > 0;) {
      if (i == 0 || ++digits_[i] < radices_[i]) {
        if (i == 0) ++digits_[0];
        break;
      }
      digits_[i] = 0;
    }
  } else {
    int64_t rest = std::max(n, 1) - 1;
    for (size_t i = 0; i < dims; ++i) {
      const int64_t divisor = std::max<int64_t>(divisors_[i], 1);
      digits_[i] = rest / divisor;
      rest %= divisor;
    }
  }
  previous_ = station_;
  station_ = n;
}

NetCdfHeaderValues::Row NetCdfHeaderValues::row() {
  if (station_ < 1) return {};
  Row r;
  // The row ends with the last station dimension, or where a field's block
  // ends along it; a field whose block does not run along it keeps its value.
  int64_t length = !digits_.empty() && lastRadix_ > 0 ? lastRadix_ - digits_.back() : 1;
  for (int meta : fields_) {
    const int64_t i = at(meta);
    if (i < 0) return {};
    const NetCdfSlabBlock::Stretch& last = cursors_[meta].last;
    const int64_t step = last.count > 0 ? last.place : 0;
    if (last.count > 0) length = std::min(length, last.low + last.count - digits_.back());
    if (meta == kMetaDate) {
      r.date = &dates_[static_cast<size_t>(i)];
      r.dateStep = step;
    } else if (meta == kMetaTime) {
      r.time = &times_[static_cast<size_t>(i)];
      r.timeStep = step;
    } else if (meta == kMetaLon) {
      r.lon = &positions_[meta][static_cast<size_t>(i)];
      r.lonStep = step;
    } else if (meta == kMetaLat) {
      r.lat = &positions_[meta][static_cast<size_t>(i)];
      r.latStep = step;
    }
  }
  // Station numbers stop at the largest int (the last one then has no row).
  const int64_t room = std::numeric_limits<int>::max() - int64_t{station_};
  r.first = station_;
  r.end = station_ + static_cast<int>(std::min(std::max<int64_t>(length, 1), room));
  return r;
}

int64_t NetCdfHeaderValues::locate(int meta) {
  const NetCdfSlabBlock& block = columns_[meta].block;
  int64_t& current = cursors_[meta].current;
  current = block.holds(digits_.data()) ? block.offset(digits_.data()) : readBlock(meta);
  return current;
}

int64_t NetCdfHeaderValues::readBlock(int meta) {
  Column& c = columns_[meta];
  // Read at the first station asked for, and again when a pass moving
  // forward leaves the block; a station behind the one before (another
  // pass begins, or a single station is looked up) is read on its own.
  const bool first = c.block.empty();
  if (c.var < 0 || c.refused || !emulation_ || (!first && station_ <= previous_)) return -1;
  const NetCdfSlabBlock::Result read = c.block.load(*emulation_, c.var, false, digits_.data(), blockValues_);
  if (read != NetCdfSlabBlock::Result::Read) {
    c.refused = read == NetCdfSlabBlock::Result::Refused;
    return -1;
  }
  if (!digits_.empty()) cursors_[meta].last = c.block.along(digits_.size() - 1);
  const double* values = c.block.values();
  const size_t count = c.block.size();
  if (meta == kMetaDate) {
    dates_.resize(count);
    std::transform(values, values + count, dates_.begin(), decodeDate_);
  } else if (meta == kMetaTime) {
    times_.resize(count);
    std::transform(values, values + count, times_.begin(), decodeTime_);
  } else if (meta == kMetaLon || meta == kMetaLat) {
    positions_[meta].resize(count);
    decodePosition_(meta, values, count, positions_[meta].data());
  }
  return c.block.offset(digits_.data());
}

}  // namespace qel
