#pragma once
// The furniture of a map window on the canvas and in PostScript: the clip
// region of the map domain's outline, the frame with graduated bars
// (rectangular maps) or the drawn outline with meridians and parallels and
// their degree labels (projected maps). The routines take the eight values
// with which the map window's user system was set up (SetupUsrSys). Callers
// pass the painter or the stream, one at a time.
#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

// Clips the painter to the projected outline of the domain and writes the
// "MapClipPath" object; with frame set, a projected map's outline is drawn
// (colour 0, line width 2) before.
void ClipMapWindow(QPainter* p, PostScriptStream* ps, float lonMin, float lonMax, float latMin, float latMax,
                   float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                   float yOffset, int frame);
// Draws the domain outline in the current colour with a line-width index.
void StrokeMapClippingPath(QPainter* p, PostScriptStream* ps, int widthIndex, float lonMin, float lonMax,
                           float latMin, float latMax, float xMin, float xMax, float xLength, float xOffset,
                           float yMin, float yMax, float yLength, float yOffset);
// Frame, ticks, grid lines (grid) and labels (labels) of a map in colour,
// labels of fontSize points; the "MapFrame" object. Leaves the painter
// clipped to the viewport.
void DrawMapFrame(QPainter* p, PostScriptStream* ps, float lonMin, float lonMax, float latMin, float latMax,
                  float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                  float yOffset, float fontSize, int colour, int grid, int labels);
// A degree label at (lon, lat) turned along its projected parallel, never
// upside down.
void DrawLatLabel(QPainter* p, PostScriptStream* ps, float lon, float lat, float lonSpan, float fontSize,
                  int labelOrigin);
void DrawLonLabel(QPainter* p, PostScriptStream* ps, float lon, float lat, float lonSpan, float fontSize,
                  int labelOrigin);
// A projected meridian or parallel of nPoints points in the current colour.
void DrawMeridian(QPainter* p, PostScriptStream* ps, float latMin, float latMax, float lon, int nPoints,
                  int widthIndex);
void DrawParallel(QPainter* p, PostScriptStream* ps, float lonMin, float lonMax, float lat, int nPoints,
                  int widthIndex);

}  // namespace qel
