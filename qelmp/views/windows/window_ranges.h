#pragma once
// Data ranges of the variables over the stations in view, and the axis
// ranges of the data windows taken from them.
#include <functional>

#include "qelmp/common/run_status.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class CurrentStation;
class RCollection;
class RStation;
struct IsoSurfaceValues;
struct ViewModel;
struct WindowSettings;

// Stores for every variable (in the SURFACE mode every iso-surface
// variable) the range of its values that lie within limit standard
// deviations of their mean, over the stations of the view mode of run,
// which shows the progress: the valid stations in the SCATTER mode, the
// picked stations of current otherwise (the current station alone while
// none is picked), from surfaces in the SURFACE mode; station is the work
// record. alsoVisit, when given, is called for every station read by the
// pass over the stations (each station once, in list order; not in the
// SURFACE mode).
void findVariableRanges(RCollection& collection, CurrentStation& current, RunStatus& run,
                        const IsoSurfaceValues& surfaces, RStation& station, float limit,
                        const std::function<void(const RStation&)>& alsoVisit = {});

// Fits and stores the range of axis (1 x, 2 y, 3 z) of window n (0 the map)
// of the mode for the signed variable by the fit mode (0 the given range, 1
// and -1 the variable's data range widened to ticks or not, 2 and -2 first
// the range of another window showing the variable); 1 when anything changed.
// The windows (or the map) whose ranges changed are added to changedViews.
int computeWindowRange(ViewModel& model, RCollection& collection, int mode, int n, int axis, int signedVariable,
                       float& min, float& max, int fitMode, RedrawRequest& changedViews);

// Stores min..max into the two slots, swapped when signedVar is negative
// (a reversed axis); 1 when the slots changed.
int setRangeIfChanged(int signedVar, float min, float max, float& slotMin, float& slotMax);
// The range on every window of the mode whose X or Y axis (and, withZ, Z
// axis) shows the variable (sign ignored); returns the windows changed.
[[nodiscard]] RedrawRequest setVariableRangeInWindows(ViewModel& model, int mode, int var, float min, float max, bool withZ);

// The unset axes of window index (0-based) from the variable ranges.
void autoRangeWindow(ViewModel& model, RCollection& collection, int mode, int index, WindowSettings& window,
                     RedrawRequest& changedViews);
// Every axis of window n (1-based) to its variable's full range; 1 when any changed.
int fullRangeWindow(ViewModel& model, RCollection& collection, int mode, int n, RedrawRequest& changedViews);
// fullRangeWindow on window n, or on every window of the mode for n < 0.
int autoRangeWindows(ViewModel& model, RCollection& collection, int mode, int n, RedrawRequest& changedViews);

}  // namespace qel
