#pragma once
// Where a drawn graphics object lies on the canvas: its outline in canvas
// pixels (one or more closed parts) for hit tests, the rectangle whose
// pixels a post-data object saves before it is drawn, the layout of legend
// sets and unit arrows, moving an object by a pixel offset, and the object
// under a canvas pixel.
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/gobject_scene.h"

class QPainter;

namespace qel {

// The object's outline, saved rectangle and (legend sets, unit arrows)
// layout fields in the current user system of its coordinate window; a
// post-data object saves the canvas pixels of the rectangle.
void computeGObjectOutline(QPainter* p, GObject& object, const GObjectScene& scene);

// Moves the object by (dx, dy) canvas pixels in its coordinate window; 1
// when moved, 0 for a type that cannot be moved.
int moveGObject(GObject& object, int dx, int dy, const GObjectScene& scene);

// The object under pixel (x, y) and the part of its outline hit: the last
// one in table order (drawn on top); -1 when none.
struct GObjectHit {
  int object = -1;
  int part = -1;
};
GObjectHit gobjectAt(int x, int y);

// The text size that fits a legend's texts into the box computed on the
// screen, for drawing it on another device.
float fitLegendTextSize(QPainter* p, const GOLegendSet& legend);

}  // namespace qel
