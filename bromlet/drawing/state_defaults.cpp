/*
 * Writes fixed starting values into the caller's state, which must not be null; other fields keep
 * their values.
 */
#include "bromlet/drawing/state_defaults.h"

namespace bromlet::drawing {

void setStateDefaults(GraphicsState* state) {
  state->clipToViewport = state->frameAfterContour = state->gridLines = state->idle = 1;
  state->lineWidth = 1;
  state->fontKind = 1;
  state->sizeScale = 1.0f;
  state->dfltFontSize = state->fontSize = 12.0f;
}

}  // namespace bromlet::drawing
