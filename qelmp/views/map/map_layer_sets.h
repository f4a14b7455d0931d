#pragma once
// How layer files enter and leave a map layer set: at most MAX_MAP_LAYERS a
// set, numbered depths kept in order in the bathymetry (deepest first) and
// topography (lowest first) sets, a file already in the set replaced in
// place; and where a set's files lie.
#include <cstdint>
#include <string>
#include <vector>

#include "qelmp/views/model/map_layer.h"

namespace qel {

inline constexpr int kLayerSetBathymetry = 1;
inline constexpr int kLayerSetTopography = 5;
// Characters of a layer file name before ".cdt" that a layer record holds.
inline constexpr int kMaxLayerNameLength = static_cast<int>(sizeof(MapLayer::fileName)) - 5;

// Adds fileName (with ".cdt") to set `set` of records/count, or replaces the
// layer of that name, with the given line and fill choices; 1 when stored.
// A full set refuses every file, one it holds included: 0 after telling the
// user.
int addMapLayer(MapLayer* records, int32_t& count, int set, const char* fileName, int lineColor, int lineWidth,
                int lineStyle, int fillColor);

// Removes layer index of records/count, closing the gap.
void removeMapLayer(MapLayer* records, int32_t& count, int index);

// Folder of a layer set's files: the coastline data set's folder below
// coastDataDir, and the set's own folder below it ("" the data set's folder
// itself); ends with '/'.
std::string layerFolderPath(const std::string& coastDataDir, const std::string& coastlineSet, const char* folder);

// The ".cdt" files of a folder without their extension, sorted by name
// ignoring case; names too long for a layer record are left out.
std::vector<std::string> availableLayerFiles(const std::string& folderPath);

}  // namespace qel
