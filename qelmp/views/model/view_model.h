#pragma once
// The program-wide state behind the canvas: the station map's settings and
// layers, the data windows of the four view modes that have them, their
// gridding and contour settings, the statistics of the current mode's
// windows, whether their ranges are linked, the iso-surface value table
// and whether the view state has changes its configuration file lacks.
// Plain records in fixed tables; every view routine reads and writes them
// directly.
#include <cstdint>
#include <string>

#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/iso_surface_values.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {

inline constexpr int kMaxWindows = 20;        // data windows per view mode
inline constexpr int kWindowModes = 4;        // STATION, SCATTER, SECTION, SURFACE
inline constexpr int kGriddedModes = 3;       // SCATTER, SECTION, SURFACE
inline constexpr int kStatisticsWords = 17;

// Statistics of one window of the current mode: means, standard deviations,
// minima and maxima of X, Y, Z, then the regression of Y on X (intercept,
// slope, correlation, rms residual) and the number of points of the fit.
// Every value is -1.0e10 while unset.
struct WindowStatistics {
  float mean[3] = {kUnsetRange, kUnsetRange, kUnsetRange};
  float stdDev[3] = {kUnsetRange, kUnsetRange, kUnsetRange};
  float min[3] = {kUnsetRange, kUnsetRange, kUnsetRange};
  float max[3] = {kUnsetRange, kUnsetRange, kUnsetRange};
  float intercept = kUnsetRange;
  float slope = kUnsetRange;
  float correlation = kUnsetRange;
  float rmsResidual = kUnsetRange;
  int32_t pointCount = 0;
};

// How the view state differs from the configuration file it was loaded
// from or saved to: not at all, only by the layout template applied last
// (applying it again makes the same state), or by changes of the user's.
enum class ConfigChange { None, Template, Unsaved };

struct ViewModel {
  // The configuration file shown, without ".cfg", and how the view state
  // differs from it.
  std::string configuration;
  ConfigChange configChange = ConfigChange::None;
  MapSettings map;
  MapLayerSets layerSets;
  int32_t windowCounts[kWindowModes] = {};
  WindowSettings windows[kWindowModes * kMaxWindows];
  GriddingProperties gridding[kGriddedModes * kMaxWindows];
  ContourLevelDef contourLevels[kGriddedModes * kMaxWindows][kMaxContourLevels];
  WindowStatistics statistics[kMaxWindows];
  // While 1 a new axis range of a window reaches every window of the view
  // mode that shows the same variable.
  int32_t rangeLinking = 1;
  SectionDefinition section;
  GazetteerSettings gazetteer;
  IsoSurfaceValues isoSurfaces;

  // Window n (1..20) of view mode 0..3.
  WindowSettings& window(int mode, int n) { return windows[(n - 1) + kMaxWindows * mode]; }
  const WindowSettings& window(int mode, int n) const { return windows[(n - 1) + kMaxWindows * mode]; }
  // The view mode and number (1-based) of a record of the window tables;
  // false for a record kept elsewhere.
  bool findWindow(const WindowSettings& w, int& mode, int& n) const;
  // Gridding record and contour levels of window n (1..20) of view mode 1..3.
  GriddingProperties& griddingOf(int mode, int n) { return gridding[(mode - 1) * kMaxWindows + (n - 1)]; }
  ContourLevelDef* levelsOf(int mode, int n) { return contourLevels[(mode - 1) * kMaxWindows + (n - 1)]; }
};

// The one view model of the program, zero at start as its records say.
ViewModel& viewModel();
// Back to the start state (tests, and a program that closes every view).
void resetViewModel();

}  // namespace qel
