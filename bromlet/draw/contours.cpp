// Contour lines and their labels on the raster surface and in PostScript:
// the library's entry points over the raster device. A whole field shows a
// progress bar meanwhile; a single path is the one the tracer left in the
// point buffers, and its labels are placed here.

#include "bromlet/contour.h"
#include "bromlet/contour_output.h"
#include "bromlet/contour_plane.h"
#include "bromlet/draw/raster_device.h"
#include "bromlet/drawing/contours.h"
#include "bromlet/field_drawing.h"
#include "bromlet/lifecycle.h"

namespace bromlet {

namespace {

// The path in the point buffers: user points from Vfp, plane points the pixels of Vip.
TracedPath bufferedPath(int n) {
  TracedPath path;
  path.user.assign(Vfp, Vfp + 2 * static_cast<size_t>(n));
  path.plane.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    path.plane.push_back({static_cast<double>(Vip[2 * i]), static_cast<double>(Vip[2 * i + 1])});
  }
  return path;
}

}  // namespace

void CToutpth(RasterSurface* hdc, PostScriptFile* ps, ContourLabel* labels, int* labelCount, float level, int colour,
              int style, int width, int labelsPerPath, int labelColour, int labelSize, int labelFill) {
  const int n = nVp;
  if (n < 2 || !Vfp || !Vip) return;
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::CToutpth(*dev, bufferedPath(n), level, CToutpthFormat);
  if (!labels || !labelCount) return;
  CTplaceLabels(level, labelsPerPath, labelColour, labelSize, labelFill, kLabelGroupPoints,
                [&](const ContourLabel& label) {
                  if (*labelCount >= 0 && *labelCount < kContourLabelCapacity) labels[(*labelCount)++] = label;
                });
}

void CToutlbl(RasterSurface* hdc, PostScriptFile* ps, const ContourLabel* labels, int count) {
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::CToutlbl(*dev, labels, count);
}

void ContourField(const float* field, const float* x, int nx, const float* y, int ny, const ContourLevel* levels,
                  int n, RasterSurface* hdc, PostScriptFile* ps) {
  drawing::withProgressBar([&](auto setProgress) {
    const auto dev = drawing::rasterDevice(hdc, ps);
    drawing::ContourField(*dev, field, x, nx, y, ny, levels, n, kLabelGroupPoints, CToutpthFormat, setProgress);
  });
}

}  // namespace bromlet
