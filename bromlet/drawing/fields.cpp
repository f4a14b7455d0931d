/*
 * Paints a grid cell by cell, either shaded by value or covered where a threshold is passed. Both
 * routines check the grid, build one FieldCells for the pixel edges, and use it for the surface
 * and then the PostScript, so the two outputs share their cell geometry.
 */
#include "bromlet/drawing/fields.h"

#include <algorithm>

#include "bromlet/colormap.h"
#include "bromlet/field_cells.h"

namespace bromlet::drawing {

namespace {

bool gridGiven(const float* grid, const float* x, int nx, const float* y, int ny) {
  return grid && x && y && nx >= 1 && ny >= 1;
}

// Progress is told every this many rows or columns.
int progressStride(int ny) { return std::max(ny / 10, 10) + 1; }

void fillCell(Device& dev, const FieldCells& cells, int i, int j) {
  dev.fillCell(cells.left(i), cells.top(j), cells.right(i), cells.bottom(j));
}

}  // namespace

void ShadeField(Device& dev, const float* field, const float* x, int nx, const float* y, int ny, float cm1, float cm2,
                float cm3, float cm4, const std::function<void(int percent)>& progress) {
  // Set ahead of the grid check, so the colour map changes even when there is no grid to draw.
  CMapInitialize(cm3, cm4, cm1, cm2);
  if (!gridGiven(field, x, nx, y, ny)) return;
  const FieldCells cells(x, nx, y, ny);
  const int stride = progressStride(ny);
  const auto tell = [&](int step, int steps) {
    // For ny = 200 the stride is 21, so row 21 reports 100 * 21 / 200 = 10 percent.
    if (progress && step % stride == 0) progress(100 * step / steps);
  };
  if (dev.onScreen()) {
    dev.beginCells();
    int last = -1;
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        const int c = CMapCalColor(field[static_cast<size_t>(j) * nx + i]);
        // The colour is set where it changes along the scan: cells of colours 4, 4, 7 need two
        // calls.
        if (c != last) {
          dev.setColour(c);
          last = c;
        }
        fillCell(dev, cells, i, j);
      }
      tell(j, ny);
    }
    dev.endCells();
  }
  if (dev.ps()) {
    // Steps here are measured against nx, and progress starts over if the surface was drawn first.
    writeShadedField(dev.ps(), cells, field, dev.conventions().psShortColourRepeats, [&](int i) { tell(i, nx); });
  }
}

void EraseField(Device& dev, const float* grid, float threshold, const float* x, int nx, const float* y, int ny,
                int colour) {
  if (!gridGiven(grid, x, nx, y, ny)) return;
  const FieldCells cells(x, nx, y, ny);
  if (dev.onScreen()) {
    dev.setColour(colour);
    dev.beginCells();
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        // Rows lie one after another; widening j first keeps the product from overflowing int on
        // large grids.
        if (cellErased(grid, threshold, static_cast<size_t>(j) * nx + i)) fillCell(dev, cells, i, j);
      }
    }
    dev.endCells();
  }
  if (dev.ps()) writeErasedField(dev.ps(), cells, grid, threshold, colour);
}

}  // namespace bromlet::drawing
