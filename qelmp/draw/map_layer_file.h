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
    size_t first = 0;  // index into words of its first longitude
    int n = 0;         // points
    int m = 0;         // leading points drawn as its outline, 0..n
  };
  std::vector<Record> records;
  // The file's bytes as 32-bit words, each record's points (lon, lat pairs)
  // where the file holds them, in the host's byte order.
  std::shared_ptr<float> words;

  const float* points(const Record& r) const { return words.get() + r.first; }
};

// The records of the layer file at path up to its end or to its first record
// whose count fits neither byte order; null when the file cannot be opened.
std::shared_ptr<const MapLayerRecords> mapLayerRecords(const std::string& path);

// How often the file at path was read from the disk in this process.
int64_t mapLayerFileReads(const std::string& path);

}  // namespace qel
