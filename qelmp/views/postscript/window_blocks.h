#pragma once
// The PostScript blocks of the map-type windows and of the station map, and
// the placement of a canvas rectangle on the PostScript page.
#include "qelmp/draw/postscript.h"
#include "qelmp/views/postscript/window_output.h"

namespace qel {

// Base map before the data of window n (0 the station map): projection,
// palette, user system, the map colour bar and layer sets 0 and 1 where the
// window shows base layers, the background; the "PSBaseMap1" object.
void writePSBaseMap1(PostScriptStream* ps, const WindowOutput& out, int n, int colourRamp);
// Layer sets 2..6 clipped to the map outline; the "PSBaseMap2" object.
void writePSBaseMap2(PostScriptStream* ps, const WindowOutput& out, int n, int colourRamp);
// Coastline, map frame, the window's later objects and the stamp, clipped.
void writePSClippedOverlays(PostScriptStream* ps, const WindowOutput& out, int n, int colourRamp);

// The landscape turn takes a portrait y (points) to kLandscapeTurn - y.
inline constexpr int kLandscapeTurn = 598;

// out = the canvas pixel rectangle in (left, top, right, bottom) in page
// points (left, top, right, bottom, y up) at scale with the page offsets in
// cm; turned a quarter in landscape; held to the page.
void windowRectToPS(int out[4], const int in[4], float scale, float xOffset, float yOffset, int landscape);

}  // namespace qel
