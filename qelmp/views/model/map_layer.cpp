/*
 * Names the map layer sets and their folders, and converts a layer to and from its stored record,
 * both ways through mapLayerFields.
 */
#include "qelmp/views/model/map_layer.h"

namespace qel {

// Parallel tables indexed by set number, as layerCount is; set 5 is "Land Topography" in folder
// "topography".
const char* const mapLayerSetNames[kMapLayerSetCount] = {"pre-Bathymetry", "Ocean Bathymetry", "pre-Coastlines",
                                                         "Coastlines",     "pre-Topography",   "Land Topography",
                                                         "post-Topography"};
const char* const mapLayerSetFolders[kMapLayerSetCount] = {"overlays", "bathymetry", "overlays", "",
                                                           "overlays", "topography", "overlays"};

// 84 text bytes and 4 numbers of 4 bytes make 100.
static_assert(bromlet::storedSize<MapLayer>(mapLayerFields) == kMapLayerSize);

void encodeMapLayer(const MapLayer& layer, unsigned char* out, bromlet::ByteOrder order) {
  bromlet::encodeFields(mapLayerFields, layer, out, kMapLayerSize, order);
}

MapLayer decodeMapLayer(const unsigned char* in, bromlet::ByteOrder order) {
  return bromlet::decodeRecord<MapLayer>(mapLayerFields, in, kMapLayerSize, order);
}

}  // namespace qel
