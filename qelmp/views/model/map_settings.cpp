/*
 * Converts the map settings to and from their stored bytes through one shared field list.
 */
#include "qelmp/views/model/map_settings.h"

namespace qel {

// Checks the total alone; two swapped fields of equal size would still pass.
static_assert(bromlet::storedSize<MapSettings>(mapSettingsFields) == kMapSettingsSize);

void encodeMapSettings(const MapSettings& m, unsigned char* out, bromlet::ByteOrder order) {
  bromlet::encodeFields(mapSettingsFields, m, out, kMapSettingsSize, order);
}

MapSettings decodeMapSettings(const unsigned char* in, bromlet::ByteOrder order) {
  return bromlet::decodeRecord<MapSettings>(mapSettingsFields, in, kMapSettingsSize, order);
}

}  // namespace qel
