#pragma once
// Gazetteer features over a drawing device: the lines of their pieces inside
// the map domain and a filled square mark at each of their points there,
// whose pixel positions are kept for finding a feature under the pointer.
#include "bromlet/drawing/device.h"
#include "bromlet/drawing/map_frame.h"
#include "bromlet/gazetteer.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// One piece of n points moved by -shift: the runs inside the domain as
// polylines cut at its border, a mark of markPixels a side at each point
// inside, drawn scroll pixels up and left of its place; the mark centres
// (unscrolled) go to Vip from slot markStart on while there is room. The
// number of marks recorded.
int GazetteerDrawFeaturePiece(Device& dev, const float* lon, const float* lat, int n, int markStart, float shift,
                              const MapDomain& d, Pixel scroll, int markPixels);
// Every piece of feature f (once more a turn west when the domain reaches
// west of 0); the marks recorded, none without recordMarks.
int GazetteerDrawFeature(Device& dev, const Gazetteer& gz, int feature, const MapDomain& d, Pixel scroll,
                         bool recordMarks);
// The selected features in the gazetteer's colour, their marks recorded in gz.
int GazetteerMarkFeatures(Device& dev, Gazetteer& gz, const MapDomain& d);

}  // namespace drawing
}  // namespace bromlet
