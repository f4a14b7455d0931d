#pragma once
// The map frame over a drawing device: the domain outline and the clip to
// it, meridians, parallels and their degree labels, and the whole frame of
// a map window, on the device's surface and in its PostScript at once.
#include "bromlet/drawing/device.h"
#include "bromlet/map_frame.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// The geographic domain of a map window.
struct MapDomain {
  float lonMin = 0, lonMax = 0, latMin = 0, latMax = 0;
};

void StrokeMapClippingPath(Device& dev, int widthIndex, const MapDomain& d, const MapWindow& w);
void ClipMapWindow(Device& dev, const MapDomain& d, const MapWindow& w, int outline);
void DrawMeridian(Device& dev, float latMin, float latMax, float lon, int nPoints, int widthIndex);
void DrawParallel(Device& dev, float lonMin, float lonMax, float lat, int nPoints, int widthIndex);
void DrawLatLabel(Device& dev, float lon, float lat, float lonSpan, float fontSize, int labelOrigin);
void DrawLonLabel(Device& dev, float lon, float lat, float lonSpan, float fontSize, int labelOrigin);
void DrawMapFrame(Device& dev, const MapDomain& d, const MapWindow& w, float fontSize, int colour, int grid,
                  int labels);

}  // namespace drawing
}  // namespace bromlet
