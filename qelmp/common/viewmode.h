#pragma once
// The kind of layout on the canvas.
namespace qel {

enum ViewMode : int { kViewMap = -1, kViewStation = 0, kViewScatter = 1, kViewSection = 2, kViewSurface = 3 };

}  // namespace qel
