/*
 * Declares the map settings record together with the field list that fixes its stored form. The
 * encoder and decoder both walk this list, so the order of its calls, not that of the struct
 * members, sets the byte offsets. A member missing from the list would not be saved.
 */
#pragma once
// The station map's settings (window 0). Stored whole in configuration
// files as 452 bytes at fixed offsets.
#include <cstdint>

#include "bromlet/byteorder.h"
#include "bromlet/record_fields.h"

namespace qel {

// 58 four-byte words (232), texts of 81 and 31, 7 layer counts (28) and 20 reserved words (80) add
// up to 452.
inline constexpr int kMapSettingsSize = 452;
inline constexpr int kMapLayerSetCount = 7;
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
  // From here through dotSize lie 39 consecutive floats, words 13 to 51; the upgrade of old map
  // records writes them as one run, so none may be moved or inserted here alone.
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
  // With lonMin -30 and lonMax 40, longitude 350 is shown as -10.
  float lonMin = 0.0f;  // negative: longitudes above lonMax are shown 360 lower
  float lonMax = 0.0f;
  float latMin = 0.0f;
  float latMax = 0.0f;
  float fullLonMin = 0.0f;
  float fullLonMax = 0.0f;
  float fullLatMin = 0.0f;
  float fullLatMax = 0.0f;
  float dotSize = 0.0f;
  int32_t drawColorBar = 0;
  int32_t dotColor = 0;
  int32_t backgroundColor = 0;
  int32_t axisColor = 0;  // -1: no frame
  int32_t annotationMode = 0;
  int32_t annotationFontSize = 0;
  char coastlineSet[81] = {};
  char palette[31] = {};
  // Layers in use per set, indexed like MapLayerSets: 1 is bathymetry, 3 the coastlines.
  int32_t layerCount[kMapLayerSetCount] = {};
  int32_t reserved[20] = {};
};

// The stored layout, field after field.
inline constexpr auto mapSettingsFields = [](auto& m, auto& v) {
  v(m.valid);
  v(m.painted);
  v(m.redraw);
  v(m.reserved3);
  v(m.reserved4);
  v(m.projection);
  v(m.centerLon);
  v(m.centerLat);
  v(m.gridOn);
  v(m.pixelBox);
  v(m.xLengthCm);
  v(m.xOffsetCm);
  v(m.xPixPerUser);
  v(m.xLengthCmByMode);
  v(m.xOffsetCmByMode);
  v(m.yLengthCm);
  v(m.yOffsetCm);
  v(m.yPixPerUser);
  v(m.yLengthCmByMode);
  v(m.yOffsetCmByMode);
  v(m.projXMin);
  v(m.projXMax);
  v(m.projYMin);
  v(m.projYMax);
  v(m.lonMin);
  v(m.lonMax);
  v(m.latMin);
  v(m.latMax);
  v(m.fullLonMin);
  v(m.fullLonMax);
  v(m.fullLatMin);
  v(m.fullLatMax);
  v(m.dotSize);
  v(m.drawColorBar);
  v(m.dotColor);
  v(m.backgroundColor);
  v(m.axisColor);
  v(m.annotationMode);
  v(m.annotationFontSize);
  // The two texts take 112 bytes together, so layerCount starts at byte 344, on a word boundary
  // without padding.
  v.text(m.coastlineSet);
  v.text(m.palette);
  v(m.layerCount);
  v(m.reserved);
};

// out receives kMapSettingsSize bytes.
void encodeMapSettings(const MapSettings& m, unsigned char* out, bromlet::ByteOrder order);
MapSettings decodeMapSettings(const unsigned char* in, bromlet::ByteOrder order);

}  // namespace qel
