#pragma once
// Gazetteer features on the station map: the lines of their pieces inside
// the map domain and a filled square mark at each of their points there,
// whose pixel positions are kept for the hover popup of the canvas.
#include "bromlet/gazetteer.h"

class QPainter;

namespace qel {

// One piece of n points, longitudes reduced by shift: the runs inside the
// domain as polylines cut at its border, a square of markPixels + 1 pixels
// a side at each point inside; the mark centres go to the point work buffer
// Vip from slot markStart on (while there is room). The number of marks.
// The flag argument is not used: the canvas has no scroll offset.
int GazetteerDrawFeaturePiece(QPainter* p, const float* lon, const float* lat, int n, int markStart, float shift,
                              float lonMin, float lonMax, float latMin, float latMax, int, int markPixels);

// Draws feature f of gz in the current pen and colour, recording no marks
// (a feature highlighted over the map).
void GazetteerDrawFeature(QPainter* p, const bromlet::Gazetteer& gz, int feature, float lonMin, float lonMax,
                          float latMin, float latMax);

// Draws the selected features of gz in its colour and records their marks
// (pixel position and feature) in gz; the number of marks.
int GazetteerMarkFeatures(QPainter* p, bromlet::Gazetteer* gz, float lonMin, float lonMax, float latMin,
                          float latMax);

}  // namespace qel
