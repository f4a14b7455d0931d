/*
 * Passes the drawing of map frames, clipping paths, graticule lines and their labels on to the
 * library. Each function makes its own device for the painter and stream, which lasts for that one
 * call, and packs loose limits into a domain in degrees and a window in user coordinates. No state
 * is kept here between calls.
 */
#include "qelmp/draw/map_frame.h"

#include "bromlet/drawing/map_frame.h"
#include "bromlet/map_frame.h"
#include "qelmp/draw/canvas_device.h"

namespace qel {

namespace {

using bromlet::MapWindow;
using bromlet::drawing::MapDomain;

}  // namespace

// The values fill both records by position, longitude before latitude and x before y, each axis as
// minimum, maximum, length and offset. All are floats, so a swapped pair would still compile and
// would only show as a misplaced map.
void ClipMapWindow(QPainter* p, PostScriptStream* ps, float lonMin, float lonMax, float latMin, float latMax,
                   float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                   float yOffset, int frame) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::ClipMapWindow(*dev, MapDomain{lonMin, lonMax, latMin, latMax},
                                  MapWindow{xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset}, frame);
}

// Takes the same domain and window as ClipMapWindow; a caller that wants the stroke to follow the
// clipped outline must give both the same values.
void StrokeMapClippingPath(QPainter* p, PostScriptStream* ps, int widthIndex, float lonMin, float lonMax,
                           float latMin, float latMax, float xMin, float xMax, float xLength, float xOffset,
                           float yMin, float yMax, float yLength, float yOffset) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::StrokeMapClippingPath(*dev, widthIndex, MapDomain{lonMin, lonMax, latMin, latMax},
                                          MapWindow{xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset});
}

// A range of latitudes at one longitude; DrawParallel is the reverse, a range of longitudes at one
// latitude.
void DrawMeridian(QPainter* p, PostScriptStream* ps, float latMin, float latMax, float lon, int nPoints,
                  int widthIndex) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::DrawMeridian(*dev, latMin, latMax, lon, nPoints, widthIndex);
}

void DrawParallel(QPainter* p, PostScriptStream* ps, float lonMin, float lonMax, float lat, int nPoints,
                  int widthIndex) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::DrawParallel(*dev, lonMin, lonMax, lat, nPoints, widthIndex);
}

// Longitude comes before latitude here and in DrawLonLabel, as both take a position and not a
// range.
void DrawLatLabel(QPainter* p, PostScriptStream* ps, float lon, float lat, float lonSpan, float fontSize,
                  int labelOrigin) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::DrawLatLabel(*dev, lon, lat, lonSpan, fontSize, labelOrigin);
}

void DrawLonLabel(QPainter* p, PostScriptStream* ps, float lon, float lat, float lonSpan, float fontSize,
                  int labelOrigin) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::DrawLonLabel(*dev, lon, lat, lonSpan, fontSize, labelOrigin);
}

// The last three arguments are all ints, so their order of colour, grid and labels must be kept by
// callers.
void DrawMapFrame(QPainter* p, PostScriptStream* ps, float lonMin, float lonMax, float latMin, float latMax,
                  float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                  float yOffset, float fontSize, int colour, int grid, int labels) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::DrawMapFrame(*dev, MapDomain{lonMin, lonMax, latMin, latMax},
                                 MapWindow{xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset}, fontSize,
                                 colour, grid, labels);
}

}  // namespace qel
