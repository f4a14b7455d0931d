#pragma once
// Where the current station stands: its place in the valid-station list and
// the sample of it that is shown. It is kept beside the current station's
// data by whoever shows them (CurrentStation), not by the collection: the
// collection's working copies (rebuilds, exports) have no current station.
#include <cstdint>

namespace qel {

struct StationCursor {
  int32_t index = -1;   // 1-based in the valid-station list; below 1: none
  int32_t sample = -1;  // 0-based; below 0: none
};

}  // namespace qel
