#pragma once
// The frame round the current viewport over a drawing device.
#include "bromlet/drawing/device.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// Frames the viewport in colour index colour with one-pixel rings about its
// edge, about 0.015 page units thick, lifting the viewport clip meanwhile.
void FrameVWP(Device& dev, int colour);

}  // namespace drawing
}  // namespace bromlet
