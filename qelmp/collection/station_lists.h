#pragma once
// Records of the two temporary station lists a collection keeps open: the
// valid-station list written while the station map is drawn and the list of
// stations picked for plotting. Both live in the user's temporary directory
// for one run, in the host's byte order; configuration files keep the picked
// list in the order of the machine that wrote them.
#include <cstdint>

#include "bromlet/byteorder.h"
#include "bromlet/record_fields.h"

namespace qel {

inline constexpr int kStationListEntrySize = 16;

struct StationListEntry {
  int32_t station = 0;  // internal station number
  int16_t x = 0;        // map pixel position of its dot
  int16_t y = 0;
  float lon = 0.0f;
  float lat = 0.0f;
};

// A picked station keeps its label position code 1..8 in `position` and 0 in
// `bottomDepth`; a station of the section list keeps its section coordinate
// and the bottom depth there.
struct SelListEntry {
  int32_t listPosition = 0;  // 1-based in the valid-station list
  int32_t station = 0;
  float position = 0.0f;
  float bottomDepth = 0.0f;
};

// The stored layouts, field after field.
inline constexpr auto stationListEntryFields = [](auto& e, auto& v) {
  v(e.station);
  v(e.x);
  v(e.y);
  v(e.lon);
  v(e.lat);
};
inline constexpr auto selListEntryFields = [](auto& e, auto& v) {
  v(e.listPosition);
  v(e.station);
  v(e.position);
  v(e.bottomDepth);
};

void encodeStationListEntry(const StationListEntry& e, unsigned char* out);
StationListEntry decodeStationListEntry(const unsigned char* in);
void encodeSelListEntry(const SelListEntry& e, unsigned char* out, bromlet::ByteOrder order = bromlet::hostByteOrder());
SelListEntry decodeSelListEntry(const unsigned char* in, bromlet::ByteOrder order = bromlet::hostByteOrder());

}  // namespace qel
