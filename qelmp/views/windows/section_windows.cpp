/*
 * Both functions go over all kMaxWindows SECTION slots and change just the axes whose variable is
 * 0.
 */
#include "qelmp/views/windows/section_windows.h"

#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {

void freeSectionCoordinateRanges(ViewModel& model) {
  for (int n = 1; n <= kMaxWindows; ++n) {
    WindowSettings& w = model.window(kViewSection, n);
    if (w.xVar == 0) w.xMin = kUnsetRange;
    if (w.yVar == 0) w.yMin = kUnsetRange;
  }
}

void fitSectionWindows(ViewModel& model, float min, float max) {
  for (int n = 1; n <= kMaxWindows; ++n) {
    WindowSettings& w = model.window(kViewSection, n);
    if (w.xVar != 0) continue;
    // Range ends as fractions of min..max: for 0..100, a window at 120..150 gives 1.2 and 1.5 and
    // is refitted.
    const float a = (w.xMin - min) / (max - min), b = (w.xMax - min) / (max - min);
    if ((a < 0.0f && b < 0.0f) || (a > 1.0f && b > 1.0f)) {
      w.xMin = min;
      w.xMax = max;
    }
  }
}

}  // namespace qel
