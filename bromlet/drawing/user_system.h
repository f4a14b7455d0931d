#pragma once
// The user system of a window over a drawing device: the mapping of user
// units onto the viewport, the default font size it gives and the clip.
#include "bromlet/drawing/device.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// Records the user system xMin..xMax on xLength page units from xOffset
// (and likewise y), sizes the default font for the viewport and clips to it
// when the state asks for the viewport clip.
void UsrSys(Device& dev, float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
            float yOffset);

}  // namespace drawing
}  // namespace bromlet
