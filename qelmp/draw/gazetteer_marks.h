#pragma once
// Gazetteer features on the station map: the lines of their pieces inside
// the map domain and a filled square mark at each of their points there,
// whose pixel positions are kept for the hover popup of the canvas: a mark
// is markerPixels + 1 pixels a side, the canvas has no scroll offset.
#include "bromlet/gazetteer.h"

class QPainter;

namespace qel {

// Draws feature f of gz in the current pen and colour, recording no marks
// (a feature highlighted over the map).
void GazetteerDrawFeature(QPainter* p, const bromlet::Gazetteer& gz, int feature, float lonMin, float lonMax,
                          float latMin, float latMax);

// Draws the selected features of gz in its colour and records their marks
// (pixel position and feature) in gz; the number of marks.
int GazetteerMarkFeatures(QPainter* p, bromlet::Gazetteer* gz, float lonMin, float lonMax, float latMin,
                          float latMax);

}  // namespace qel
