#pragma once
// Where tests find the public sample data and put their scratch files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace qel::test {

// The repository's source directory.
std::string sourceDir();

// Path of a file below the shared sample-data folder (QEL_SHARED_DATA
// overrides its location); empty when the file is not there.
std::string sharedDataFile(const std::string& relativePath);

// A fresh directory removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

// Writes text to a file (binary, exactly these bytes).
void writeFile(const std::string& path, const std::string& bytes);
// The whole content of a file; empty when unreadable.
std::string readFile(const std::string& path);
// The disk space a file holds, its own blocks and the file system's; -1
// when it cannot be told.
int64_t allocatedBytes(const std::string& path);

}  // namespace qel::test

// Skips the current test when a shared sample file is absent, naming it.
#define QEL_SHARED_DATA_OR_SKIP(var, relativePath)                                       \
  const std::string var = ::qel::test::sharedDataFile(relativePath);                     \
  if (var.empty()) GTEST_SKIP() << "shared sample data not present: " << (relativePath)
