#pragma once
// Edits of the palette that redraw it: writing the selected curve into the
// colour scale, dragging a control point, and changing colours with the
// colour chooser.
#include <cstdint>

namespace bromlet {
class RasterSurface;
}

namespace tintra {

// Evaluates the selected curve into the scale (evaluateSelectedCurve), draws
// the colour scale into hdc (the back buffer) and repaints the graph window.
void EvalChannelCurve(bromlet::RasterSurface* hdc);

// A drag step to graph-window client pixel (x, y): the dragged control point
// of the selected channel moves by the distance from the drag anchor in user
// units of the current coordinate system, the anchor moves to the new
// back-buffer position, and the curve is evaluated.
void MoveControlPoint(bromlet::RasterSurface* hdc, int x, int y);

// The 16 colours the colour chooser offers for entry e: the entry's fixed
// row, or entries e - 8 .. e + 7 for a scale entry. -1 when e lies in no row.
int customColourBase(int e);

// Takes the 16 custom colours (bytes) back into entries base .. base + 15:
// an entry whose red, green or blue differs by more than 0.005 from the
// colour's byte / 255 takes all three. The number of entries changed.
int applyCustomColours(int base, const uint8_t (*colours)[3]);

// Colour-chooser edit of the 16 colours around entry e (customColourBase):
// the entry's cell is outlined in red, the chooser opens with the entry's
// colour and the 16 colours as its custom colours, and on OK the custom
// colours are taken back. The palette rows are redrawn in every case.
void PickColorEntry(bromlet::RasterSurface* hdc, int e);

}  // namespace tintra
