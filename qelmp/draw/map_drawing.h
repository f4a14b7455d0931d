#pragma once
// Map drawing on the canvas and in PostScript: coastline and layer files
// (".cdt") in the current map projection and the graduated bars along the
// edges of a map window. Maps are drawn in projected user coordinates.
//
// The ".cdt" file format and its reading are the library's
// (bromlet/map_layers.h); the records come through the cache of
// map_layer_file.h.
#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

// Draws every record of a coastline file: the map domain in degrees, the map
// window's user system (the eight SetupUsrSys values), fill closed polygons,
// draw outline lines. A file that cannot be opened draws and writes nothing.
void DrawWorld(QPainter* p, PostScriptStream* ps, const char* file, float lonMin, float lonMax, float latMin,
               float latMax, float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax,
               float yLength, float yOffset, int fill, int outline);

// Bars of alternating white and current-colour segments of |step| from start
// along the bottom and top edges (x) or the left and right edges (y) of the
// viewport; screen only, the stream is not used.
void DrawXMapFrame(QPainter* p, PostScriptStream* ps, float start, float step);
void DrawYMapFrame(QPainter* p, PostScriptStream* ps, float start, float step);

}  // namespace qel
