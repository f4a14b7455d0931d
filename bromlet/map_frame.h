#pragma once
// The geographic furniture of a map window in the current projection
// (projection.h): the outline of the map domain and the clip region inside
// it, the frame with meridians, parallels and their degree labels. Labels
// and bars of a rectangular map frame are in map_axes.h, map layer files in
// map_layers.h.
//
// The routines that write PostScript take the eight values with which the
// map window's user system was set up (SetupUsrSys): xMin, xMax, xLength,
// xOffset, yMin, yMax, yLength, yOffset. Outlines and layers go to
// PostScript as integers on a 0..5000 grid of the window, between a switch
// to that grid and back to the window's own system.
#include <string>

namespace bromlet {

class RasterSurface;
class PostScriptFile;

// The eight values of a map window's user system.
struct MapWindow {
  float xMin = 0, xMax = 1, xLength = 1, xOffset = 0;
  float yMin = 0, yMax = 1, yLength = 1, yOffset = 0;
};

// Extent of the integer grid on which map geometry goes to PostScript.
inline constexpr int kMapGridExtent = 5000;
// Points of the domain outline (ClipMapWindow, StrokeMapClippingPath).
inline constexpr int kMapOutlinePoints = 361;
// Points of a meridian or parallel drawn by the frame.
inline constexpr int kGraticulePoints = 50;

// --- Computations (core) ---------------------------------------------------

// Labelled ticks start + i * step (i = first..last) of a longitude
// (isLatitude 0) or latitude axis over lo..hi, with minor ticks every
// *minorStep: AutoScale's proposal, coarsened to 30 (latitudes, any step
// above 30), 90 (longitude spans of 270 and more) or 30 (spans from 120);
// start is the first multiple of step at or above lo. Latitude ticks at the
// poles are left out. A step that is 0 or no number gives first 0, last -1.
void AdjustMapLabelPos(float lo, float hi, float* start, float* minorStep, float* step, int* first, int* last,
                       int isLatitude);

// Longitude at which the latitude labels stand, and their label origin:
// lonMin, except for an oblique orthographic map of a wide domain, where it
// is the tick gap nearest the centre longitude.
float LatMapLabelXPos(float lonMin, float lonMax, int* labelOrigin, int type, double centreLon);
// Latitude at which the longitude labels stand; latRef is the drawn parallel
// nearest the equator and latRefAbs its absolute value; centre is the value
// DrawMapFrame passes, the projection's centre longitude (an oblique
// orthographic map whose centre is within 1 of it, or a wide one touching a
// pole, labels at the tick gap nearest the middle latitude, others at the
// domain edge nearer the equator). May change *labelOrigin.
float LonMapLabelYPos(float lonMin, float lonMax, float latMin, float latMax, float latRef, float latRefAbs,
                      int* labelOrigin, int type, double centre);

// The outline of the domain in map coordinates of the projection type into
// x and y (room for maxPoints); the number of points, 0 when maxPoints is
// below 5.
int ConstructMapClipPath(float* x, float* y, int maxPoints, int type, float lonMin, float lonMax, float latMin,
                         float latMax);

// n points (n >= 2) evenly from latMin to latMax along a meridian.
void meridianPoints(float latMin, float latMax, float lon, int n, float* lons, float* lats);
// n points (n >= 2) evenly from lonMin to lonMax along a parallel; on an
// oblique orthographic map only over its visible part (within
// lonVisibleRange of the centre longitude).
void parallelPoints(float lonMin, float lonMax, float lat, int n, float* lons, float* lats);

// Direction in degrees of a label at (lon, lat) along its projected
// parallel (towards lon + 0.01 * lonSpan), turned by 180 when it would read
// upside down (*turned then true), within 0..360; *x, *y the projected
// position.
float mapLabelAngle(float lon, float lat, float lonSpan, float* x, float* y, bool* turned);

// A map coordinate on the 0..5000 grid of the window: the integer part of
// (value - min) * 5000 / (max - min).
float mapGridX(float x, const MapWindow& w);
float mapGridY(float y, const MapWindow& w);
// "0 5000 xLength xOffset 0 5000 yLength yOffset SetupUsrSys\n" and the
// window's own system "xMin xMax ... yOffset SetupUsrSys\n".
std::string psMapGridSystem(const MapWindow& w);
std::string psMapWindowSystem(const MapWindow& w);

// --- Back end ----------------------------------------------------------------

// The whole frame of a map window in colour: for projected maps the domain
// outline, parallels and meridians (grid) and their labels (labels) in
// fontSize; for the rectangular map the axes with graduated bars. Leaves the
// grid flag and colour in the graphics state and the viewport clip on.
void DrawMapFrame(RasterSurface* hdc, PostScriptFile* ps, float lonMin, float lonMax, float latMin, float latMax,
                  float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                  float yOffset, float fontSize, int colour, int grid, int labels);
// One graticule line of nPoints points in the current colour, pen width of
// the line-width index.
void DrawMeridian(RasterSurface* hdc, PostScriptFile* ps, float latMin, float latMax, float lon, int nPoints,
                  int widthIndex);
void DrawParallel(RasterSurface* hdc, PostScriptFile* ps, float lonMin, float lonMax, float lat, int nPoints,
                  int widthIndex);
// One degree label at (lon, lat), turned along the projected parallel.
void DrawLatLabel(RasterSurface* hdc, PostScriptFile* ps, float lon, float lat, float lonSpan, float fontSize,
                  int labelOrigin);
void DrawLonLabel(RasterSurface* hdc, PostScriptFile* ps, float lon, float lat, float lonSpan, float fontSize,
                  int labelOrigin);
// Draws the domain outline in the current colour with the line-width index.
void StrokeMapClippingPath(RasterSurface* hdc, PostScriptFile* ps, int widthIndex, float lonMin, float lonMax,
                           float latMin, float latMax, float xMin, float xMax, float xLength, float xOffset,
                           float yMin, float yMax, float yLength, float yOffset);
// Restricts further drawing to the domain outline (the device's clip region,
// a PostScript clip path); with outline set a projected map's outline is
// drawn first (colour 0 on the device).
void ClipMapWindow(RasterSurface* hdc, PostScriptFile* ps, float lonMin, float lonMax, float latMin, float latMax,
                   float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                   float yOffset, int outline);

}  // namespace bromlet
