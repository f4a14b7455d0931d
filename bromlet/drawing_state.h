#pragma once
// The drawing state of the library: the graphics state mCGS, the user
// coordinate systems VX and VY (axis_system.h), the current colour, and the
// thin wrappers around pens, brushes, palettes and clipping that every other
// drawing routine uses.
//
// Three kinds of units: back-buffer pixels (integers, y growing downwards),
// page units (the host divides the back buffer into a page of VX's and VY's
// page length, centimetres in practice) and user units along each axis.
//
// Drawing operations take the device to draw on as a RasterSurface* (null:
// no device). The library's raster back end (bromlet/draw, in libBromlet)
// defines RasterSurface and the operations marked "back end" below; a
// program with a drawing layer of its own defines them itself. The other
// routines only compute and belong to every program that links the library's
// core.
#include <cstdint>

#include "bromlet/axis_system.h"

namespace bromlet {

class RasterSurface;
class Palette;

// Metrics of the current font; height is the character cell height in pixels.
struct TextMetric {
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
};

// The graphics state (one instance, mCGS). A value-initialised record is the
// all-zero record that InitCGS starts from.
struct GraphicsState {
  int32_t clipToViewport = 0;     // UsrSys, FrameVWP, axes and colour bar end with the viewport clip
  int32_t frameAfterContour = 0;  // contouring frames the viewport when done
  int32_t gridLines = 0;          // axis routines draw grid lines at labelled ticks
  int32_t frameText = 0;          // DrawString outlines the text box
  int32_t doFill = 0;             // fill symbols, polygons and text boxes
  int32_t idle = 0;               // 0 while an interactive routine runs
  int32_t hostFlag = 0;           // kept by InitCGS; not read by the library
  int32_t horzSizeMM = 0;         // physical size of the device in mm
  int32_t vertSizeMM = 0;
  int32_t cxFullScreen = 0;  // system metrics
  int32_t cyFullScreen = 0;
  int32_t cyCaption = 0;
  int32_t cyMenu = 0;
  int32_t cxFrame = 0;
  int32_t cyFrame = 0;
  int32_t cxVScroll = 0;
  int32_t cyHScroll = 0;
  int32_t colorIndex[4] = {};  // the first is the current colour index
  int32_t colorMode = 0;       // 0: palette-relative colours from VCR; 1: RGB from Vcolor
  int32_t nPalEntries = 0;     // entries of the colour table
  int32_t nDeviceColors = 0;
  int32_t lineWidth = 0;  // pen width in pixels of symbols, boxes, axes, text frames
  int32_t lineStyle = 0;  // pen style 0..4 of world-map outlines
  int32_t textAngle = 0;  // current font angle in tenths of a degree
  int32_t fontKind = 0;   // 1 text font, 2 symbol font
  int32_t lorg = 0;       // label origin 0..8
  float sizeScale = 0;    // factor on symbol sizes, font heights, arrow lengths, axis lengths
  float dfltFontSize = 0;  // font size of axis labels, titles, colour-bar labels
  float fontSize = 0;      // size of the current font
  double cosAngle = 0;     // of the current text angle
  double sinAngle = 0;
  TextMetric textMetric;
  uint32_t color = 0;  // current colour value (palette-relative or RGB, after colorMode)
  char fontFace[81] = {};
  char paletteName[259] = {};  // "DUMMY": built-in palette; "DIB Palette": from a bitmap
};

extern GraphicsState mCGS;

// Colour values: red in the low byte, then green, then blue; with this flag
// set instead, the low bits are an entry of the selected palette.
inline constexpr uint32_t kPaletteIndexFlag = 0x01000000u;
constexpr uint32_t rgbColor(int r, int g, int b) {
  return static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
         (static_cast<uint32_t>(b & 0xFF) << 16);
}

// Pen styles (lStyle) and the null pen.
enum PenStyle { kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenDashDot = 3, kPenDashDotDot = 4, kPenNull = 5 };

// A pen and a brush as selected into a device.
struct Pen {
  int32_t style = kPenSolid;
  int32_t width = 1;  // pixels; 0 draws the thinnest line
  uint32_t color = 0;
};
struct Brush {
  uint32_t color = 0;
  bool hollow = false;  // draws no fill
};
inline constexpr Pen kBlackPen{kPenSolid, 1, 0x000000u};
inline constexpr Pen kWhitePen{kPenSolid, 1, 0xFFFFFFu};
inline constexpr Brush kBlackBrush{0x000000u, false};
inline constexpr Brush kWhiteBrush{0xFFFFFFu, false};
inline constexpr Brush kHollowBrush{0, true};

// The stock black pen and brush (initBromlet), pen and brush saved for a
// moment by the string, colour-bar and shading routines, and slots for the
// host (not used by the library).
extern Pen hBP;
extern Brush hBB;
extern Pen hOP;
extern Brush hOB;
extern Pen hCP;
extern Brush hCB;
extern void* hOF;

// --- Computations (core) ---------------------------------------------------

// Truncation toward zero of a pixel position, held within the 32-bit range
// (0 for no number).
int32_t truncToPixel(double p);

// User coordinate system: x range xmin..xmax onto a viewport xlen page units
// long, xoff from the page's left edge; y likewise from the bottom edge.
// Lengths and offsets are multiplied by sizeScale in the recorded fields, the
// pixel positions use them unscaled. An empty user range (min = max) maps
// onto the viewport as a range of one unit, so that nothing divides by zero.
void SetupUsrSys(float xmin, float xmax, float xlen, float xoff, float ymin, float ymax, float ylen, float yoff);

// Font size of axis labels and titles for a viewport of w x h page units;
// about 17.1 for a viewport that fills a 29 x 20.2 page. 12 while the host
// has set no page lengths.
float DfltFontSize(float w, float h);

// Pixel width of line-width index 0..5 (page widths 0.005, 0.025, 0.055,
// 0.11, 0.22, 0.4 in *pageWidth): at least the index for 1..3, and 3 above.
// Any other index gives 1 pixel and a page width of 0.05.
int PixelLineWidth(int index, float* pageWidth);

// Makes colour index current: all four colour indices, and the colour value
// VCR[index] in colour mode 0 or Vcolor[index] as RGB in mode 1. An index
// outside the table 0..255 leaves the colour value as it was.
void SetColor(int index);
void SetColorMode(int mode);
// SetColor of the colour map's colour of value (CMapCalColor).
void SetZColor(float value);

// --- Back end ----------------------------------------------------------------

// Zeroes the state (keeping hostFlag) and sets its defaults; with a device
// also the device's physical size and colour count.
void InitCGS(RasterSurface* hdc, GraphicsState* state);
// Clears the back buffer hdcMem to white and resets the drawing state
// between plots: user units = back-buffer pixels over the whole page.
void InitmemDC();
// SetupUsrSys, then the default font size of the viewport and the viewport
// clip (or none) after clipToViewport.
void UsrSys(RasterSurface* hdc, float xmin, float xmax, float xlen, float xoff, float ymin, float ymax, float ylen,
            float yoff);
// Clip to the viewport (on) or to the whole back buffer.
void ClipVWP(RasterSurface* hdc, int on);
// Frames the viewport, 2h + 1 pixels thick with h = trunc(VX.pixPerPage * 0.015).
void FrameVWP(RasterSurface* hdc, int colorIndex);
// doFill = on; the device's background becomes opaque when on, transparent otherwise.
void SetDoFill(RasterSurface* hdc, int on);

// Pens, brushes and palettes; a null device skips the selection.
Pen SelectMyPen(RasterSurface* hdc, int style, int width, uint32_t color);
Brush SelectMyBrush(RasterSurface* hdc, uint32_t color);
// Colour mode 0 only: selects the palette as the device's foreground palette.
void SelectMyPalette(RasterSurface* hdc, const Palette* palette);
// Select the stock black pen / white brush / default palette (mode 0 only) back.
void ResetMyPen(RasterSurface* hdc, const Pen& pen);
void ResetMyBrush(RasterSurface* hdc, const Brush& brush);
void ResetMyPalette(RasterSurface* hdc);
// Select hBP / hBB back; select the palette when it is not null.
void RestorePen(RasterSurface* hdc, const char* caller);
void RestoreBrush(RasterSurface* hdc, const char* caller);
void RestorePalette(RasterSurface* hdc, const Palette* palette, const char* caller);

}  // namespace bromlet
