#pragma once
// The graduated bars of a rectangular map frame over a drawing device:
// alternating white and coloured pieces along the viewport's edges.
#include "bromlet/drawing/device.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// The bars' thickness in pixels: 0.005 of the viewport's lengths, within
// 0.01..0.09 page units.
int mapFrameBarWidth();

// Pieces of |step| from start, white [start + 2k s, start + (2k + 1) s] and
// coloured between them, along the bottom and top edges with white corner
// squares (x), or along the left and right edges (y); screen only.
void DrawXMapFrame(Device& dev, float start, float step);
void DrawYMapFrame(Device& dev, float start, float step);

}  // namespace drawing
}  // namespace bromlet
