// One contour level traced and handed path by path to the back end's output;
// in an object file of its own, so that a program that draws contours its
// own way does not need CToutpth of the library's back end.
#include "bromlet/contour.h"
#include "bromlet/field_drawing.h"

namespace bromlet {

void ContourLine(RasterSurface* hdc, PostScriptFile* ps, const float* field, ContourLabel* labels, int* labelCount,
                 const float* x, int nx, const float* y, int ny, ContourLevel level) {
  if (!field || !x || !y) return;
  CTtrace(field, x, nx, y, ny, level.level, [&] {
    CToutpth(hdc, ps, labels, labelCount, level.level, level.lineColour, level.lineStyle, level.lineWidth,
             level.labelsPerPath, level.labelColour, level.labelSize, level.labelFill);
  });
}

}  // namespace bromlet
