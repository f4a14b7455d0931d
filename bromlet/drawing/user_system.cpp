/*
 * Hands the mapping to the device first, then stores in mCGS the default font size it returns and
 * applies the clip flag kept there.
 */
#include "bromlet/drawing/user_system.h"

#include "bromlet/drawing_state.h"

namespace bromlet::drawing {

void UsrSys(Device& dev, float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
            float yOffset) {
  dev.setUpUserSystem(xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset);
  mCGS.dfltFontSize = dev.defaultLabelSize(xLength, yLength);
  dev.clipToViewport(mCGS.clipToViewport);
}

}  // namespace bromlet::drawing
