/*
 * Works out where the station map and the data windows lie on the page, which variables and ranges
 * their axes carry, and how canvas pixels turn into data values. setupWindowProjection settles a
 * placement in the model first; getWindowParams then reads it, and setWindowCoordinates and
 * pixelToWindowCoords build on that. Window 0 is answered from model.map and other windows from
 * model.window(mode, n), so mode and n must be valid wherever a function does not test them
 * itself. The sign of an axis variable gives the axis direction, so lookups by variable use its
 * absolute value.
 */
#include "qelmp/views/geometry/window_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bromlet/axis_system.h"
#include "bromlet/projection.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/geometry/decoration_room.h"
#include "qelmp/views/geometry/z_variable.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {

// Reads the global axis systems, so the result holds only until VX or VY is set up differently.
DrawingArea currentDrawingArea() {
  return {bromlet::VX.pixPerPage, bromlet::VY.pixPerPage, bromlet::VX.pixExtent, bromlet::VY.pixExtent};
}

// Only the lengths and offsets depend on useTemplate; the pixel box and the ranges are the current
// ones in both cases.
WindowParams getWindowParams(const ViewModel& model, int mode, int n, bool useTemplate) {
  WindowParams p;
  if (n == 0) {
    const MapSettings& m = model.map;
    std::copy(std::begin(m.pixelBox), std::end(m.pixelBox), p.pixelBox);
    p.xMin = m.projXMin;
    p.xMax = m.projXMax;
    p.yMin = m.projYMin;
    p.yMax = m.projYMax;
    // The per-mode arrays of the map are shifted by one, so that mode -1 has entry 0 and mode 0
    // has entry 1.
    const int slot = mode + 1;
    p.xLength = useTemplate ? m.xLengthCmByMode[slot] : m.xLengthCm;
    p.xOffset = useTemplate ? m.xOffsetCmByMode[slot] : m.xOffsetCm;
    p.yLength = useTemplate ? m.yLengthCmByMode[slot] : m.yLengthCm;
    p.yOffset = useTemplate ? m.yOffsetCmByMode[slot] : m.yOffsetCm;
    return p;
  }
  const WindowSettings& w = model.window(mode, n);
  std::copy(std::begin(w.pixelBox), std::end(w.pixelBox), p.pixelBox);
  p.xMin = w.xMin;
  p.xMax = w.xMax;
  p.yMin = w.yMin;
  p.yMax = w.yMax;
  p.xLength = useTemplate ? w.templateXLengthCm : w.xLengthCm;
  p.xOffset = useTemplate ? w.templateXOffsetCm : w.xOffsetCm;
  p.yLength = useTemplate ? w.templateYLengthCm : w.yLengthCm;
  p.yOffset = useTemplate ? w.templateYOffsetCm : w.yOffsetCm;
  return p;
}

// When the axis does not exist only var is written; absVar, min and max keep what the caller had
// in them. For the map the variables are longitude and latitude, but the ranges are in projected
// coordinates. A Z axis exists only in the modes from kViewScatter to kViewSurface.
int getWindowAxisRange(const ViewModel& model, const RCollection& collection, int mode, int n, int axis, int& var,
                       int& absVar, float& min, float& max) {
  var = 0;
  if (n == 0) {
    const MapSettings& m = model.map;
    if (axis == 1) {
      var = collection.variables().lonVar;
      min = m.projXMin;
      max = m.projXMax;
    } else if (axis == 2) {
      var = collection.variables().latVar;
      min = m.projYMin;
      max = m.projYMax;
    } else {
      return 0;
    }
    absVar = std::abs(var);
    return 1;
  }
  const WindowSettings& w = model.window(mode, n);
  if (axis == 1) {
    var = w.xVar;
    min = w.xMin;
    max = w.xMax;
  } else if (axis == 2) {
    var = w.yVar;
    min = w.yMin;
    max = w.yMax;
  } else if (axis == 3 && mode >= kViewScatter && mode <= kViewSurface) {
    var = w.zVar;
    min = w.zMin;
    max = w.zMax;
  } else {
    return 0;
  }
  absVar = std::abs(var);
  return 1;
}

void getWindowColorMapping(const ViewModel& model, int mode, int n, float& low, float& high) {
  const WindowSettings& w = model.window(mode, n);
  low = w.colorStretchLow;
  high = w.colorStretchHigh;
}

// Uses the current placement, not the template. With 40 pixels per cm, an offset of 2 cm and a
// length of 10 cm, left is 80 and spanX is 401, so pixel 80 gives xMin and pixel 280 gives a point
// just under the middle of the range.
void pixelToWindowCoords(const ViewModel& model, int mode, int n, const DrawingArea& area, int px, int py, float& x,
                         float& y) {
  const WindowParams p = getWindowParams(model, mode, n, false);
  const float left = area.pixPerCmX * p.xOffset;
  const float spanX = (p.xLength + p.xOffset) * area.pixPerCmX - left + 1.0f;
  x = p.xMin + (static_cast<float>(px) - left) * (p.xMax - p.xMin) / spanX;
  // Pixel rows grow downward while offsets are measured from the bottom of the page, hence the
  // subtraction from the height. For a window of usual size spanY is negative, as is py - bottom
  // above the lower edge, so y moves from yMin towards yMax going up.
  const float bottom = static_cast<float>(area.height) - area.pixPerCmY * p.yOffset;
  const float spanY = (bottom - area.pixPerCmY * p.yLength) - bottom + 1.0f;
  y = p.yMin + (static_cast<float>(py) - bottom) * (p.yMax - p.yMin) / spanY;
}

void setWindowCoordinates(const ViewModel& model, int mode, int n) {
  // Any n outside 0 to kMaxWindows, and a data window in a mode below kViewStation, gets the page
  // system, in which one user unit is one cm. The test must come before getWindowParams, which
  // would index the model with these values.
  if (n < 0 || n > kMaxWindows || (n > 0 && mode < kViewStation)) {
    SetupUsrSys(0.0f, 30.0f, 30.0f, 0.0f, 0.0f, 22.0f, 22.0f, 0.0f);
    return;
  }
  const WindowParams p = getWindowParams(model, mode, n, false);
  SetupUsrSys(p.xMin, p.xMax, p.xLength, p.xOffset, p.yMin, p.yMax, p.yLength, p.yOffset);
}

void placeFromTemplate(WindowSettings& w) {
  w.xLengthCm = w.templateXLengthCm;
  w.xOffsetCm = w.templateXOffsetCm;
  w.yLengthCm = w.templateYLengthCm;
  w.yOffsetCm = w.templateYOffsetCm;
}

// Windows that are no map return early and never touch the collection's domain. Map windows and
// the station map share one longitude and latitude domain, centre and projection, so laying out
// either one works on the same fields of model.map.
void setupWindowProjection(ViewModel& model, RCollection& collection, int mode, int n, bool updateCollectionDomain) {
  MapSettings& m = model.map;
  int result = 0;
  if (n > 0) {
    WindowSettings& w = model.window(mode, n);
    if (!isMapWindow(model, mode, n)) {
      placeWithDecorations(model, mode, n, w);
      return;
    }
    result = bromlet::adjustMapLayout(&w.xMin, &w.xMax, &w.xLengthCm, &w.xOffsetCm, &w.yMin, &w.yMax, &w.yLengthCm,
                                      &w.yOffsetCm, &m.lonMin, &m.lonMax, &m.centerLon, &m.latMin, &m.latMax,
                                      &m.centerLat, m.projection, w.templateXLengthCm, w.templateXOffsetCm,
                                      w.templateYLengthCm, w.templateYOffsetCm);
  } else {
    const int slot = mode + 1;
    result = bromlet::adjustMapLayout(&m.projXMin, &m.projXMax, &m.xLengthCm, &m.xOffsetCm, &m.projYMin, &m.projYMax,
                                      &m.yLengthCm, &m.yOffsetCm, &m.lonMin, &m.lonMax, &m.centerLon, &m.latMin,
                                      &m.latMax, &m.centerLat, m.projection, m.xLengthCmByMode[slot],
                                      m.xOffsetCmByMode[slot], m.yLengthCmByMode[slot], m.yOffsetCmByMode[slot]);
    // A map zoomed to fill its box may reach into a window above it.
    const float height = mapBoxHeight(model, mode);
    // The first layout has to be done by now, because mapBoxHeight judges the map as placed. If
    // the template height is 12 and the box only 10.5, the map is fitted again into 10.5 with the
    // other template values unchanged. The results are combined with OR, so a success of the first
    // layout still updates the collection.
    if (height < m.yLengthCmByMode[slot])
      result |= bromlet::adjustMapLayout(&m.projXMin, &m.projXMax, &m.xLengthCm, &m.xOffsetCm, &m.projYMin,
                                         &m.projYMax, &m.yLengthCm, &m.yOffsetCm, &m.lonMin, &m.lonMax, &m.centerLon,
                                         &m.latMin, &m.latMax, &m.centerLat, m.projection, m.xLengthCmByMode[slot],
                                         m.xOffsetCmByMode[slot], height, m.yOffsetCmByMode[slot]);
  }
  if (result != 0 && updateCollectionDomain)
    collection.setMapDomain(m.lonMin, m.latMin, m.lonMax, m.latMax, MapDomain{m.lonMin, m.lonMax, m.latMin, m.latMax});
}

int variableDecimals(const VariableSet& variables, int mode, int var) {
  return windowZVariable(variables, mode, var).decimals;
}

bool insideWindowRanges(const WindowSettings& w, float x, float y) {
  // Sorting the two ends lets a reversed axis work: with a range from 10 to 0, the value 4 is
  // inside. A NaN fails the comparisons and counts as outside.
  const auto within = [](float v, float a, float b) { return std::min(a, b) <= v && v <= std::max(a, b); };
  return within(x, w.xMin, w.xMax) && within(y, w.yMin, w.yMax);
}

int isMapWindow(const ViewModel& model, int mode, int n) {
  if (n == 0) return 1;
  if (n < 0 || n > kMaxWindows || mode != kViewSurface) return 0;
  const WindowSettings& w = model.window(mode, n);
  // The test is on signed values, so a window whose yVar is -1 does not count as a map.
  return w.xVar == 0 && w.yVar == 1 ? 1 : 0;
}

// Decided by the plot mode alone in the SURFACE mode; whether the window is a map is not asked
// here.
int windowShowsBaseLayers(const ViewModel& model, int mode, int n) {
  if (n == 0) return 1;
  if (n < 0 || n > kMaxWindows || mode != kViewSurface) return 0;
  const int plotMode = model.window(mode, n).plotMode;
  return plotMode == 0 || plotMode == 3 || plotMode == 4 || plotMode == 6 ? 1 : 0;
}

std::string axisVariableCaption(const RCollection& collection, int mode, int var) {
  if (mode == kViewSurface) {
    // The iso-surface count includes entry 0, so the last valid index is count - 1, whereas below
    // varCount itself is still a valid index.
    const int count = collection.variables().isoVarCount;
    if (var >= 0 && var < count) return std::string(collection.variables().isoVars[var].label) + " -->";
    if (var < 0 && -var < count) return "<-- " + std::string(collection.variables().isoVars[-var].label);
    return "none";
  }
  const int nvar = collection.variables().varCount;
  // Longitude and latitude are accepted by their own numbers even if these lie beyond varCount.
  // With 10 variables, -3 gives the label of variable 3 behind a left arrow, and 12 gives "none"
  // unless it is one of the two positions.
  const auto isPosition = [](int v) { return v == kLongitudeVar || v == kLatitudeVar; };
  if ((var >= 0 && var <= nvar) || isPosition(var)) return std::string(collection.variables().vars[var].label) + " -->";
  if ((var < 0 && -var <= nvar) || isPosition(-var))
    return "<-- " + std::string(collection.variables().vars[-var].label);
  return "none";
}

void getVariableDisplayRange(const ViewModel& model, const VariableSet& variables, int mode, int var, float& min,
                             float& max) {
  const int v = std::abs(var);
  const int slotCount = mode == kViewSurface ? kIsoSurfaceSlots : kVariableSlots;
  // This return skips the swap at the end, so the unset pair reaches the caller exactly as
  // assigned here.
  if (v >= slotCount) {
    min = kUnsetRange;
    max = -kUnsetRange;
    return;
  }
  if (mode == kViewSurface) {
    min = variables.isoVars[v].rangeMin;
    max = variables.isoVars[v].rangeMax;
  } else {
    min = variables.vars[v].rangeMin;
    max = variables.vars[v].rangeMax;
  }
  if (mode >= kViewStation && mode <= kViewSurface) {
    // Z axes are consulted only in the section and surface modes. Within one window X is tried
    // before Y and Y before Z, and the first match ends the search, so window order decides
    // between differing ranges.
    const bool useZ = mode == kViewSection || mode == kViewSurface;
    for (int n = 1; n <= model.windowCounts[mode]; ++n) {
      const WindowSettings& w = model.window(mode, n);
      if (std::abs(w.xVar) == v) {
        min = w.xMin;
        max = w.xMax;
        break;
      }
      if (std::abs(w.yVar) == v) {
        min = w.yMin;
        max = w.yMax;
        break;
      }
      if (useZ && std::abs(w.zVar) == v) {
        min = w.zMin;
        max = w.zMax;
        break;
      }
    }
  }
  // A window may show the variable on a reversed axis, with its minimum above its maximum.
  if (min > max) std::swap(min, max);
}

// The map has no automatic range and goes back to the full -180 to 180 or -90 to 90, while a
// window gets unset markers. The caller has to pass on the returned request, since nothing is
// drawn here; it names the map or window even for an axis number that changes nothing.
RedrawRequest resetWindowAxisRange(ViewModel& model, int mode, int n, int axis) {
  if (n == 0) {
    MapSettings& m = model.map;
    if (axis == 1) {
      m.projXMin = -180.0f;
      m.projXMax = 180.0f;
    } else if (axis == 2) {
      m.projYMin = -90.0f;
      m.projYMax = 90.0f;
    }
    return {.map = true};
  }
  WindowSettings& w = model.window(mode, n);
  if (axis == 1) {
    w.xMin = kUnsetRange;
    w.xMax = -kUnsetRange;
  } else if (axis == 2) {
    w.yMin = kUnsetRange;
    w.yMax = -kUnsetRange;
  } else if (axis == 3) {
    w.zMin = kUnsetRange;
    w.zMax = kUnsetRange;
  }
  RedrawRequest changed;
  changed.windows.mark(mode, n);
  return changed;
}

int rampColorIndex(int k, int n, int useRamp, int lo, int hi) {
  if (useRamp) {
    if (n <= 1) return hi;  // a single item would divide by zero: it takes the ramp's top
    const float step = static_cast<float>(hi - lo) / static_cast<float>(n - 1);
    // The ramp runs backwards, with item 0 at hi and the last item at lo. For n = 5, lo = 10 and
    // hi = 20 the step is 2.5, so items 0, 1 and 4 get 20, 17 and 10. The clamp covers a k outside
    // 0 to n - 1 and also a ramp with lo above hi.
    const int index = lo + static_cast<int>(static_cast<float>(n - k - 1) * step);
    return std::clamp(index, std::min(lo, hi), std::max(lo, hi));
  }
  // Keeping d at 1 or more avoids a division by zero for n below 2. For n = 5 item 0 gives 1.85 *
  // 16 = 29.6, index 29, and item 4 gives 1.30 * 16 = 20.8, index 20.
  const int d = std::max(n, 2) - 1;
  const float b = n == 0 ? 1.45f : 1.85f;
  return std::min(static_cast<int>((b - 0.55f / static_cast<float>(d) * static_cast<float>(k)) * 16.0f), 30);
}

}  // namespace qel
