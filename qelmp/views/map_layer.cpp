/*
 * Names the map's layer sets and their folders, and converts a single layer to and from a
 * fixed-size record. Both directions use the same layer_offset positions, so a record reads back
 * correctly only in the byte order it was written in.
 */
#include "qelmp/views/map_layer.h"

namespace qel {

// Shares its index with mapLayerSetFolders: entry 5, Land Topography, belongs to folder
// topography. Reorder both together.
const char* const mapLayerSetNames[kMapLayerSetCount] = {"pre-Bathymetry", "Ocean Bathymetry", "pre-Coastlines",
                                                         "Coastlines",     "pre-Topography",   "Land Topography",
                                                         "post-Topography"};
const char* const mapLayerSetFolders[kMapLayerSetCount] = {"overlays", "bathymetry", "overlays", "",
                                                           "overlays", "topography", "overlays"};

namespace o = layer_offset;

void encodeMapLayer(const MapLayer& layer, unsigned char* out, bromlet::ByteOrder order) {
  bromlet::RecordWriter w(out, kMapLayerSize, order);
  w.bytes(o::fileName, layer.fileName, sizeof layer.fileName);
  w.i32(o::lineColor, layer.lineColor);
  w.i32(o::lineStyle, layer.lineStyle);
  w.i32(o::lineWidth, layer.lineWidth);
  w.i32(o::fillColor, layer.fillColor);
}

MapLayer decodeMapLayer(const unsigned char* in, bromlet::ByteOrder order) {
  bromlet::RecordReader r(in, kMapLayerSize, order);
  MapLayer layer;
  r.bytes(o::fileName, layer.fileName, sizeof layer.fileName);
  // A name that fills its whole field would otherwise have no end; its last byte is given up.
  layer.fileName[sizeof layer.fileName - 1] = '\0';
  layer.lineColor = r.i32(o::lineColor);
  layer.lineStyle = r.i32(o::lineStyle);
  layer.lineWidth = r.i32(o::lineWidth);
  layer.fillColor = r.i32(o::fillColor);
  return layer;
}

}  // namespace qel
