#pragma once
// The drawing state of the main program. The canvas shares the library's
// records: the graphics state mCGS, the axis systems VX and VY, the colour
// table Vcolor, the font table mFS and the text layout dli. The library's
// graphics state names some fields differently from the canvas's use of them:
//
//   frameAfterContour  frame the viewport after contouring
//   gridLines          grid lines at major ticks
//   idle               no interactive pick routine runs (pickIdle)
//   nPalEntries        colours of the last palette load (nColors)
//   fontKind           current font number 1..3
//   sizeScale          factor on symbol sizes (symbolScale)
//   dfltFontSize       size of axis and map-frame labels (labelFontSize)
//   fontFace           family selected last by SetMYFont
//
// What the canvas needs beyond that record lives in mCGSCanvas.
//
// Drawing operations take the canvas painter (null: no screen drawing) and a
// PostScript stream (null: no PostScript); a user point (u, v) lands on the
// pixel (VX.pixel(u), VY.pixel(v)).
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <cstdint>

#include "bromlet/axis_system.h"
#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"

class QPaintDevice;
class QPainter;

namespace qel {

using bromlet::GraphicsState;
using bromlet::mCGS;
using bromlet::mFS;
using bromlet::Vcolor;
using bromlet::VX;
using bromlet::VY;

// PostScript points per centimetre of the page.
inline constexpr float kPointsPerCm = 28.35f;

// The canvas's additions to the graphics state.
struct CanvasGraphicsState {
  int32_t printing = 0;              // the canvas is being printed: viewports to 0.92, fonts to 0.8
  int32_t pageText = 0;              // text at the size a PostScript page of the drawing sets it
  int32_t penStyle = Qt::SolidLine;  // Qt pen style of lines (SetLineStyle)
  float refPageWidth = 29.0f;        // reference page in cm that the canvas is scaled to
  float refPageHeight = 20.2f;
};
extern CanvasGraphicsState mCGSCanvas;

// The colour that pens and brushes take; changed only by SetColor and InitCGS.
extern QColor currentColor;

// The axis systems and both graphics states as they were when it was made,
// which drawing the layout once more for another device changes; restore()
// puts them back.
struct SavedDrawingState {
  bromlet::AxisSystem vx = VX;
  bromlet::AxisSystem vy = VY;
  GraphicsState graphics = mCGS;
  CanvasGraphicsState canvas = mCGSCanvas;

  void restore() const {
    VX = vx;
    VY = vy;
    mCGS = graphics;
    mCGSCanvas = canvas;
  }
};

// The colour of entry index of the colour table, the index brought into the table.
QColor tableColour(int index);

// Sets the state to its start values (lorg, nPalEntries, fontFace and the
// last three colour words untouched) and *colour to black.
void InitCGS(GraphicsState* state, QColor* colour);

// The canvas geometry, set by the host whenever the canvas size changes:
// pixel extent and page length (cm) of each axis, and the whole pixels per cm.
void setCanvasExtent(int pixelWidth, int pixelHeight, float pageWidth, float pageHeight);

// The viewport (offsets and lengths in cm on the page) and the user ranges;
// viewports shrink to 0.92 (and move 1 cm in) while printing.
void SetupUsrSys(float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                 float yOffset);
// SetupUsrSys, then the label font size for the viewport and the viewport clip.
void UsrSys(QPainter* p, float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax,
            float yLength, float yOffset);
// Clips the painter to the current viewport (on) or to the whole canvas.
void ClipVWP(QPainter* p, int on);

// Colour index current (all four colour words) and currentColor its table entry.
void SetColor(int index);
// Fill flag; the painter's background becomes opaque when filling.
void SetDoFill(QPainter* p, int fill);
// Qt pen style of a line-style index: 1 dashed, 2 dotted, 3 and 4 dash-dot, else solid.
void SetLineStyle(int style);
// Label origin 1..9 (any other value centres) and its text-layout factors.
void SetLorgVal(QPainter* p, int lorg);
// Font number 1..3 of mFS at size points (times the font factors) into the painter.
void SetMYFont(QPainter* p, int font, float size);
// The height in pixels of a font of size points: a point is a point of the
// page (1/28.35 cm), so text keeps its place among the lines and symbols of
// the layout at every resolution and on every device, as on paper; times
// the size factor of mFS, 0.8 while printing and 1.25 for the symbol font.
double fontPixelSize(int font, float size);
// A font of family and the style of mFS, pixels high on device.
QFont drawingFont(const char* family, double pixels, const QPaintDevice& device);
// Height in pixels of a font's line.
int GetTextHeight(QFontMetrics metrics);
// Frames the current viewport in a colour index, 2k + 1 pixels thick with
// k = trunc(VX.pixPerPage * 0.015), straddling its border, or 2 pixels (the
// border and the row outside it) where k is 0; screen only.
void FrameVWP(QPainter* p, int colour);

// Appends an entry to the key ring of the interactive routines (read with
// bromlet::KBGetKey); a full ring beeps and drops the entry.
void KBAddKey(int type, int one, int two);

// Antialiased drawing from here to the painter's next restore, with the
// painter's integer points at the centres of the pixels that aliased
// drawing would set: lines, curves, contours and coastlines are smooth,
// while fills, symbols, frames and saved pixels stay exact.
void smoothLines(QPainter* p);

// A pen of the current colour, of width pixels and the given Qt style.
QPen currentPen(int width, Qt::PenStyle style = Qt::SolidLine);

}  // namespace qel
