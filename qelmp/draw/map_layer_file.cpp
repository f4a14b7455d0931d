#include "qelmp/draw/map_layer_file.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

#include "bromlet/map_layers.h"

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
  bromlet::MapLayerReader reader(path);
  if (!reader.good()) return nullptr;
  auto layer = std::make_shared<MapLayerRecords>();
  bromlet::MapLayerRecord record;
  while (reader.next(record)) {
    const size_t first = layer->values.size();
    layer->values.insert(layer->values.end(), record.points.begin(), record.points.end());
    layer->records.push_back({first, record.n, record.m});
  }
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

int64_t mapLayerFileReads(const std::string& path) {
  LayerCache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  const auto found = c.reads.find(path);
  return found == c.reads.end() ? 0 : found->second;
}

}  // namespace qel
