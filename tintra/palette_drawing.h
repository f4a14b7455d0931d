#pragma once
// Drawing the palette into the library's back buffer: four rows of 16 fixed
// colours, the colour-scale bar and the empty intensity plot with its axes;
// and, on the graph window at each paint, the three intensity curves and
// the control points of the selected curve. The row records written here
// are what the mouse hit tests read.
#include <cstdint>

namespace bromlet {
class RasterSurface;
}

namespace tintra {

// One row of entries in back-buffer pixels (x from left up to right
// exclusive, y from top to bottom inclusive).
struct RowGeometry {
  int first = 0;
  int count = 0;
  int left = 0;
  int right = 0;
  int cellWidth = 0;  // (right - left) / count
  int bottom = 0;
  int top = 0;
};

// Rows 0..3 of fixed colours, then the colour scale.
inline constexpr int kRowRecords = 5;
inline constexpr int kScaleRow = 4;
extern RowGeometry theRows[kRowRecords];
void resetRowGeometry();

// The page of the back buffer in page units.
inline constexpr float kPageWidth = 29.0f;
inline constexpr float kPageHeight = 20.2f;
// What the palette's drawing covers, from the back buffer's lower left
// corner (page units): the intensity plot ends 26.5 units across and 17
// up, its labels reach a little beyond.
inline constexpr float kDrawingWidth = 27.5f;
inline constexpr float kDrawingHeight = 17.6f;

// Colour value of a palette entry (its bytes).
uint32_t entryColor(int entry);

// The palette: back buffer cleared to the 3-D light colour, the fixed rows,
// the colour scale, the intensity plot's axes; then the graph window is
// repainted. Leaves the intensity plot as the current coordinate system.
void DrawPaletteRows(bromlet::RasterSurface* hdc);
// The colour-scale bar and the white intensity plot.
void DrawColorScale(bromlet::RasterSurface* hdc);
// One intensity curve of the scale on a window surface, in the colour,
// shifted by the scroll offsets.
void DrawChannelLine(bromlet::RasterSurface* hdc, const float* intensities, uint32_t color);
// The selected curve's control points on a window surface.
void DrawControlPoints(bromlet::RasterSurface* hdc);

// The entry whose cell holds back-buffer pixel (x, y): the first row record
// that contains it decides; -1 when none does.
int entryAtPixel(int x, int y);
// The row record that holds entry e; null when none.
const RowGeometry* rowOfEntry(int e);
// A closed 1-pixel red outline around entry e's cell of its row.
void outlineEntryCell(bromlet::RasterSurface* hdc, const RowGeometry& row, int e);

}  // namespace tintra
