#pragma once
// The colour bar of a colour-shaded window over a drawing device: its bands,
// the triangles for values beyond its range, its value labels and title,
// on the screen and in PostScript.
#include <optional>
#include <string>
#include <vector>

#include "bromlet/colour_bar.h"
#include "bromlet/drawing/device.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// One value label of the bar: its text and user height.
struct ColourBarLabel {
  std::string text;
  float y = 0;
};

// The label of value v, one of labels every spacing, on a bar from y1 to y2
// for the values zmin..zmax: none when v lies more than 2 % of the range
// beyond either end.
std::optional<ColourBarLabel> colourBarLabel(float v, float spacing, float y1, float y2, float zmin, float zmax);
// The labels of the geometry's label indices in increasing order; with
// zeroSnapped a value within 1e-5 label spacings of zero is written as 0.
std::vector<ColourBarLabel> colourBarLabels(const ColorBarGeometry& g, float y1, float y2, float zmin, float zmax,
                                            bool zeroSnapped);

// The bar's PostScript object, its labels in labelColour (black on a back
// end that keeps its PostScript state) and its title black.
void writeColourBar(Device& dev, const ColorBarGeometry& g, const std::vector<ColourBarLabel>& labels,
                    const char* title, int labelColour, float y1, float zmin, float zmax);

// Sets the colour map (zmin, zmax, stretch1, stretch2) and draws the bar
// right of a window of user x range x1..x2 and x length windowLength page
// units, from y1 to y2: on the surface, labels in labelColour, and in
// PostScript. The drawing state is left as it was.
void DrawColorBar(Device& dev, const char* title, float fontSize, int labelColour, float x1, float x2,
                  float windowLength, float y1, float y2, float zmin, float zmax, float stretch1, float stretch2);

}  // namespace drawing
}  // namespace bromlet
