#pragma once
// Which gazetteer feature a pointer resting on the map names: the feature
// of the mark under it.
#include "bromlet/gazetteer.h"

namespace qel {

// Pixels round a mark's square where a resting pointer still names it.
inline constexpr int kGazetteerPickSlack = 3;

// The feature of the nearest mark recorded on the map that (x, y) lies on,
// within kGazetteerPickSlack pixels of the mark's square; -1 when none. The
// first of equal distances wins.
int nearestGazetteerFeature(const bromlet::Gazetteer& gz, int x, int y);

}  // namespace qel
