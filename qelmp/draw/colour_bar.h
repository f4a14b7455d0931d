#pragma once
// The colour bar right of a colour-shaded window: 199 bands from the lowest
// to the highest value of the colour mapping over the window's y range, a
// triangle below and above for values outside it, value labels on its right
// and an optional title above it.
#include <vector>

#include "bromlet/drawing/colour_bar.h"
#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

// One value label of the bar: its text and user height.
using ColorBarLabel = bromlet::drawing::ColourBarLabel;

// The labels of a bar over yMin..yMax for the values zMin..zMax: round
// values up to 2 % of the range beyond either end, a value within 1e-5
// steps of zero written as 0.
std::vector<ColorBarLabel> colorBarLabels(float yMin, float yMax, float zMin, float zMax);

// Sets the colour map (zMin, zMax, stretch1, stretch2) and draws the bar for
// a window of user x range xMin..xMax and x length xLength cm: labels of
// 0.85 fontSize (at least 5.5 points) in labelColour, the title (none when
// null) 1.15 times that; the "ColorBar" PostScript object, its title black.
void DrawColorBar(QPainter* p, PostScriptStream* ps, const char* title, float fontSize, int labelColour,
                  float xMin, float xMax, float xLength, float yMin, float yMax, float zMin, float zMax,
                  float stretch1, float stretch2);

}  // namespace qel
