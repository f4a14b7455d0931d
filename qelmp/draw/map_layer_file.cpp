#include "qelmp/draw/map_layer_file.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <utility>

#include "bromlet/byteorder.h"
#include "bromlet/map_layers.h"
#include "platform/mapped_file.h"

namespace qel {

namespace {

constexpr int64_t kCachedFileBytes = 64 << 20;    // larger files are read at each use
constexpr int64_t kCacheBytes = 256 << 20;        // all cached files together

struct FileStamp {
  int64_t size = -1;
  int64_t modified = 0;  // nanoseconds
  bool operator==(const FileStamp&) const = default;
};

bool stampOf(const std::string& path, FileStamp& stamp) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  stamp = {static_cast<int64_t>(st.st_size), int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
  return true;
}

struct CachedLayer {
  FileStamp stamp;
  std::shared_ptr<const MapLayerRecords> records;
};

struct LayerCache {
  std::mutex mutex;
  std::map<std::string, CachedLayer> files;
  std::map<std::string, int64_t> reads;
  int64_t bytes = 0;
};

LayerCache& cache() {
  static LayerCache c;
  return c;
}

std::shared_ptr<const MapLayerRecords> readLayerFile(const std::string& path) {
  auto file = std::make_shared<const platform::MappedFile>(path);
  if (!file->isOpen()) return nullptr;
  auto layer = std::make_shared<MapLayerRecords>();
  layer->file = file;
  bromlet::MapLayerRecordView record;
  // Counted first: a world file's record table is then made once, not grown.
  size_t count = 0;
  for (bromlet::MapLayerReader counter(file); counter.next(record);) ++count;
  layer->records.reserve(count);
  bromlet::MapLayerReader reader(file);
  // Records in the other byte order are converted; their points are placed
  // once the converted values no longer move.
  std::vector<std::pair<size_t, size_t>> convertedAt;  // record, first value
  while (reader.next(record)) {
    const bool stored = record.bigEndian == (bromlet::hostByteOrder() == bromlet::ByteOrder::Big);
    // The file's bytes start on a page (mapped) or as the allocator aligns
    // them (read), and every record's points on a multiple of 8 bytes after
    // that: they are read in place as floats.
    // The box is taken while the record's points are fresh in the cache.
    const auto* points = reinterpret_cast<const float*>(record.pointBytes);
    layer->records.push_back({stored ? points : nullptr, record.n, record.m,
                              stored ? bromlet::drawing::boxRound(points, record.n) : bromlet::PointBox()});
    if (stored || record.n == 0) continue;
    const size_t first = layer->converted.size(), count = 2 * static_cast<size_t>(record.n);
    layer->converted.resize(first + count);
    bromlet::RecordReader(record.pointBytes, 4 * count, record.bigEndian ? bromlet::ByteOrder::Big : bromlet::ByteOrder::Little)
        .array(0, layer->converted.data() + first, count);
    layer->records.back().box = bromlet::drawing::boxRound(layer->converted.data() + first, record.n);
    convertedAt.emplace_back(layer->records.size() - 1, first);
  }
  for (const auto& [r, first] : convertedAt) layer->records[r].points = layer->converted.data() + first;
  return layer;
}

}  // namespace

std::shared_ptr<const MapLayerRecords> mapLayerRecords(const std::string& path) {
  LayerCache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  FileStamp stamp;
  if (!stampOf(path, stamp)) return nullptr;
  const auto found = c.files.find(path);
  if (found != c.files.end()) {
    if (found->second.stamp == stamp) return found->second.records;
    c.bytes -= found->second.stamp.size;
    c.files.erase(found);
  }
  std::shared_ptr<const MapLayerRecords> records = readLayerFile(path);
  ++c.reads[path];
  if (!records || stamp.size > kCachedFileBytes) return records;
  if (c.bytes + stamp.size > kCacheBytes) {
    c.files.clear();
    c.bytes = 0;
  }
  c.files[path] = {stamp, records};
  c.bytes += stamp.size;
  return records;
}

void forgetMapLayerRecords() {
  LayerCache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.files.clear();
  c.bytes = 0;
}

int64_t mapLayerFileReads(const std::string& path) {
  LayerCache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  const auto found = c.reads.find(path);
  return found == c.reads.end() ? 0 : found->second;
}

}  // namespace qel
