#pragma once
// Where a window lies, what it shows and how a canvas pixel maps into it.
// Window n is 1..20 of the given view mode; n = 0 is the station map.
#include <string>

#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class RCollection;
struct VariableSet;

// Pixels per cm and pixel size of the drawing area.
struct DrawingArea {
  float pixPerCmX = 0.0f;
  float pixPerCmY = 0.0f;
  int width = 0;
  int height = 0;
};
// The drawing area of the current user coordinate systems (VX, VY).
DrawingArea currentDrawingArea();

struct WindowParams {
  int pixelBox[4] = {};
  float xMin = 0, xMax = 0, xLength = 0, xOffset = 0;
  float yMin = 0, yMax = 0, yLength = 0, yOffset = 0;
};

// The window's pixel box and ranges with its current placement or, with
// useTemplate, its template placement (for the map: its entry of the mode).
WindowParams getWindowParams(const ViewModel& model, int mode, int n, bool useTemplate);

// 1 and the outputs when the axis (1 X, 2 Y, 3 Z) exists, else 0 with var 0.
int getWindowAxisRange(const ViewModel& model, const RCollection& collection, int mode, int n, int axis, int& var,
                       int& absVar, float& min, float& max);

void getWindowColorMapping(const ViewModel& model, int mode, int n, float& low, float& high);

// Data coordinates of a canvas pixel (projected map coordinates for n = 0).
void pixelToWindowCoords(const ViewModel& model, int mode, int n, const DrawingArea& area, int px, int py, float& x,
                         float& y);

// The user system of window n: -1 the canvas in cm (30 x 22), 0 the map's
// projected ranges, 1..20 the window's ranges, over its current placement.
void setWindowCoordinates(const ViewModel& model, int mode, int n);

// Map layout of the map (n = 0) or of a map-type window; tells the collection
// the domain when updateCollectionDomain is set and the layout succeeded.
// Other windows take the placement of their template (placeFromTemplate).
void setupWindowProjection(ViewModel& model, RCollection& collection, int mode, int n, bool updateCollectionDomain);
// The placement a data window that is no map takes when its projection is
// set up: its template's lengths and offsets.
void placeFromTemplate(WindowSettings& window);

// Whether (x, y) lies within the window's ranges, their ends included,
// whichever way each axis runs.
bool insideWindowRanges(const WindowSettings& window, float x, float y);

int isMapWindow(const ViewModel& model, int mode, int n);
int windowShowsBaseLayers(const ViewModel& model, int mode, int n);

// Print decimals of axis variable var (sign ignored) of the mode; in the
// SURFACE mode those of the variable behind the iso-surface variable.
int variableDecimals(const VariableSet& variables, int mode, int var);

// "label -->", "<-- label" or "none" for an axis variable of the mode.
std::string axisVariableCaption(const RCollection& collection, int mode, int var);

// Ascending display range of a variable: the first window of the mode that
// shows it decides, else the variable's own range.
void getVariableDisplayRange(const ViewModel& model, const VariableSet& variables, int mode, int var, float& min,
                             float& max);

// Makes one axis range automatic; returns the window (or the map) to be
// drawn again.
[[nodiscard]] RedrawRequest resetWindowAxisRange(ViewModel& model, int mode, int n, int axis);

// Colour index of item k of n: along a ramp lo..hi, or a grey level.
int rampColorIndex(int k, int n, int useRamp, int lo, int hi);

}  // namespace qel
