#include "bromlet/drawing/viewport_frame.h"

#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"

namespace bromlet::drawing {

void FrameVWP(Device& dev, int colour) {
  const int k = truncToPixel(VX.pixPerPage * 0.015);
  // A frame that would be a single pixel gets a second ring outside it
  // where the back end asks for it, so that it stays heavier than the
  // one-pixel grid lines.
  const int outer = k == 0 && dev.conventions().viewportFrameAtLeastTwoPixels ? 1 : k;
  dev.clipToViewport(0);
  dev.setColour(colour);
  dev.beginThinPen();
  for (int d = -k; d <= outer; ++d) {
    dev.polyline({{VX.pix0 - d, VY.pix0 + d},
                  {VX.pix1 + d, VY.pix0 + d},
                  {VX.pix1 + d, VY.pix1 - d},
                  {VX.pix0 - d, VY.pix1 - d},
                  {VX.pix0 - d, VY.pix0 + d}});
  }
  dev.endThinPen();
  if (mCGS.clipToViewport) dev.clipToViewport(1);
}

}  // namespace bromlet::drawing
