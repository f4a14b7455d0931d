#pragma once
// Contour lines of a gridded field with value labels over a drawing device,
// on the device's surface and in its PostScript at once. The labels and the
// gaps the lines leave for them are laid out by CTlayOutField; this draws the
// result, labels and lines in the order of the back end's conventions.
#include <functional>

#include "bromlet/contour.h"
#include "bromlet/contour_plane.h"
#include "bromlet/drawing/device.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// One piece of a contour line of level `value`: on the surface with the pen
// current, in PostScript as a path in CTwritePath's format `pathFormat`.
void CToutpth(Device& dev, const TracedPath& piece, float value, int pathFormat);

// The labels, centred on their points and turned by their angles; in
// PostScript within the viewport's clip.
void CToutlbl(Device& dev, const ContourLabel* labels, int count);

// Contours of the nx * ny grid at the n levels, labelled for every started
// groupPoints points of a path, the paths written in pathFormat. Leaves the
// current colour index as it was before the labels and frames the viewport
// after when mCGS.frameAfterContour; progress, when given, is told how far
// the tracing has come in percent. When the labels find no room in memory a
// message box says so and nothing is drawn.
void ContourField(Device& dev, const float* field, const float* x, int nx, const float* y, int ny,
                  const ContourLevel* levels, int n, int groupPoints, int pathFormat,
                  const std::function<void(int percent)>& progress);

}  // namespace drawing
}  // namespace bromlet
