#pragma once
// Axes over a drawing device: ticks, tick labels, grid lines and titles of
// a plot's x and y axes, and the graduated bars and degree labels of a
// rectangular map's; on the device's surface only (PostScript windows frame
// themselves with procedures of their own).
#include "bromlet/drawing/device.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// The x axis at user height y: ticks every tic and labels every ltic from
// start, xtitle below and title above the viewport; flags of axes.h.
void XAxisLabels(Device& dev, float y, float start, float tic, float ltic, const char* xtitle, const char* title,
                 int flags);
// The y axis at user x; the distance of its title from the axis in page units.
double YAxisLabels(Device& dev, float x, float start, float tic, float ltic, const char* title, int flags);

}  // namespace drawing
}  // namespace bromlet
