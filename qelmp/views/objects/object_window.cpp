/*
 * Settles how an object's coordinates are read and what its default sizes are measured against.
 * objectWindowOf gathers the map domain and, for map windows, the placement. placeObjectPoint uses
 * that result to project a longitude and latitude in place, and leaves positions in other windows
 * unchanged.
 */
#include "qelmp/views/objects/object_window.h"

#include "bromlet/projection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {

ObjectWindow objectWindowOf(const GObject& object, const GObjectScene& scene) {
  ObjectWindow w;
  const int coords = getGObjectProperty(object, GOPROP_COORDS);
  const MapSettings& m = scene.model.map;
  w.isMap = coords >= 0 && isMapWindow(scene.model, scene.viewMode, coords) != 0;
  w.westNeg = m.lonMin < 0.0f;
  w.lonMin = m.lonMin;
  w.lonMax = m.lonMax;
  w.latMin = m.latMin;
  w.latMax = m.latMax;
  if (w.isMap) w.place = getWindowParams(scene.model, scene.viewMode, coords, false);
  return w;
}

GObjectReference gobjectReference(const ViewModel& model, int viewMode, int parentWin, int coordsWin) {
  if (coordsWin == 0) return {model.map.xLengthCm, model.map.yLengthCm};
  // The lengths come from the parent: coordsWin 2 with parentWin 3 gives those of window 3, while
  // a negative coordsWin gives the page reference.
  if (coordsWin >= 1 && parentWin >= 1 && parentWin <= kMaxWindows && viewMode >= kViewStation) {
    const WindowSettings& w = model.window(viewMode, parentWin);
    return {w.xLengthCm, w.yLengthCm};
  }
  return kPageReference;
}

void placeObjectPoint(const ObjectWindow& w, float& x, float& y) {
  if (!w.isMap) return;
  if (w.westNeg) bromlet::AdjustLongitude(&x, 1, w.lonMin, w.lonMax, 2);
  bromlet::Project(&x, &y);
}

}  // namespace qel
