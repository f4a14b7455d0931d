#pragma once
// Map layers of the station map: seven fixed sets of up to 50 layer files
// each. The configuration file stores each layer as a 100-byte record.
#include <cstdint>

#include "bromlet/byteorder.h"
#include "bromlet/record_fields.h"
#include "qelmp/views/model/map_settings.h"

namespace qel {

inline constexpr int MAX_MAP_LAYERS = 50;
inline constexpr int kMapLayerSize = 100;
inline constexpr int kLayerColorAuto = -2;
inline constexpr int kLayerColorNone = -1;

struct MapLayer {
  char fileName[84] = {};  // ".cdt" file relative to the set's folder
  int32_t lineColor = 0;   // -2 automatic, -1 none, else a palette index
  int32_t lineStyle = 0;   // 0 solid .. 4 dash-dot-dot
  int32_t lineWidth = 0;   // 0 very thin .. 5 extra thick
  int32_t fillColor = 0;   // -2 automatic, -1 not filled, else a palette index
};

// The stored layout, field after field.
inline constexpr auto mapLayerFields = [](auto& l, auto& v) {
  v.text(l.fileName);
  v(l.lineColor);
  v(l.lineStyle);
  v(l.lineWidth);
  v(l.fillColor);
};

struct MapLayerSets {
  MapLayer layers[kMapLayerSetCount][MAX_MAP_LAYERS];
};

// The sets' names and their folders below the coastline data set ("" for the
// data-set folder itself).
extern const char* const mapLayerSetNames[kMapLayerSetCount];
extern const char* const mapLayerSetFolders[kMapLayerSetCount];

// out receives kMapLayerSize bytes.
void encodeMapLayer(const MapLayer& layer, unsigned char* out, bromlet::ByteOrder order);
MapLayer decodeMapLayer(const unsigned char* in, bromlet::ByteOrder order);

}  // namespace qel
