/*
 * Keeps 32-bit pictures in two places, a short list in memory with the latest used first and files
 * in a folder. A lookup tries the list, then the file, and a picture read from a file joins the
 * list. Storing puts a picture in the list and, when it was slow to draw, in a file as well. A
 * picture counts as found when key, size and format agree; a failed read gives a null picture and
 * a failed write leaves the picture in memory alone, so the caller can draw again.
 */
#include "qelmp/views/map/map_base_cache.h"

#include <QSize>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/cnumeric.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMemoryBases = 4;  // kept in memory: one map per view mode, and a zoom
constexpr size_t kDiskBases = 8;    // kept in the cache folder
// Reading a picture back costs about a millisecond per megabyte, and a
// file's opening and its place in the folder some more: one that drew in
// less than twice that is not worth a file.
int64_t worthAFileMicros(const QImage& picture) {
  constexpr int64_t kFileMicros = 1000;
  // A picture of 1000 by 500 pixels has 2,000,000 bytes, which gives 2 * (1000 + 2000) = 6000
  // microseconds.
  return 2 * (kFileMicros + static_cast<int64_t>(picture.sizeInBytes()) / 1000);
}
constexpr char kMagic[] = "QEL map base 1\n";

// Written and read back as raw bytes, so a change of its fields needs another kMagic to keep older
// files from being misread.
struct BaseHead {
  uint32_t keyBytes = 0, width = 0, height = 0, format = 0;
};

// The rows of rect of image, copied into (or out of) a contiguous buffer of
// width * 4 bytes per row.
void copyRows(const QImage& image, const QRect& rect, unsigned char* out) {
  const size_t row = 4 * static_cast<size_t>(rect.width());
  for (int y = 0; y < rect.height(); ++y)
    std::memcpy(out + row * static_cast<size_t>(y), image.constScanLine(rect.top() + y) + 4 * rect.left(), row);
}
void putRows(const unsigned char* in, QImage& image, const QRect& rect) {
  const size_t row = 4 * static_cast<size_t>(rect.width());
  for (int y = 0; y < rect.height(); ++y)
    std::memcpy(image.scanLine(rect.top() + y) + 4 * rect.left(), in + row * static_cast<size_t>(y), row);
}

// copyRows and putRows do no bounds checks and count four bytes a pixel, so this has to hold
// before either runs.
bool fits(const QImage& image, const QRect& rect) {
  return image.depth() == 32 && !rect.isEmpty() && image.rect().contains(rect);
}

}  // namespace

// A variable that is set but empty counts as unset. An empty result, given to MapBaseCache as its
// folder, turns the files off.
std::string mapBaseCacheFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/quelmar/maps";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/quelmar/maps";
  return {};
}

std::string fileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return path;
  return platform::cformat("%s %lld %lld.%09ld", path.c_str(), static_cast<long long>(st.st_size),
                           static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec);
}

std::string MapBaseCache::fileFor(const std::string& key) const {
  // Two keys may share a hash and so a file name; the file therefore holds the whole key, which
  // readFile compares.
  return platform::cformat("%s/map-%016zx.%s", folder_.c_str(), std::hash<std::string>{}(key), kind_.c_str());
}

bool MapBaseCache::paste(const std::string& key, QImage& image, const QRect& rect) {
  if (!fits(image, rect)) return false;
  const QImage base = find(key, rect.size(), image.format());
  if (base.isNull()) return false;
  putRows(base.constBits(), image, rect);
  return true;
}

QImage MapBaseCache::find(const std::string& key, const QSize& size, QImage::Format format) {
  for (auto it = memory_.begin(); it != memory_.end(); ++it) {
    if (it->first != key) continue;
    // remember keeps one entry per key, so the search can end here; the file is not tried.
    if (it->second.size() != size || it->second.format() != format) return QImage();
    // Moving the entry to the front leaves the longest unused one at the back, where remember
    // drops it.
    memory_.splice(memory_.begin(), memory_, it);
    return memory_.front().second;
  }
  QImage base = readFile(key, size, format);
  if (!base.isNull()) remember(key, base);
  return base;
}

QImage MapBaseCache::readFile(const std::string& key, const QSize& size, QImage::Format format) const {
  if (folder_.empty() || size.isEmpty()) return QImage();
  std::ifstream in(fileFor(key), std::ios::binary);
  char magic[sizeof kMagic - 1];
  BaseHead head;
  if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
      !in.read(reinterpret_cast<char*>(&head), sizeof head) || head.keyBytes != key.size() ||
      head.width != static_cast<uint32_t>(size.width()) || head.height != static_cast<uint32_t>(size.height()) ||
      head.format != static_cast<uint32_t>(format))
    return QImage();
  std::string stored(key.size(), '\0');
  if (!in.read(stored.data(), static_cast<std::streamsize>(stored.size())) || stored != key) return QImage();
  QImage base(size, format);
  // Also catches a picture that could not be allocated, as a null image has depth 0.
  if (base.depth() != 32) return QImage();
  const auto bytes = static_cast<std::streamsize>(4 * static_cast<size_t>(size.width()) * size.height());
  if (!in.read(reinterpret_cast<char*>(base.bits()), bytes)) return QImage();
  return base;
}

void MapBaseCache::keep(const std::string& key, const QImage& image, const QRect& rect, int64_t drawnMicros) {
  if (!fits(image, rect)) return;
  QImage base(rect.size(), image.format());
  // The pixels are copied because the caller may go on painting over image.
  copyRows(image, rect, base.bits());
  keepPicture(key, std::move(base), drawnMicros);
}

void MapBaseCache::keepPicture(const std::string& key, QImage picture, int64_t drawnMicros) {
  if (picture.depth() != 32 || picture.isNull()) return;
  // The file comes first, since the next line gives the picture away.
  if (drawnMicros >= worthAFileMicros(picture) && !folder_.empty()) writeFile(key, picture);
  remember(key, std::move(picture));
}

void MapBaseCache::remember(const std::string& key, QImage base) {
  memory_.remove_if([&](const auto& entry) { return entry.first == key; });
  memory_.emplace_front(key, std::move(base));
  if (memory_.size() > kMemoryBases) memory_.pop_back();
}

// Written beside its place and renamed there, so that a reader never finds
// half a base; the oldest bases go when there are too many.
void MapBaseCache::writeFile(const std::string& key, const QImage& base) const {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::string path = fileFor(key);
  // The process number keeps two running programs from writing the same partial file. It also ends
  // the name, so the count below, which goes by extension, passes partial files over.
  const std::string partial = platform::cformat("%s.%d", path.c_str(), static_cast<int>(::getpid()));
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    const BaseHead head{static_cast<uint32_t>(key.size()), static_cast<uint32_t>(base.width()),
                        static_cast<uint32_t>(base.height()), static_cast<uint32_t>(base.format())};
    out.write(kMagic, sizeof kMagic - 1);
    out.write(reinterpret_cast<const char*>(&head), sizeof head);
    out.write(key.data(), static_cast<std::streamsize>(key.size()));
    out.write(reinterpret_cast<const char*>(base.constBits()), static_cast<std::streamsize>(base.sizeInBytes()));
    // A base the disk did not take whole never takes the place of one.
    out.close();
    // Closing flushes the last bytes, so a full disk may show in the stream's state only now.
    if (!out) {
      fs::remove(partial, ec);
      return;
    }
  }
  fs::rename(partial, path, ec);
  if (ec) {
    fs::remove(partial, ec);
    return;
  }
  std::vector<std::pair<fs::file_time_type, fs::path>> bases;
  // Files of another kind are not counted, so two caches sharing a folder do not push out each
  // other's pictures.
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec))
    if (e.path().extension() == "." + kind_) bases.emplace_back(e.last_write_time(ec), e.path());
  if (bases.size() <= kDiskBases) return;
  std::sort(bases.begin(), bases.end());
  // Sorted by write time, the oldest come first: with 10 files, those at 0 and 1 go and 8 stay.
  // Reading a file does not renew its time.
  for (size_t i = 0; i + kDiskBases < bases.size(); ++i) fs::remove(bases[i].second, ec);
}

}  // namespace qel
