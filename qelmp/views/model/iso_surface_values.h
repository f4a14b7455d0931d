#pragma once
// The iso-surface value table of the SURFACE windows: the value of every
// iso-surface variable at every valid station, computed when a SURFACE
// window needs it and dropped when the stations, the variables or the view
// mode change.
#include <vector>

namespace qel {

struct IsoSurfaceValues {
  // Variable by variable: values[v * valid-station count + i] is iso-surface
  // variable v at valid station i (0-based).
  std::vector<float> values;
  // Whether the table is complete for the current valid stations.
  bool valid = false;

  void clear() {
    values.clear();
    valid = false;
  }
};

}  // namespace qel
