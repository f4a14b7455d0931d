/*
 * Turns redraw requests into flags on the view model and finds the windows that show a variable.
 * Flags are only ever set here, so marks of earlier requests stay.
 */
#include "qelmp/views/redraw/redraw_marks.h"

#include <cstdlib>

#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {

void markForRedraw(ViewModel& model, const RedrawRequest& request, int viewMode) {
  if (request.map) model.map.redraw = 1;
  if (request.window >= 1 && viewMode >= kViewStation && request.window <= model.windowCounts[viewMode])
    model.window(viewMode, request.window).redraw = 1;
  if (!request.windows.any()) return;
  for (int mode = kViewStation; mode <= kViewSurface; ++mode)
    for (int n = 1; n <= kMaxWindows; ++n)
      if (request.windows.marked(mode, n)) model.window(mode, n).redraw = 1;
}

WindowMarks windowsShowing(const ViewModel& model, int mode, int v) {
  WindowMarks shown;
  if (mode < 0 || mode >= kWindowModes) return shown;
  for (int n = 1; n <= model.windowCounts[mode]; ++n) {
    const WindowSettings& w = model.window(mode, n);
    // Axis variables are compared by magnitude, so an axis stored as -3 counts as showing variable
    // 3, just like one stored as 3.
    if (std::abs(w.xVar) == v || std::abs(w.yVar) == v || std::abs(w.zVar) == v) shown.mark(mode, n);
  }
  return shown;
}

}  // namespace qel
