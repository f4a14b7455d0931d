#pragma once
// What a command changed in the views, which one routine of the replot
// driver turns into the passes that bring the canvas up to date. Flags the
// command left on the model (a window's or the map's redraw flag) are owed
// as well; an empty request draws just what they owe.
namespace qel {

struct RedrawRequest {
  // The map's settings, the selection or the stations changed: a full map
  // pass, which clears the canvas, and the data windows of the view mode
  // after it.
  bool map = false;
  // The one data window of the view mode whose drawing changed, 1-based;
  // 0 none.
  int window = 0;
  // Data windows of the view mode whose drawing changed, bit n for window
  // n: drawn again where they are, the canvas not cleared.
  unsigned windows = 0;
  // Every data window of the view mode changed: without a full map pass
  // the canvas is cleared and the map put back first; a mode whose windows
  // cannot be drawn (a SECTION without a section) says so.
  bool allWindows = false;
  // The values of this variable (its number; 0 none) changed in the
  // current station: the windows of the view mode that show it, and not the
  // map, which shows no values.
  int variable = 0;
  // The layout changed (the configuration with it): the layout view shows
  // its grid again.
  bool layout = false;
  // Nothing of the stations changed (a graphics object did): the current
  // station and sample stay current, although a full map pass makes the
  // first station current.
  bool keepCurrentStation = false;
};

}  // namespace qel
