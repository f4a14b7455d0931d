#pragma once
// The records of a map layer file (coastlines, depth contours) kept in memory
// after their first reading. A map draws its coastline several times per
// picture (filled, outlined, again over the station dots, on each redraw and
// each export), every time from the same records: the file is read once and
// again only when its size or modification time changes, so a file the user
// replaces or a layer set the settings switch to is read anew. Files beyond
// a size bound are read at every use, as they always were.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bromlet/drawing/map_layer.h"

namespace qel {

namespace platform {
class MappedFile;
}

struct MapLayerRecords {
  struct Record {
    const float* points = nullptr;  // n lon, lat pairs
    int32_t n = 0;                  // points
    int32_t m = 0;                  // leading points drawn as its outline, 0..n
    // Round its points: a map passes over the records its domain cannot
    // meet without placing them, most of a world file on a regional map.
    bromlet::PointBox box;
  };
  std::vector<Record> records;
  // Where the points lie: records in the host's byte order in the mapped
  // file itself, the others converted.
  std::shared_ptr<const platform::MappedFile> file;
  std::vector<float> converted;

  const float* points(const Record& r) const { return r.points; }
};

// The records of the layer file at path as the library's reader reads them
// (bromlet/map_layers.h): records without points kept in place, reading
// ended at the end of the file or at its first malformed record; null when
// the file cannot be opened.
std::shared_ptr<const MapLayerRecords> mapLayerRecords(const std::string& path);

// Drops every file's kept records: each is read again at its next use.
void forgetMapLayerRecords();

// How often the file at path was read from the disk in this process.
int64_t mapLayerFileReads(const std::string& path);

}  // namespace qel
