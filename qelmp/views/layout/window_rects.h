#pragma once
// Pixel rectangles of the layout on the canvas: each window with the
// margins of its axes, labels and colour bar, the map with its frame labels
// and colour bar, and the rectangle round them all. Pixels per cm and the
// canvas height come from the current axis systems.
#include <QRect>

namespace qel {

// A typographic point in cm: the font sizes give the margins round a window.
inline constexpr float kCmPerPoint = 0.03527337f;

struct MapSettings;
struct WindowSettings;

// Window's rectangle in its current placement.
QRect windowPixelRect(const WindowSettings& window);
// The map's rectangle in its current placement, held to the canvas.
QRect mapPixelRect(const MapSettings& map);

}  // namespace qel
