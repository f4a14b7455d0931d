#pragma once
// Statistics of the points a window shows: means and deviations of X, Y, Z
// over the points inside the window's ranges, extremes over all points, and
// the least-squares line of Y on X.
#include "bromlet/objective_analysis.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {

void calcWindowStatistics(WindowStatistics& record, const bromlet::OASet& points, const WindowSettings& window);

}  // namespace qel
