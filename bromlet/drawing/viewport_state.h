#pragma once
// The clip to the current viewport and the fill flag, set on a drawing
// device and in the drawing state.
#include "bromlet/drawing/device.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// Clips the surface to the viewport (on), or lifts the clip to the whole
// drawing area (0). Nothing without a surface.
void ClipVWP(Device& dev, int on);

// Stores the fill flag in mCGS; the surface's background becomes opaque when
// filling, transparent otherwise.
void SetDoFill(Device& dev, int on);

}  // namespace drawing
}  // namespace bromlet
