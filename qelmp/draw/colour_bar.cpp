/*
 * Lays out and draws the colour bar by handing both jobs to the library: the labels are computed
 * from a geometry alone, with no painter needed, while the drawing runs over a canvas device that
 * lives for one call.
 */
#include "qelmp/draw/colour_bar.h"

#include "bromlet/colour_bar.h"
#include "qelmp/draw/canvas_device.h"

namespace qel {

std::vector<ColorBarLabel> colorBarLabels(float yMin, float yMax, float zMin, float zMax) {
  const auto g = bromlet::colorBarGeometry(12.0f, 0.0f, 1.0f, 1.0f, yMin, yMax, zMin, zMax);
  return bromlet::drawing::colourBarLabels(g, yMin, yMax, zMin, zMax, true);
}

void DrawColorBar(QPainter* p, PostScriptStream* ps, const char* title, float fontSize, int labelColour,
                  float xMin, float xMax, float xLength, float yMin, float yMax, float zMin, float zMax,
                  float stretch1, float stretch2) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::DrawColorBar(*dev, title, fontSize, labelColour, xMin, xMax, xLength, yMin, yMax, zMin, zMax,
                                 stretch1, stretch2);
}

}  // namespace qel
