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

namespace qel {

struct MapLayerRecords {
  struct Record {
    size_t first = 0;  // index into values of its first longitude
    int n = 0;         // points
    int m = 0;         // leading points drawn as its outline, 0..n
  };
  std::vector<Record> records;
  std::vector<float> values;  // lon, lat pairs of every record in turn

  const float* points(const Record& r) const { return values.data() + r.first; }
};

// The records of the layer file at path as the library's reader reads them
// (bromlet/map_layers.h): records without points kept in place, reading
// ended at the end of the file or at its first malformed record; null when
// the file cannot be opened.
std::shared_ptr<const MapLayerRecords> mapLayerRecords(const std::string& path);

// How often the file at path was read from the disk in this process.
int64_t mapLayerFileReads(const std::string& path);

}  // namespace qel
