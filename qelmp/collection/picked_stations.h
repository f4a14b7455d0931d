#pragma once
// The stations the user picked to show in the STATION and SECTION windows,
// in picking order. They live in a temporary list file that the open
// collection names and creates beside its valid-station list and deletes at
// its close; whoever shows the collection keeps the list (CurrentStation),
// so the collection's working copies (rebuilds, exports) never touch it.
#include <cstdint>
#include <string>

#include "qelmp/collection/binary_file.h"
#include "qelmp/collection/station_lists.h"

namespace qel {

class PickedStations {
 public:
  // Makes the new file at path the list, empty; false when the file exists
  // (errno EEXIST) or cannot be made. A list held before is let go of but
  // stays on disk: the collection that made it deletes it by its name.
  bool create(const std::string& path);
  // Deletes the list file at path, letting go of it first, emptied, when it
  // is the list held.
  void remove(const std::string& path);

  int32_t count() const { return count_; }
  // Forgets every entry; the next append writes from the start again.
  void clear() { count_ = 0; }
  // Brings back a count taken before a clear: the entries come back as the
  // file still holds them, so nothing may be appended in between.
  void restoreCount(int32_t count) { count_ = count; }

  // Entry k (1-based); false beyond the count or when it cannot be read.
  bool read(int k, SelListEntry& entry);
  bool append(const SelListEntry& entry);
  // Takes the first entry of station off the list, moving the later ones up
  // one place; its former 1-based position, 0 when it was not picked.
  int removeStation(int32_t station);

 private:
  BinaryFile file_;
  int32_t count_ = 0;
};

}  // namespace qel
