#include "qelmp/draw/map_layer_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "bromlet/byteorder.h"
#include "qelmp/draw/map_drawing.h"

namespace qel {

namespace {

constexpr int64_t kCachedFileBytes = 64 << 20;    // larger files are read at each use
constexpr int64_t kCacheBytes = 256 << 20;        // all cached files together

bool validCount(int32_t n) { return n >= 1 && n <= kCoastlineRecordPoints; }

// The record that begins at word `at` of a file of `words` 32-bit words
// (the bytes in layer.words) entered in layer, its points brought into the
// host's order in place. The word after it; 0 at the end of the file or at
// a record whose count fits neither byte order or that the file cuts short.
size_t takeRecord(MapLayerRecords& layer, size_t at, size_t words) {
  constexpr size_t kHead = 2;  // the point count and the outline count
  if (words - at < kHead) return 0;
  auto* record = reinterpret_cast<unsigned char*>(layer.words.get() + at);
  auto order = bromlet::ByteOrder::Little;
  int32_t count = bromlet::RecordReader(record, 4 * kHead, order).i32(0);
  if (!validCount(count)) {
    order = bromlet::ByteOrder::Big;
    count = bromlet::RecordReader(record, 4 * kHead, order).i32(0);
    if (!validCount(count)) return 0;
  }
  const int32_t outlineCount = bromlet::RecordReader(record, 4 * kHead, order).i32(4);
  const size_t values = static_cast<size_t>(count) * 2;
  if (words - at - kHead < values) return 0;
  if (order != bromlet::hostByteOrder()) {
    // Swapped in place: a private mapping copies only the pages written.
    float* points = layer.words.get() + at + kHead;
    bromlet::RecordReader reader(points, 4 * values, order);
    for (size_t k = 0; k < values; ++k) points[k] = reader.f32(4 * k);
  }
  layer.records.push_back({at + kHead, count, std::clamp(outlineCount, 0, count)});
  return at + kHead + values;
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

// The file's words: mapped into memory whole (a private mapping, its
// pages taken at once), or read where it cannot be mapped. A world
// coastline holds tens of thousands of records, and copying their points
// costs more than drawing them.
std::shared_ptr<float> loadWords(int fd, size_t words, size_t& got) {
  const size_t bytes = 4 * words;
  got = 0;
  if (bytes == 0) return nullptr;
  void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (at != MAP_FAILED) {
    got = words;
    return std::shared_ptr<float>(static_cast<float*>(at), [bytes](float* p) { ::munmap(p, bytes); });
  }
  std::shared_ptr<float> read(new float[words], std::default_delete<float[]>());
  auto* into = reinterpret_cast<char*>(read.get());
  size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::read(fd, into + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  got = done / 4;
  return read;
}

// The file's records found in its words where they lie.
std::shared_ptr<const MapLayerRecords> readLayerFile(const std::string& path, int64_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  auto layer = std::make_shared<MapLayerRecords>();
  size_t got = 0;
  layer->words = loadWords(fd, static_cast<size_t>(std::max<int64_t>(size, 0)) / 4, got);
  ::close(fd);
  size_t at = 0;
  while ((at = takeRecord(*layer, at, got)) != 0) {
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
  std::shared_ptr<const MapLayerRecords> records = readLayerFile(path, stamp.size);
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
