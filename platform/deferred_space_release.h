#pragma once
// Files about to be removed or replaced by a rename, kept open while they
// go and closed afterwards on a worker thread. The system frees a
// file's space when its last name and descriptor are gone, and on a file
// system that tells the disk of every freed block (mounted with discard)
// that waits for the disk: held open, a replaced station file costs the
// rename no such wait, and nobody waits for its closing.
#include <string>
#include <vector>

namespace qel::platform {

class DeferredSpaceRelease {
 public:
  DeferredSpaceRelease() = default;
  // Closes what it holds, on a worker thread.
  ~DeferredSpaceRelease();
  DeferredSpaceRelease(const DeferredSpaceRelease&) = delete;
  DeferredSpaceRelease& operator=(const DeferredSpaceRelease&) = delete;

  // The file at path held open, when there is one to open and it holds
  // enough space for its freeing to be worth a wait.
  void hold(const std::string& path);

 private:
  std::vector<int> descriptors_;
};

}  // namespace qel::platform
