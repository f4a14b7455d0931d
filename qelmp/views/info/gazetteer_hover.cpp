#include "qelmp/views/info/gazetteer_hover.h"

#include <algorithm>

namespace qel {

int nearestGazetteerFeature(const bromlet::Gazetteer& gz, int x, int y) {
  const int marks = std::min<int>(gz.markCount, static_cast<int>(gz.markFeature.size()));
  if (marks < 1) return -1;
  // A few marks far apart are no reason to name one the pointer is not on.
  const long reach = std::max(gz.markerPixels, 1) / 2 + kGazetteerPickSlack;
  long limit = reach * reach + 1;
  int feature = -1;
  for (int k = 0; k < marks; ++k) {
    const long dx = static_cast<long>(gz.markX[static_cast<size_t>(k)]) - x;
    const long dy = static_cast<long>(gz.markY[static_cast<size_t>(k)]) - y;
    if (dx * dx + dy * dy >= limit) continue;
    limit = dx * dx + dy * dy;
    feature = gz.markFeature[static_cast<size_t>(k)];
  }
  return feature;
}

}  // namespace qel
