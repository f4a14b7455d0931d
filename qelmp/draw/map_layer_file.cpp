#include "qelmp/draw/map_layer_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include "bromlet/byteorder.h"
#include "qelmp/draw/map_drawing.h"

namespace qel {

namespace {

constexpr int64_t kCachedFileBytes = 64 << 20;    // larger files are read at each use
constexpr int64_t kCacheBytes = 256 << 20;        // all cached files together

bool validCount(int32_t n) { return n >= 1 && n <= kCoastlineRecordPoints; }

// Reads the next record's points onto the end of layer; false at the end of
// the file or at a record whose count fits neither byte order.
bool readRecord(std::FILE* f, MapLayerRecords& layer, std::vector<unsigned char>& bytes) {
  unsigned char header[8];
  if (std::fread(header, 1, sizeof header, f) != sizeof header) return false;
  auto order = bromlet::ByteOrder::Little;
  int32_t count = bromlet::RecordReader(header, sizeof header, order).i32(0);
  if (!validCount(count)) {
    order = bromlet::ByteOrder::Big;
    count = bromlet::RecordReader(header, sizeof header, order).i32(0);
    if (!validCount(count)) return false;
  }
  const int32_t outlineCount = bromlet::RecordReader(header, sizeof header, order).i32(4);
  bytes.resize(static_cast<size_t>(count) * 8);
  if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) return false;
  bromlet::RecordReader reader(bytes.data(), bytes.size(), order);
  const size_t first = layer.points.size();
  layer.points.resize(first + static_cast<size_t>(count) * 2);
  for (size_t k = 0; k < static_cast<size_t>(count) * 2; ++k) layer.points[first + k] = reader.f32(4 * k);
  layer.records.push_back({first, count, std::clamp(outlineCount, 0, count)});
  return true;
}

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
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  auto layer = std::make_shared<MapLayerRecords>();
  std::vector<unsigned char> bytes;
  while (readRecord(f, *layer, bytes)) {
  }
  std::fclose(f);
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
