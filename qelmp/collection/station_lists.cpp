/*
 * Converts the entries of both lists between structs and records of 16 bytes. One field list per
 * entry type drives writing and reading alike, so the two directions agree on the layout.
 */
#include "qelmp/collection/station_lists.h"

namespace qel {

using bromlet::decodeRecord;
using bromlet::encodeFields;
using bromlet::hostByteOrder;
using bromlet::storedSize;

// A field added or resized without matching the record size stops the build: 4 + 2 + 2 + 4 + 4 =
// 16.
static_assert(storedSize<StationListEntry>(stationListEntryFields) == kStationListEntrySize);
static_assert(storedSize<SelListEntry>(selListEntryFields) == kStationListEntrySize);

void encodeStationListEntry(const StationListEntry& e, unsigned char* out) {
  encodeFields(stationListEntryFields, e, out, kStationListEntrySize, hostByteOrder());
}

StationListEntry decodeStationListEntry(const unsigned char* in) {
  return decodeRecord<StationListEntry>(stationListEntryFields, in, kStationListEntrySize, hostByteOrder());
}

void encodeSelListEntry(const SelListEntry& e, unsigned char* out, bromlet::ByteOrder order) {
  encodeFields(selListEntryFields, e, out, kStationListEntrySize, order);
}

// order has to be the one the entry was written in.
SelListEntry decodeSelListEntry(const unsigned char* in, bromlet::ByteOrder order) {
  return decodeRecord<SelListEntry>(selListEntryFields, in, kStationListEntrySize, order);
}

}  // namespace qel
