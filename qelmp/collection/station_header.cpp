#include "qelmp/collection/station_header.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace qel {

using bromlet::ByteOrder;

namespace {
// Offsets of the six int16 date fields as stored.
struct DateOffsets {
  int day, minute, month, hour, year, reserved;
};
DateOffsets dateOffsets(bool sol) {
  namespace o = header_offset;
  if (sol) return {o::minute, o::day, o::hour, o::month, o::reserved, o::year};
  return {o::day, o::minute, o::month, o::hour, o::year, o::reserved};
}
}  // namespace

void encodeStationHeader(const StationHeader& h, unsigned char* out, ByteOrder order, bool solDateOrder) {
  namespace o = header_offset;
  bromlet::RecordWriter w(out, kStationHeaderSize, order);
  w.bytes(o::cruise, h.cruise, sizeof h.cruise);
  w.bytes(o::station, h.station, sizeof h.station);
  w.bytes(o::type, h.type, sizeof h.type);
  w.f32(o::lon, h.lon);
  w.f32(o::lat, h.lat);
  w.f32(o::bottomDepth, h.bottomDepth);
  w.f32(o::deepestDepth, h.deepestDepth);
  const DateOffsets d = dateOffsets(solDateOrder);
  w.i16(d.day, h.day);
  w.i16(d.minute, h.minute);
  w.i16(d.month, h.month);
  w.i16(d.hour, h.hour);
  w.i16(d.year, h.year);
  w.i16(d.reserved, h.reserved);
  w.i32(o::dataOffset, h.dataOffset);
  w.i32(o::valueCount, h.valueCount);
}

namespace {
void decodeFields(const unsigned char* in, ByteOrder order, const DateOffsets& d, StationHeader& h) {
  namespace o = header_offset;
  bromlet::RecordReader r(in, kStationHeaderSize, order);
  r.bytes(o::cruise, h.cruise, sizeof h.cruise);
  r.bytes(o::station, h.station, sizeof h.station);
  r.bytes(o::type, h.type, sizeof h.type);
  // A damaged record must not leave a text without its terminator.
  h.cruise[20] = h.station[20] = h.type[1] = '\0';
  h.lon = r.f32(o::lon);
  h.lat = r.f32(o::lat);
  h.bottomDepth = r.f32(o::bottomDepth);
  h.deepestDepth = r.f32(o::deepestDepth);
  h.day = r.i16(d.day);
  h.minute = r.i16(d.minute);
  h.month = r.i16(d.month);
  h.hour = r.i16(d.hour);
  h.year = r.i16(d.year);
  h.reserved = r.i16(d.reserved);
  h.dataOffset = r.i32(o::dataOffset);
  h.valueCount = r.i32(o::valueCount);
}
}  // namespace

// The record's layout is the struct's: in the host's byte order and the
// usual date order a record is decoded by one copy, the common case of a
// pass over every header of a collection.
namespace layout {
namespace o = header_offset;
static_assert(std::is_trivially_copyable_v<StationHeader> && std::is_standard_layout_v<StationHeader>);
static_assert(sizeof(StationHeader) == kStationHeaderSize);
static_assert(offsetof(StationHeader, cruise) == o::cruise && offsetof(StationHeader, station) == o::station &&
              offsetof(StationHeader, type) == o::type && offsetof(StationHeader, lon) == o::lon &&
              offsetof(StationHeader, lat) == o::lat && offsetof(StationHeader, bottomDepth) == o::bottomDepth &&
              offsetof(StationHeader, deepestDepth) == o::deepestDepth && offsetof(StationHeader, day) == o::day &&
              offsetof(StationHeader, minute) == o::minute && offsetof(StationHeader, month) == o::month &&
              offsetof(StationHeader, hour) == o::hour && offsetof(StationHeader, year) == o::year &&
              offsetof(StationHeader, reserved) == o::reserved &&
              offsetof(StationHeader, dataOffset) == o::dataOffset &&
              offsetof(StationHeader, valueCount) == o::valueCount);
}  // namespace layout

void decodeStationHeader(const unsigned char* in, ByteOrder order, bool solDateOrder, StationHeader& h) {
  if (order == bromlet::hostByteOrder() && !solDateOrder) {
    std::memcpy(&h, in, sizeof h);
    h.cruise[20] = h.station[20] = h.type[1] = '\0';
    return;
  }
  decodeFields(in, order, dateOffsets(solDateOrder), h);
}

StationHeader decodeStationHeader(const unsigned char* in, ByteOrder order, bool solDateOrder) {
  StationHeader h;
  decodeStationHeader(in, order, solDateOrder, h);
  return h;
}

void setHeaderText(char* field, int n, const char* text) {
  std::strncpy(field, text ? text : "", static_cast<size_t>(n) - 1);
  field[n - 1] = '\0';
}

}  // namespace qel
