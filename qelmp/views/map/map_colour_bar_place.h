#pragma once
// Where the station map's colour bar stands: right of the map, while no
// window of the view mode has its frame, ticks or titles there; else inside
// the map along its right edge, its labels left of the boxes, so that it
// covers no window.
#include <string>
#include <vector>

namespace qel {

struct ViewModel;

// In the map's user units: the boxes span x1..x2, x2 the edge their labels
// stand beside (left of x1 when the bar stands inside the map); lorg the
// labels' origin (8 left middle, 7 right middle).
struct MapColourBarPlace {
  float x1 = 0, x2 = 0;
  int lorg = 8;
};

// The place for boxes labelled `labels` in a font of `size` points, with
// the map placed as its settings say and the windows of viewMode in their
// layout's places.
MapColourBarPlace placeMapColourBar(const ViewModel& model, int viewMode, const std::vector<std::string>& labels,
                                    float size);

}  // namespace qel
