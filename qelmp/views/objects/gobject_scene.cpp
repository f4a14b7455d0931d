#include "qelmp/views/objects/gobject_scene.h"

#include <QPainter>

#include "bromlet/axis_system.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_outline.h"

namespace qel {

void GObjectScreen::eraseAllObjects() { deleteAllGObjects(objectPainter(), 1); }

// Outlining selects the object's window as the user system; the caller's
// system is kept.
void GObjectScreen::outlineReadObject(GObject& object) {
  const bromlet::AxisSystem vx = VX, vy = VY;
  const GObjectScene scene = objectScene();
  selectGObjectWindow(object, scene);
  computeGObjectOutline(objectPainter(), object, scene);
  VX = vx;
  VY = vy;
}

}  // namespace qel
