#pragma once
// Fonts and the text layout of the library: every text is measured first, a
// box is placed around it after a label-origin code and an angle, and the
// characters are then drawn one by one along the rotated baseline. In-line
// escapes: "~#" text font, "~$" symbol font, "~_c" subscript c (0.7 size,
// 0.08 line heights down), "~^c" superscript c (0.4 line heights up); any
// other "~" is drawn as it stands.
//
// Font sizes are in units of 0.04 page units; the per-character extents of
// the text being laid out go to the point buffer Vfp (width at 2k, height at
// 2k + 1), so a text holds at most kPointBufferPoints output characters;
// further characters are neither measured nor drawn.
#include <cstdint>

namespace bromlet {

class RasterSurface;

struct FontSet {
  float sizeFactor = 0;    // multiplies every font height
  int32_t weightIndex = 0;  // into the weights 300, 400, 500, 700; 3 is bold
  int32_t italic = 0;
  int32_t underline = 0;
  int32_t strikeOut = 0;
  char textFace[81] = {};    // face of font kind 1
  char symbolFace[81] = {};  // face of font kind 2
  char psFontName[81] = {};  // PostScript font name
};

struct IntPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// The layout of the last text measured (the global dli).
struct TextLayout {
  IntPoint box[5];  // the text box as a closed outline in back-buffer pixels
  double boxX[5] = {};
  double boxY[5] = {};
  double width = 0;        // text width in pixels, margin included
  double lineHeight = 0;   // (1 + lineExtra) * charHeight
  double charSpacing = 0;  // factor on the margin width (1.0)
  double lineExtra = 0;    // extra line height as a fraction of the character height (0.2)
  double lorgX = 0;        // label-origin offsets as fractions of width and line height
  double lorgY = 0;
  double charHeight = 0;  // character cell height of the text font at full size
  float curX = 0;         // drawing position on the baseline, in pixels
  float curY = 0;
  float baseShift = 0;  // vertical shift of the whole text in line heights
};

extern FontSet mFS;
extern TextLayout dli;
// Device into which SetMYFont last selected a font, and how many it selected.
extern RasterSurface* VCFontHDC;
extern int VCFontSelects;

// Font kinds of SetMYFont.
inline constexpr int kTextFont = 1;
inline constexpr int kSymbolFont = 2;

// --- Computations (core) ---------------------------------------------------

// Faces "Arial" and "Symbol", PostScript name "Helvetica", size factor 1,
// bold, neither italic, underlined nor struck out.
void SetDfltFont(FontSet* fonts);
// psFontName from the text face and the style: the Times, Courier or
// Helvetica family with its bold, italic/oblique variants; a plain face keeps
// "Helvetica".
void SetPSFontName(FontSet* fonts);

// Offsets of a label-origin code as fractions of the text width (x) and line
// height (y): 1 top centre, 2 bottom centre, 3 top right, 4 bottom right,
// 5 top left, 6 bottom left, 7 middle right, 8 middle left, others centre.
void lorgOffsets(int code, double* x, double* y);

// Completes a measured layout: adds the margin (the width of an "I") to
// layout.width and places the box and the start position for the anchor
// pixel (xp, yp), the text angle and the label-origin offsets in layout.
void placeTextBox(TextLayout& layout, double xp, double yp, double margin, double angleDegrees, bool italic);

// --- Back end ----------------------------------------------------------------

// Creates the font of kind 1 or 2 at size (0.04 page units), angle in tenths
// of a degree, and selects it into the device (none: nothing happens).
void SetMYFont(RasterSurface* hdc, int kind, float size, int angle);
// Label origin: mCGS.lorg, the layout offsets and the device's text alignment.
void SetLorgVal(RasterSurface* hdc, int code);
// pass 0 measures text at user point (x, y) and places its box in dli;
// pass 1 draws it from there, angle in degrees.
void ScanString(RasterSurface* hdc, const char* text, float x, float y, float angle, float size, int pass);
// Measures (pass 0) or draws (pass 1) one character, shifted by shift line
// heights; advance moves the drawing position by its measured width k.
void CharOut(RasterSurface* hdc, char c, float shift, int pass, int advance, int k);

}  // namespace bromlet
