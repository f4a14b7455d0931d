#pragma once
// The degree labels of a projected map's graticule, turned along their
// parallels: one label, and the rows of them (the latitudes along a
// meridian, the longitudes along a parallel), each row thinned to every
// second, third, ... label where neighbours would touch in the font of the
// output, a label that would touch one of an earlier row left out, and a
// label that ends at its origin on the outline (label origin 7, the
// latitudes beside a curved edge) moved back along its text until its box
// clears the outline.
#include <vector>

#include "bromlet/drawing/device.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// The width index of the pen a projected map's outline is drawn with.
inline constexpr int kMapOutlineWidthIndex = 2;

// Writes a degree label for one output (map_axes.h).
using MakeMapLabel = void (*)(float value, char* text, int forPostScript);

// A degree label placed on the map: its value, the projected point it stands
// at, its direction in degrees and its label origin.
struct MapLabel {
  float value = 0, x = 0, y = 0, angle = 0;
  int labelOrigin = 0;
};

// The label of value at (lon, lat) turned along the projected parallel; a
// longitude label turned upside down takes origin 1 for 2.
MapLabel placeMapLabel(float lon, float lat, float value, float lonSpan, int labelOrigin, bool longitude);

// Draws one label on the device's surface and in its PostScript.
void drawMapLabel(Device& dev, const MapLabel& label, float fontSize, MakeMapLabel makeLabel);

// A label's box on the surface: its centre in pixels, its direction in
// degrees and its extent along and across the text.
struct MapLabelBox {
  double x = 0, y = 0, angle = 0, width = 0, height = 0;
};

// A point on the surface in pixels.
struct MapPixel {
  double x = 0, y = 0;
};

// The label rows of one map on a device, whose outline has the projected
// points outlineX, outlineY. On the surface the rows are measured in its
// font; in the PostScript the prolog measures them in the page's font
// (MapLabelsNew, MapLabelStride, maprotlabl).
class MapLabelRows {
 public:
  MapLabelRows(Device& dev, std::vector<float> outlineX, std::vector<float> outlineY);
  // Draws the row's labels every k-th from the first, k the smallest stride
  // at which each drawn label keeps apart from the next drawn, leaving out
  // those that would touch a label of an earlier row.
  void draw(const std::vector<MapLabel>& row, float fontSize, MakeMapLabel makeLabel);

 private:
  void drawOnScreen(const std::vector<MapLabel>& row, float fontSize, MakeMapLabel makeLabel);
  void writeRow(const std::vector<MapLabel>& row, float fontSize, MakeMapLabel makeLabel);

  // The label and its box on the surface, moved clear of the outline's
  // pixels.
  MapLabelBox placeOnScreen(MapLabel& label, float fontSize, MakeMapLabel makeLabel,
                            const std::vector<MapPixel>& outline) const;

  Device& dev_;
  std::vector<float> outlineX_, outlineY_;
  std::vector<MapLabelBox> shown_;
};

}  // namespace drawing
}  // namespace bromlet
