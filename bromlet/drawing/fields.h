#pragma once
// Gridded fields over a drawing device: colour shading of a grid and
// painting over the cells of unreliable estimates, on the device's surface
// and in its PostScript at once. Grids as in field_cells.h.
#include <functional>

#include "bromlet/drawing/device.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// Every cell in the colour map's colour of its value, the colour map first
// set with CMapInitialize(cm3, cm4, cm1, cm2); progress, when given, is told
// how far the drawing has come in percent.
void ShadeField(Device& dev, const float* field, const float* x, int nx, const float* y, int ny, float cm1, float cm2,
                float cm3, float cm4, const std::function<void(int percent)>& progress);
// The cells whose grid value exceeds threshold in colour index colour.
void EraseField(Device& dev, const float* grid, float threshold, const float* x, int nx, const float* y, int ny,
                int colour);

}  // namespace drawing
}  // namespace bromlet
