#pragma once
// A patch file: bytes that a change to a collection writes over the
// collection's header file (.hob) or data file (.dob) in place. The bytes
// wait in this file, beside the collection, until the change is committed;
// applying them is then a step that can be repeated after an interruption.
//
// Each patch: the target ('h' or 'd'), the offset (int64) and the length
// (uint32) in little-endian order, then the bytes.
#include <cstdint>
#include <string>

#include "qelmp/collection/binary_file.h"

namespace qel {

class PatchFile {
 public:
  bool create(const std::string& path);
  bool isOpen() const { return file_.isOpen(); }
  const std::string& path() const { return file_.path(); }
  // Adds a patch; its bytes' position in the patch file, -1 on failure.
  int64_t add(char target, int64_t offset, const void* bytes, uint32_t length);
  // Reads bytes added before (at their position in the patch file).
  bool read(int64_t at, void* bytes, size_t length);
  bool sync() { return file_.sync(); }
  int64_t size() const { return end_; }
  bool close() { return file_.close(); }

 private:
  BinaryFile file_;
  int64_t end_ = 0;
};

// Writes every patch of the file (its first size bytes) into hobPath or
// dobPath and syncs them; false when the patch file is damaged or a step
// fails. Applying twice gives the same files.
bool applyPatchFile(const std::string& path, int64_t size, const std::string& hobPath, const std::string& dobPath);

}  // namespace qel
