#pragma once
// Gridding of a window's points onto the set's grid: plot mode 1 "quick
// gridding" (a weighted mean over the nodes near each point) and plot mode 2
// weighted-mean gridding through the objective analysis. The estimate goes
// to the set's field, the quality grids to spread and relError (1.0e10 where
// no estimate was made, relError is the error grid the drawing erases by).
#include "bromlet/objective_analysis.h"

namespace qel {

class CollectionHost;
class RunStatus;
struct WindowSettings;

// 1 when a gridding ran to its end; 0 when it was aborted (progress and
// abort flag in run, events and the abort question through host), when the
// set holds no points, or when the window's plot mode is neither 1 nor 2.
// The abort flag is left for the caller.
int gridWindowData(bromlet::OASet& set, const WindowSettings& window, CollectionHost& host, RunStatus& run);

}  // namespace qel
