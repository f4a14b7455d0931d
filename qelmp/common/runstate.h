#pragma once
// What the main window is doing.
namespace qel {

enum RunState : int {
  kRunNoCollection = 0,
  kRunIdle = 1,
  kRunZoom = 2,
  kRunColourZoom = 3,
  kRunLayoutView = 4,
  kRunLongOperation = 5,  // progress bar shown, or a modal placement
  kRunOutliers = 7,
  kRunCanvasDrag = 8,
  kRunObjectMove = 9,
  kRunPointEntry = 10,
};

}  // namespace qel
