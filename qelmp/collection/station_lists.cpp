#include "qelmp/collection/station_lists.h"

#include "bromlet/byteorder.h"

namespace qel {

using bromlet::hostByteOrder;

void encodeStationListEntry(const StationListEntry& e, unsigned char* out) {
  bromlet::RecordWriter w(out, kStationListEntrySize, hostByteOrder());
  w.i32(0, e.station);
  w.i16(4, e.x);
  w.i16(6, e.y);
  w.f32(8, e.lon);
  w.f32(12, e.lat);
}

StationListEntry decodeStationListEntry(const unsigned char* in) {
  bromlet::RecordReader r(in, kStationListEntrySize, hostByteOrder());
  return {r.i32(0), r.i16(4), r.i16(6), r.f32(8), r.f32(12)};
}

void encodeSelListEntry(const SelListEntry& e, unsigned char* out) {
  bromlet::RecordWriter w(out, kStationListEntrySize, hostByteOrder());
  w.i32(0, e.listPosition);
  w.i32(4, e.station);
  w.f32(8, e.position);
  w.f32(12, e.bottomDepth);
}

SelListEntry decodeSelListEntry(const unsigned char* in) {
  bromlet::RecordReader r(in, kStationListEntrySize, hostByteOrder());
  return {r.i32(0), r.i32(4), r.f32(8), r.f32(12)};
}

}  // namespace qel
