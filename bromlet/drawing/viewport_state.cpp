/*
 * Clips the device to the pixel edges in VX and VY and records the fill flag.
 */
#include "bromlet/drawing/viewport_state.h"

#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"

namespace bromlet::drawing {

void ClipVWP(Device& dev, int on) {
  if (!dev.onScreen()) return;
  if (on == 0) {
    dev.liftClip();
    return;
  }
  const int bottom = dev.conventions().viewportClipHasBottomRow ? VY.pix0 + 1 : VY.pix0;
  dev.clipToRect(VX.pix0, VY.pix1, VX.pix1 + 1, bottom);
}

void SetDoFill(Device& dev, int on) {
  // Stored before the surface test, so the flag also changes for a device without a surface.
  mCGS.doFill = on;
  if (dev.onScreen()) dev.setOpaqueBackground(on != 0);
}

}  // namespace bromlet::drawing
