/*
 * Keeps the map's projection, placement, domain, colours and layer counts as plain fields, and
 * gives each a byte position in map_offset. Encoding and decoding go field by field through those
 * positions, so the stored form does not depend on how the struct lies in memory. A change to a
 * field's type or array length therefore has to be matched in the offsets and in the record size.
 */
#pragma once
// The station map's settings (window 0). Stored whole in configuration
// files as 452 bytes at fixed offsets.
#include <cstdint>

#include "bromlet/byteorder.h"

namespace qel {

// The last field ends exactly here: 372 + 20 * 4 = 452.
inline constexpr int kMapSettingsSize = 452;
// Also sizes the layer name and folder tables; another count would move the reserved words that
// follow layerCount in the record.
inline constexpr int kMapLayerSetCount = 7;
// MAP is mode -1 and takes slot 0; SURFACE is mode 3 and takes slot 4.
inline constexpr int kViewModeSlots = 5;  // MAP, STATION, SCATTER, SECTION, SURFACE: index mode + 1

struct MapSettings {
  int32_t valid = 0;
  int32_t painted = 0;
  int32_t redraw = 0;
  int32_t reserved3 = 0;
  int32_t reserved4 = 0;
  int32_t projection = 0;
  float centerLon = 0.0f;
  float centerLat = 0.0f;
  int32_t gridOn = 0;
  int32_t pixelBox[4] = {};
  float xLengthCm = 0.0f;
  float xOffsetCm = 0.0f;
  float xPixPerUser = 0.0f;
  float xLengthCmByMode[kViewModeSlots] = {};
  float xOffsetCmByMode[kViewModeSlots] = {};
  float yLengthCm = 0.0f;
  float yOffsetCm = 0.0f;
  float yPixPerUser = 0.0f;
  float yLengthCmByMode[kViewModeSlots] = {};
  float yOffsetCmByMode[kViewModeSlots] = {};
  float projXMin = 0.0f;
  float projXMax = 0.0f;
  float projYMin = 0.0f;
  float projYMax = 0.0f;
  float lonMin = 0.0f;  // negative: longitudes above lonMax are shown 360 lower
  float lonMax = 0.0f;
  float latMin = 0.0f;
  float latMax = 0.0f;
  float fullLonMin = 0.0f;
  float fullLonMax = 0.0f;
  float fullLatMin = 0.0f;
  float fullLatMax = 0.0f;
  // In tenths: the station pass multiplies it by 0.1, so 25 gives a stamp of size 2.5.
  float dotSize = 0.0f;
  int32_t drawColorBar = 0;
  int32_t dotColor = 0;
  int32_t backgroundColor = 0;
  int32_t axisColor = 0;  // -1: no frame
  int32_t annotationMode = 0;
  int32_t annotationFontSize = 0;
  // Both text sizes include the NUL. Their sum of 112 bytes puts layerCount back on a multiple of
  // four.
  char coastlineSet[81] = {};
  char palette[31] = {};
  int32_t layerCount[kMapLayerSetCount] = {};
  int32_t reserved[20] = {};
};

namespace map_offset {
// Each offset is the previous one plus that field's size, without gaps: coastlineSet at 232 takes
// 81 bytes, so palette starts at 313.
inline constexpr int valid = 0, painted = 4, redraw = 8, reserved3 = 12, reserved4 = 16, projection = 20,
                     centerLon = 24, centerLat = 28, gridOn = 32, pixelBox = 36, xLengthCm = 52, xOffsetCm = 56,
                     xPixPerUser = 60, xLengthCmByMode = 64, xOffsetCmByMode = 84, yLengthCm = 104,
                     yOffsetCm = 108, yPixPerUser = 112, yLengthCmByMode = 116, yOffsetCmByMode = 136,
                     projXMin = 156, projXMax = 160, projYMin = 164, projYMax = 168, lonMin = 172, lonMax = 176,
                     latMin = 180, latMax = 184, fullLonMin = 188, fullLonMax = 192, fullLatMin = 196,
                     fullLatMax = 200, dotSize = 204, drawColorBar = 208, dotColor = 212, backgroundColor = 216,
                     axisColor = 220, annotationMode = 224, annotationFontSize = 228, coastlineSet = 232,
                     palette = 313, layerCount = 344, reserved = 372;
}  // namespace map_offset

// out receives kMapSettingsSize bytes.
void encodeMapSettings(const MapSettings& m, unsigned char* out, bromlet::ByteOrder order);
// Reads kMapSettingsSize bytes from in, which must hold that many; both names come back
// terminated.
MapSettings decodeMapSettings(const unsigned char* in, bromlet::ByteOrder order);

}  // namespace qel
