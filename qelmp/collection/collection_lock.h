#pragma once
// The advisory lock of a collection: an flock on ".<name>.lock" beside it,
// held by the one instance of the program that has the collection open for
// changes. Another instance that opens the collection meanwhile gets it
// read-only, and never settles or removes the working files of the holder's
// changes. Only the lock decides: a lock file that nobody holds (left by an
// instance that was killed, of this user or another) blocks nobody.
#include <string>

namespace qel {

class CollectionLock {
 public:
  enum class Result {
    Held,           // this object holds the lock now
    HeldElsewhere,  // another holder has it
    CannotOpen,     // the lock file cannot be opened to be locked (error() says why)
  };

  CollectionLock() = default;
  ~CollectionLock() { release(); }
  CollectionLock(const CollectionLock&) = delete;
  CollectionLock& operator=(const CollectionLock&) = delete;

  // Takes the lock of the collection directory + name without waiting.
  Result acquire(const std::string& directory, const std::string& name);
  void release();
  bool held() const { return fd_ >= 0; }
  // The errno of the last CannotOpen.
  int error() const { return error_; }

  static std::string pathOf(const std::string& directory, const std::string& name);
  // Why an acquire that did not give Held failed, for a message: the
  // collection (basePath) in use by another instance, or the lock file that
  // cannot be opened, with the system's reason (what the path is, where it
  // is no regular file), whose the file is and who can remove it.
  std::string refusalText(Result result, const std::string& basePath) const;

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string path_;
  std::string triedPath_;  // the lock file of the last acquire
};

}  // namespace qel
