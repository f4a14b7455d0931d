#pragma once
// The colour bar of a colour-shaded plot: 199 coloured bands from the lowest
// to the highest value of the colour map right of the window's viewport, a
// triangle below and above for values outside the range, numeric labels and
// a title; its range can be dragged interactively, and the same colours
// appear as swatches in owner-drawn colour lists.
#include <string>

namespace bromlet {

class RasterSurface;
class PostScriptFile;

inline constexpr int kColorBarBands = 199;

// Where the bar of DrawColorBar goes and how it is labelled.
struct ColorBarGeometry {
  float labelSize = 0;  // max(0.8 * font size, 7)
  float titleSize = 0;  // 1.15 * label size
  float start = 0;      // labels at start + i * spacing, i = firstLabel..lastLabel
  float spacing = 0;
  int firstLabel = 0;
  int lastLabel = -1;
  float bw = 0;    // bar width in user x units
  float xll = 0;   // bar from xll to xur (user x)
  float xur = 0;
  float dely = 0;  // band height in user y units
  float dz = 0;    // value step of a band
  int bp = 0;      // bar width in pixels
  int barLeft = 0;  // bar columns barLeft..barRight (right exclusive)
  int barRight = 0;
  float dp = 0;  // band height in pixels (negative: upwards)
  float labelX = 0;
  float titleX = 0;
  float titleY = 0;
};

// Item record of an owner-drawn list item whose value is a colour index.
struct DrawItemRecord {
  RasterSurface* hdc = nullptr;
  int itemAction = 0;         // kDrawEntireItem: draw the whole item
  int rcItem[4] = {};         // left, top, right, bottom
  int itemData = 0;           // colour index; -1 "none", -2 "automatic"
};
inline constexpr int kDrawEntireItem = 1;

// --- Computations (core) ---------------------------------------------------

// The geometry for a window of user x range x1..x2 and x length windowLength
// (page units), the bar from y1 to y2, the values zmin..zmax; reads VX and VY.
ColorBarGeometry colorBarGeometry(float fontSize, float x1, float x2, float windowLength, float y1, float y2,
                                  float zmin, float zmax);
// The label of index i when it lies on the bar (within 2% of it): its text
// and user y; false when it lies off the bar.
bool colorBarLabel(const ColorBarGeometry& g, int i, float y1, float y2, float zmin, float zmax, std::string* text,
                   float* y);

// --- Back end ----------------------------------------------------------------

// The ColorBar block, as the library writes it, for the colour map Vcmap set up for zmin..zmax.
void writeColorBarPostScript(PostScriptFile* ps, const ColorBarGeometry& g, const char* title, float y1, float y2,
                             float zmin, float zmax);

// Sets the colour map (zmin, zmax, stretch1, stretch2) and draws the bar on
// the device and/or writes it to PostScript.
void DrawColorBar(RasterSurface* hdc, PostScriptFile* ps, const char* title, float fontSize, float x1, float x2,
                  float windowLength, float y1, float y2, float zmin, float zmax, float stretch1, float stretch2);
// Drags the ends of the bar drawn for the current window; the key that ended
// it, 13 (accept) or 27 (abort). *zlo, *zhi keep the last values shown.
int ZoomColorBar(float* zlo, float* zhi, int decimals);
// A colour swatch for a list item, with its index written on it when showNumber.
void ODADrawColorRect(const DrawItemRecord* item, int showNumber);

}  // namespace bromlet
