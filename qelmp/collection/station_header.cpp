/*
 * Converts station records between the in-memory struct and their 80 stored bytes. When the byte
 * order is the host's and the date pairs are in the usual order, one memcpy does the work;
 * otherwise the shared field list is walked by the bromlet helpers. The compile-time checks below
 * are what permit the copy, so a change to the struct or to the field list must keep both in step.
 */
#include "qelmp/collection/station_header.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace qel {

using bromlet::ByteOrder;

namespace {

// Binds the date order, leaving the two-argument form (header, visitor) passed to the bromlet
// helpers.
auto headerFields(bool solDateOrder) {
  return [solDateOrder](auto& h, auto& v) { stationHeaderFields(h, v, solDateOrder); };
}

static_assert(bromlet::storedSize<StationHeader>(stationHeaderFields) == kStationHeaderSize);

// The record's layout is the struct's: in the host's byte order and the
// usual date order a record is decoded and encoded by one copy, the common
// case of a pass over every header of a collection.
constexpr bool storedAsInMemory(size_t inMemory, auto member) {
  return bromlet::storedOffset(stationHeaderFields, member) == inMemory;
}
// memcpy needs the first property, offsetof the second.
static_assert(std::is_trivially_copyable_v<StationHeader> && std::is_standard_layout_v<StationHeader>);
static_assert(sizeof(StationHeader) == kStationHeaderSize);
// The three texts take 21 + 21 + 2 = 44 bytes, so lon falls on a multiple of 4 with no padding
// before it. Equal total size alone would not reveal two swapped fields of the same width.
static_assert(storedAsInMemory(offsetof(StationHeader, cruise), &StationHeader::cruise) &&
              storedAsInMemory(offsetof(StationHeader, station), &StationHeader::station) &&
              storedAsInMemory(offsetof(StationHeader, type), &StationHeader::type) &&
              storedAsInMemory(offsetof(StationHeader, lon), &StationHeader::lon) &&
              storedAsInMemory(offsetof(StationHeader, lat), &StationHeader::lat) &&
              storedAsInMemory(offsetof(StationHeader, bottomDepth), &StationHeader::bottomDepth) &&
              storedAsInMemory(offsetof(StationHeader, deepestDepth), &StationHeader::deepestDepth) &&
              storedAsInMemory(offsetof(StationHeader, day), &StationHeader::day) &&
              storedAsInMemory(offsetof(StationHeader, minute), &StationHeader::minute) &&
              storedAsInMemory(offsetof(StationHeader, month), &StationHeader::month) &&
              storedAsInMemory(offsetof(StationHeader, hour), &StationHeader::hour) &&
              storedAsInMemory(offsetof(StationHeader, year), &StationHeader::year) &&
              storedAsInMemory(offsetof(StationHeader, reserved), &StationHeader::reserved) &&
              storedAsInMemory(offsetof(StationHeader, dataOffset), &StationHeader::dataOffset) &&
              storedAsInMemory(offsetof(StationHeader, valueCount), &StationHeader::valueCount));

}  // namespace

void encodeStationHeader(const StationHeader& h, unsigned char* out, ByteOrder order, bool solDateOrder) {
  // Exchanged date pairs rule out the copy even in host byte order.
  if (order == bromlet::hostByteOrder() && !solDateOrder) {
    std::memcpy(out, &h, sizeof h);
    return;
  }
  bromlet::encodeFields(headerFields(solDateOrder), h, out, kStationHeaderSize, order);
}

void decodeStationHeader(const unsigned char* in, ByteOrder order, bool solDateOrder, StationHeader& h) {
  if (order == bromlet::hostByteOrder() && !solDateOrder) {
    std::memcpy(&h, in, sizeof h);
    // The copy brings in text bytes as stored; a text filling its whole field would otherwise have
    // no terminator.
    h.cruise[20] = h.station[20] = h.type[1] = '\0';
    return;
  }
  bromlet::decodeFields(headerFields(solDateOrder), in, kStationHeaderSize, order, h);
}

StationHeader decodeStationHeader(const unsigned char* in, ByteOrder order, bool solDateOrder) {
  StationHeader h;
  decodeStationHeader(in, order, solDateOrder, h);
  return h;
}

StationHeader storedForm(const StationHeader& h) {
  StationHeader stored = h;
  // For example -30 becomes 330; zero and positive longitudes stay as they are.
  if (stored.lon < 0.0f) stored.lon += 360.0f;
  return stored;
}

void setHeaderText(char* field, int n, const char* text) {
  // strncpy fills the rest of the field with zeros, so no remnant of a longer earlier text gets
  // into the record through the whole-struct copy. A null text gives an empty field; n must be at
  // least 1.
  std::strncpy(field, text ? text : "", static_cast<size_t>(n) - 1);
  field[n - 1] = '\0';
}

}  // namespace qel
