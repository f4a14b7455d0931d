// Shaded and erased fields on the raster surface and in PostScript.
#include <algorithm>

#include "bromlet/colormap.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/field_cells.h"
#include "bromlet/field_drawing.h"
#include "bromlet/interactive.h"
#include "bromlet/postscript.h"

namespace bromlet {

namespace {

bool gridGiven(const float* grid, const float* x, int nx, const float* y, int ny) {
  return grid && x && y && nx >= 1 && ny >= 1;
}

// A cell as the platform fills a rectangle: right and bottom edges left out,
// so the right edge column is added and the bottom edge row belongs to the
// cell below.
void fillCell(RasterSurface* hdc, const FieldCells& cells, int i, int j, const Brush& brush) {
  hdc->fillRect(cells.left(i), cells.top(j), cells.right(i) + 1, cells.bottom(j), brush);
}

// Progress is shown every this many rows or columns.
int progressStride(int ny) { return std::max(ny / 10, 10) + 1; }

}  // namespace

void EraseField(const float* grid, float threshold, const float* x, int nx, const float* y, int ny, int colour,
                RasterSurface* hdc, PostScriptFile* ps) {
  if (!gridGiven(grid, x, nx, y, ny)) return;
  const FieldCells cells(x, nx, y, ny);
  if (hdc) {
    SelectMyPalette(hdc, hMYpal);
    SetColor(colour);
    const Brush brush = SelectMyBrush(hdc, mCGS.color);
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        if (cellErased(grid, threshold, static_cast<size_t>(j) * nx + i)) fillCell(hdc, cells, i, j, brush);
      }
    }
    ResetMyBrush(hdc, brush);
    ResetMyPalette(hdc);
  }
  if (ps) writeErasedField(ps, cells, grid, threshold, colour);
}

void ShadeField(const float* field, const float*, const float*, const float* x, int nx, const float* y, int ny,
                float cm1, float cm2, float cm3, float cm4, RasterSurface* hdc, PostScriptFile* ps) {
  HostWindow* progress = MyProgressBar(100, 1);
  CMapInitialize(cm3, cm4, cm1, cm2);
  if (gridGiven(field, x, nx, y, ny)) {
    const FieldCells cells(x, nx, y, ny);
    const int stride = progressStride(ny);
    if (hdc) {
      SelectMyPalette(hdc, hMYpal);
      int last = -1;
      Brush brush = hBB;
      for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
          const int c = CMapCalColor(field[static_cast<size_t>(j) * nx + i]);
          SetColor(c);
          if (c != last) {
            brush = SelectMyBrush(hdc, mCGS.color);
            last = c;
          }
          fillCell(hdc, cells, i, j, brush);
        }
        if (j % stride == 0) SetProgressBarPos(progress, 100 * j / ny);
      }
      ResetMyBrush(hdc, brush);
      ResetMyPalette(hdc);
    }
    if (ps) {
      writeShadedField(ps, cells, field, false, [&](int i) {
        if (i % stride == 0) SetProgressBarPos(progress, 100 * i / nx);
      });
    }
  }
  RemoveProgressBar(progress);
}

}  // namespace bromlet
