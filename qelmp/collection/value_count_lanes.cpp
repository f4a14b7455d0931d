#include "qelmp/collection/value_count_lanes.h"

namespace qel {

ValueCountLanes::ValueCountLanes(int stored) : wholeWords_(stored / 4), lastCounts_(stored % 4) {
  // Built lane by lane: the mask is right in either byte order.
  int16_t lanes[4] = {};
  for (int i = 0; i < lastCounts_; ++i) lanes[i] = -1;
  std::memcpy(&lastLanes_, lanes, sizeof lastLanes_);
}

}  // namespace qel
