#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace qel::platform {

bool copyFile(const std::string& src, const std::string& dst, bool failIfExists) {
  std::error_code ec;
  if (!fs::is_regular_file(src, ec)) return false;
  if (failIfExists && fs::exists(dst, ec)) return false;
  const fs::path target(dst);
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  const std::string temp = createUniqueFile(dir, ".qelcopy", ".tmp");
  if (temp.empty()) return false;
  if (!fs::copy_file(src, temp, fs::copy_options::overwrite_existing, ec)) {
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

namespace {
bool syncEnabled = true;
size_t bufferCap = SIZE_MAX;
}  // namespace

bool syncToDisk(int fd) { return !syncEnabled || ::fsync(fd) == 0; }

void setSyncToDisk(bool enabled) { syncEnabled = enabled; }

bool syncsToDisk() { return syncEnabled; }

size_t fileBufferBytes(size_t wanted) { return std::min(wanted, bufferCap); }

void capFileBuffers(size_t bytes) { bufferCap = bytes; }

bool makeFileWritable(const std::string& path) {
  std::error_code ec;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  return !ec;
}

std::string createUniqueFile(const std::string& dir, const std::string& prefix, const std::string& suffix) {
  static std::mt19937_64 generator{std::random_device{}()};
  // Put together in one string: every commit of a collection makes a few
  // of these names.
  std::string base = dir.empty() ? std::string(".") : dir;
  if (base.back() != '/') base += '/';
  base += prefix;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path;
    path.reserve(base.size() + 10 + suffix.size());
    path.append(base).append(std::to_string(generator() % 1000000000ULL)).append(suffix);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

bool removeTreeInside(const std::string& path, const std::string& root) {
  if (path.empty() || root.empty()) return false;
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(fs::absolute(path), ec);
  if (ec) return false;
  const fs::path base = fs::weakly_canonical(fs::absolute(root), ec);
  if (ec) return false;
  // target must be base plus at least one more component
  auto t = target.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++t) {
    if (b->empty()) continue;  // trailing separator of the root
    if (t == target.end() || *t != *b) return false;
  }
  if (t == target.end() || t->empty()) return false;
  fs::remove_all(target, ec);
  return !ec;
}

}  // namespace qel::platform
