#pragma once
// A drawing laid over the canvas from a transparent picture of it that is
// kept under a name. The first time, the drawing goes into a transparent
// picture of the canvas's size with the canvas painter's clip and settings,
// so that it is rasterised exactly as on the canvas; laid over the canvas,
// each pixel one stroke passes comes out as that stroke on the canvas would
// leave it. Every later time the kept picture is laid over the canvas as it
// is, without drawing anything.
#include <functional>
#include <string>

class QPainter;

namespace qel {

class MapBaseCache;

// Lays the drawing that key names (all that decides its pixels but the
// canvas and the painter, which are added here) over the canvas image that
// p paints on: kept's picture when it keeps one, else what draw draws,
// kept with the time it took (kept null: drawn and laid over, not kept, so
// that a picture written of the canvas equals the screen). A painter a
// picture cannot stand in for (not on a 32-bit image, transformed,
// translucent, another composition, a clip other than a rectangle) gets
// draw itself.
void drawKeptOverlay(QPainter& p, MapBaseCache* kept, const std::string& key,
                     const std::function<void(QPainter&)>& draw);

}  // namespace qel
