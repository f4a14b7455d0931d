// Map frames on the raster back end and in PostScript: the library's entry
// points of the map frame routines drawn over the raster device.
#include "bromlet/draw/raster_device.h"
#include "bromlet/drawing/map_frame.h"
#include "bromlet/postscript.h"

namespace bromlet {

// The device is made for this call and wraps both targets. It is destroyed on return, while the
// surface, which it holds by plain pointer, remains the caller's. The latitude limits come first,
// then the one longitude.
void DrawMeridian(RasterSurface* hdc, PostScriptFile* ps, float latMin, float latMax, float lon, int nPoints,
                  int widthIndex) {
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::DrawMeridian(*dev, latMin, latMax, lon, nPoints, widthIndex);
}

// Here the limits are longitudes and the single value a latitude. All are floats, so arguments in
// DrawMeridian's order would compile unnoticed.
void DrawParallel(RasterSurface* hdc, PostScriptFile* ps, float lonMin, float lonMax, float lat, int nPoints,
                  int widthIndex) {
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::DrawParallel(*dev, lonMin, lonMax, lat, nPoints, widthIndex);
}

// The span is one of longitude here too, just as in DrawLonLabel.
void DrawLatLabel(RasterSurface* hdc, PostScriptFile* ps, float lon, float lat, float lonSpan, float fontSize,
                  int labelOrigin) {
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::DrawLatLabel(*dev, lon, lat, lonSpan, fontSize, labelOrigin);
}

void DrawLonLabel(RasterSurface* hdc, PostScriptFile* ps, float lon, float lat, float lonSpan, float fontSize,
                  int labelOrigin) {
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::DrawLonLabel(*dev, lon, lat, lonSpan, fontSize, labelOrigin);
}

void StrokeMapClippingPath(RasterSurface* hdc, PostScriptFile* ps, int widthIndex, float lonMin, float lonMax,
                           float latMin, float latMax, float xMin, float xMax, float xLength, float xOffset,
                           float yMin, float yMax, float yLength, float yOffset) {
  const auto dev = drawing::rasterDevice(hdc, ps);
  // The flat list is folded into two groups filled by position: the longitude pair and the
  // latitude pair, then minimum, maximum, length and offset for x and again for y. A changed order
  // would still compile, as all of them are floats.
  drawing::StrokeMapClippingPath(*dev, widthIndex, {lonMin, lonMax, latMin, latMax},
                                 {xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset});
}

void ClipMapWindow(RasterSurface* hdc, PostScriptFile* ps, float lonMin, float lonMax, float latMin, float latMax,
                   float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                   float yOffset, int outline) {
  const auto dev = drawing::rasterDevice(hdc, ps);
  // outline follows the two groups, whereas the width index of StrokeMapClippingPath goes before
  // them.
  drawing::ClipMapWindow(*dev, {lonMin, lonMax, latMin, latMax},
                         {xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset}, outline);
}

void DrawMapFrame(RasterSurface* hdc, PostScriptFile* ps, float lonMin, float lonMax, float latMin, float latMax,
                  float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                  float yOffset, float fontSize, int colour, int grid, int labels) {
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::DrawMapFrame(*dev, {lonMin, lonMax, latMin, latMax},
                        {xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset}, fontSize, colour, grid,
                        labels);
}

}  // namespace bromlet
