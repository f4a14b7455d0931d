/*
 * Locates sample data and handles scratch files for tests. Failures show in the results, as an
 * empty string or -1, except in writeFile, which reports nothing.
 */
#include "tests/support/test_paths.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace qel::test {

std::string sourceDir() { return QEL_SOURCE_DIR; }

std::string sharedDataFile(const std::string& relativePath) {
  const char* overridden = std::getenv("QEL_SHARED_DATA");
  // A variable set to an empty string counts as unset.
  const fs::path base = overridden && *overridden ? fs::path(overridden) : fs::path(QEL_SHARED_DATA_DIR);
  const fs::path path = base / relativePath;
  std::error_code ec;
  return fs::exists(path, ec) ? path.lexically_normal().string() : std::string();
}

TempDir::TempDir() {
  // mkdtemp writes the unique name over the X's in place, hence the writable string; if it fails,
  // path_ stays empty and the destructor removes nothing.
  std::string pattern = (fs::temp_directory_path() / "qeltest-XXXXXX").string();
  if (char* made = mkdtemp(pattern.data())) path_ = made;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int64_t allocatedBytes(const std::string& path) {
  struct stat status {};
  // st_blocks counts units of 512 bytes on Linux whatever the file system's block size: 8 gives
  // 4096.
  return ::stat(path.c_str(), &status) == 0 ? int64_t{status.st_blocks} * 512 : -1;
}

}  // namespace qel::test
