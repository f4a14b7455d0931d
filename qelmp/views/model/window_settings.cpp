/*
 * Converts data-window records between memory and the bytes of configuration files. Both
 * directions walk the one field list, so they share a layout. Older versions store shorter
 * records, which are copied over zeros, decoded as a full record and then patched.
 */
#include "qelmp/views/model/window_settings.h"

#include <cstring>

namespace qel {

static_assert(bromlet::storedSize<WindowSettings>(windowSettingsFields) == kWindowSettingsSize);

void encodeWindowSettings(const WindowSettings& s, unsigned char* out, bromlet::ByteOrder order) {
  bromlet::encodeFields(windowSettingsFields, s, out, kWindowSettingsSize, order);
}

WindowSettings decodeWindowSettings(const unsigned char* in, bromlet::ByteOrder order) {
  return bromlet::decodeRecord<WindowSettings>(windowSettingsFields, in, kWindowSettingsSize, order);
}

int storedWindowRecordSize(int version) {
  if (version == 19) return 148;
  if (version >= 20 && version <= 22) return 180;
  if (version >= 23 && version <= 25) return 188;
  if (version == 26) return 196;
  if (version >= 27 && version <= 31) return kWindowSettingsSize;
  return 0;
}

// Version 19 stops at byte 148, just before the palette. Fields beyond the stored part that get no
// value below stay 0, not the struct's defaults.
WindowSettings decodeStoredWindowRecord(const unsigned char* in, int version, bromlet::ByteOrder order) {
  unsigned char record[kWindowSettingsSize] = {};
  const int size = storedWindowRecordSize(version);
  if (size > 0) std::memcpy(record, in, size);
  WindowSettings s = decodeWindowSettings(record, order);
  if (version == 19) std::strcpy(s.palette, "Qel.pal");
  if (version <= 22) {
    s.dotColor = 1;
    s.isopycnalColor = 8;
  }
  if (version <= 25) s.backgroundColor = 31;
  // Version 27 stores this word, yet it is overwritten too.
  if (version <= 27) s.drawColorBar = 1;
  return s;
}

}  // namespace qel
