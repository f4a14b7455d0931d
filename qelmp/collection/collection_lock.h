#pragma once
// The advisory lock of a collection: an flock on ".<name>.lock" beside it,
// held by the one instance of the program that has the collection open for
// changes. Another instance that opens the collection meanwhile gets it
// read-only, and never settles or removes the working files of the holder's
// changes.
#include <string>

namespace qel {

class CollectionLock {
 public:
  CollectionLock() = default;
  ~CollectionLock() { release(); }
  CollectionLock(const CollectionLock&) = delete;
  CollectionLock& operator=(const CollectionLock&) = delete;

  // Takes the lock of the collection directory + name without waiting;
  // false when another holder has it (or the lock file cannot be made).
  bool acquire(const std::string& directory, const std::string& name);
  void release();
  bool held() const { return fd_ >= 0; }

  static std::string pathOf(const std::string& directory, const std::string& name);

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace qel
