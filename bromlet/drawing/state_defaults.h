#pragma once
// The drawing state's defaults that both back ends' InitCGS give.
#include "bromlet/drawing_state.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// Clip to the viewport, frame after contours, grid lines and idle on; lines
// of one pixel; the text font at 12 points as the default size; sizes unscaled.
void setStateDefaults(GraphicsState* state);

}  // namespace drawing
}  // namespace bromlet
