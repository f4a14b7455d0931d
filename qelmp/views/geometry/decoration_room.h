#pragma once
// The room a data window takes beside its frame on the page, and the
// placement that keeps its colour bar and Z title out of the room of the
// other windows and on the page.

namespace qel {

struct ViewModel;
struct WindowSettings;

// How far (cm) what a window draws beside its frame reaches out of it: the
// tick labels and axis titles every window has and, with decorations, the
// colour bar with its labels and the Z title above the frame.
struct WindowReach {
  float left = 0, right = 0, bottom = 0, top = 0;
};
WindowReach windowReach(const WindowSettings& window, bool decorations);

// Window n of the view mode placed by its template; where its colour bar
// or Z title would reach into the room of another window of the mode or of
// the map, or off the page, its frame gives up as much width or height, at
// most what those decorations add.
void placeWithDecorations(const ViewModel& model, int mode, int n, WindowSettings& window);

// The point size, at most size, at which the Z title of a window spans no
// more than the window's room either side of its middle, on the page.
int zTitleSize(const WindowSettings& window, const char* title, int size);

// The height of the box the map of the view mode is fitted into: its
// template's, less what the map as placed reaches into the room of a
// window above it.
float mapBoxHeight(const ViewModel& model, int mode);

}  // namespace qel
