#pragma once
// The 80-byte station record of a collection's header file (.hob).
#include <cstdint>

#include "bromlet/byteorder.h"
#include "bromlet/record_fields.h"

namespace qel {

inline constexpr int kStationHeaderSize = 80;

// The header file: a 6-byte magic, then one record of recordSize bytes (the
// header and the value counts) per station.
inline constexpr int kHeaderFileMagicSize = 6;
inline int64_t headerRecordPosition(int n, int recordSize) {
  return kHeaderFileMagicSize + int64_t{recordSize} * (n - 1);
}

struct StationHeader {
  char cruise[21] = {};
  char station[21] = {};
  char type[2] = {};    // "B" bottle, "C" CTD
  float lon = 0.0f;     // degrees east, stored 0..360
  float lat = 0.0f;
  float bottomDepth = 0.0f;
  float deepestDepth = 0.0f;
  int16_t day = 0;
  int16_t minute = 0;
  int16_t month = 0;
  int16_t hour = 0;
  int16_t year = 0;
  int16_t reserved = 0;
  int32_t dataOffset = 0;  // of the station's block in .dob
  int32_t valueCount = 0;  // values (and flags) in that block
};

// The stored layout, field after field. Files written under the "QELsol"
// magic hold the int16 pairs (day, minute), (month, hour) and (year,
// reserved) exchanged.
inline constexpr auto stationHeaderFields = [](auto& h, auto& v, bool solDateOrder = false) {
  v.text(h.cruise);
  v.text(h.station);
  v.text(h.type);
  v(h.lon);
  v(h.lat);
  v(h.bottomDepth);
  v(h.deepestDepth);
  if (solDateOrder) {
    v(h.minute);
    v(h.day);
    v(h.hour);
    v(h.month);
    v(h.reserved);
    v(h.year);
  } else {
    v(h.day);
    v(h.minute);
    v(h.month);
    v(h.hour);
    v(h.year);
    v(h.reserved);
  }
  v(h.dataOffset);
  v(h.valueCount);
};

// solDateOrder reads and writes the date pairs exchanged.
void encodeStationHeader(const StationHeader& h, unsigned char* out, bromlet::ByteOrder order, bool solDateOrder);
StationHeader decodeStationHeader(const unsigned char* in, bromlet::ByteOrder order, bool solDateOrder);
// The same into a record of the caller's (every field is written).
void decodeStationHeader(const unsigned char* in, bromlet::ByteOrder order, bool solDateOrder, StationHeader& out);

// The header as the header file keeps it: a longitude west of 0 east of it.
StationHeader storedForm(const StationHeader& h);

// Copies text into a header text field of n bytes, cut to n - 1 characters.
void setHeaderText(char* field, int n, const char* text);

}  // namespace qel
