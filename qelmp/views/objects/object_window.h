#pragma once
// The coordinate window of a graphics object as drawing and outlining see
// it: whether its positions are longitudes and latitudes that the map's
// projection places, the map domain, and the window's placement.
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/geometry/window_geometry.h"

namespace qel {

struct ObjectWindow {
  bool isMap = false;
  bool westNeg = false;  // the map domain starts west of 0
  float lonMin = 0, lonMax = 0, latMin = 0, latMax = 0;
  WindowParams place;  // of a map-type window, for its clip outline
};

ObjectWindow objectWindowOf(const GObject& object, const GObjectScene& scene);

// The viewport lengths a new object's default sizes follow: those of its
// parent data window, or of the map for objects on the map.
GObjectReference gobjectReference(const ViewModel& model, int viewMode, int parentWin, int coordsWin);

// A single position as drawn: on maps brought into the domain and projected.
void placeObjectPoint(const ObjectWindow& window, float& x, float& y);

}  // namespace qel
