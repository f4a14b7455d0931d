#pragma once
// Which gazetteer feature a pointer resting on the map names: the feature
// of the mark nearest to it, within a reach that shrinks as marks crowd.
#include "bromlet/gazetteer.h"

namespace qel {

// The feature of the nearest mark recorded on the map within reach of
// (x, y); -1 when none. Reach: squared distance below 500 pixels, or with
// fewer than 10 marks below 2,000,000 divided by their number; the first of
// equal distances wins.
int nearestGazetteerFeature(const bromlet::Gazetteer& gz, int x, int y);

}  // namespace qel
