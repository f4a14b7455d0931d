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

// The states in which the canvas shows the current station over its image:
// while the program waits for the user, and while it asks about an outlier.
// In the others the image is being drawn anew or a tool draws over it.
inline bool showsCurrentStation(int runState) { return runState == kRunIdle || runState == kRunOutliers; }

}  // namespace qel
