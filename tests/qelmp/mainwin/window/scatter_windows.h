#pragma once
// SCATTER windows set up as temperature-salinity plots: salinity 34..36
// across, temperature 0..20 up (variables 3 and 2 of the profile
// collections of collection_maker.h).
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"

namespace qel::test {

// Window n as a temperature-salinity plot of dots, marked for redrawing.
inline WindowSettings& temperatureSalinityWindow(int n) {
  WindowSettings& w = viewModel().window(kViewScatter, n);
  w.xVar = 3;
  w.yVar = 2;
  w.zVar = 0;
  w.xMin = 34.0f;
  w.xMax = 36.0f;
  w.yMin = 0.0f;
  w.yMax = 20.0f;
  w.plotMode = 0;
  w.redraw = 1;
  return w;
}

// Windows 1..6 in every plot mode: dots, symbols coloured by depth (Z
// 0..1000), quick and weighted-mean gridding, numbers, and arrows of
// salinity and temperature at 20 units per cm.
inline void showEveryPlotMode() {
  const int modes[6] = {0, 0, 1, 2, 4, 6};
  for (int n = 1; n <= 6; ++n) {
    WindowSettings& w = temperatureSalinityWindow(n);
    w.zVar = n == 1 ? 0 : 1;
    w.zMin = 0.0f;
    w.zMax = 1000.0f;
    w.plotMode = modes[n - 1];
    w.arrowXComponent = 3;
    w.arrowYComponent = 2;
    w.arrowScale = 20.0f;
  }
}

}  // namespace qel::test
