#pragma once
// Drawing operations: point symbols, curves, polylines and polygons in user
// coordinates, arrows, text with frame and background, the rubber-band box
// of the interactive zooms and bitmaps from files. Most of them can write
// the same figure to PostScript at the same time (ps null: no PostScript;
// hdc null: PostScript only where the operation allows it).
//
// Points come as x and y arrays of n user values of the current VX and VY;
// a point with x or y equal to xmiss is skipped by the symbol operations
// (DrawCurve takes its missing value as an argument), and so is a point that
// is no number. Sizes are in page units times mCGS.sizeScale; colour, pen
// width and fill are mCGS's color, lineWidth and doFill.
//
// Symbols 1..8 (szsymbName, szPSsymbName): 1 dots, 2 squares, 3 diamonds,
// 4 triangles, 5 inverted triangles, 6 stars, 7 crosses (x), 8 pluses.
//
// All operations here belong to the back end.

namespace bromlet {

class RasterSurface;
class PostScriptFile;

void DrawDots(RasterSurface* hdc, const float* x, const float* y, int n, float size);
void DrawSquares(RasterSurface* hdc, const float* x, const float* y, int n, float size);
void DrawDiamonds(RasterSurface* hdc, const float* x, const float* y, int n, float size);
void DrawTriangles(RasterSurface* hdc, const float* x, const float* y, int n, float size);
void DrawInvTriangles(RasterSurface* hdc, const float* x, const float* y, int n, float size);
void DrawStars(RasterSurface* hdc, const float* x, const float* y, int n, float size);
void DrawCrosses(RasterSurface* hdc, const float* x, const float* y, int n, float size);
void DrawPluses(RasterSurface* hdc, const float* x, const float* y, int n, float size);

// Symbol 1..8 at every point; in PostScript "<x> <y> <size * 10> <name>"
// lines after "very_thin_line", the symbol clamped to 1..8.
void DrawSymbols(RasterSurface* hdc, PostScriptFile* ps, const float* x, const float* y, int n, int symbol,
                 float size);
// A line through the points that differ from missing (line-width index
// 0..5, negative: no line), then symbol 1..8 of a tenth of symbolSize.
void DrawCurve(RasterSurface* hdc, PostScriptFile* ps, const float* x, const float* y, int n, float missing,
               int symbol, float symbolSize, int widthIndex);
// The pieces of the polyline inside xmin..xmax, ymin..ymax, projected onto
// the map (Project) when project is set; drawn with the device's pen.
void DrawClippedPolyline(RasterSurface* hdc, PostScriptFile* ps, const float* x, const float* y, int n, float xmin,
                         float xmax, float ymin, float ymax, int project);
// Polygon (mode bit 2: filled) and/or polyline (mode bit 1) of at most
// kPointBufferPoints points with the device's pen and brush; with project
// set the caller's points are projected in place first.
void DrawPoly(RasterSurface* hdc, PostScriptFile* ps, float* x, float* y, int n, int project, int mode);
// An arrow centred on (x, y), length in page units, angle in degrees
// counter-clockwise from the page's x axis, with the device's pen.
void DrawArrow(RasterSurface* hdc, float x, float y, float length, float angle);
// Arrows whose |length| exceeds 0.05, in the current colour and lineWidth.
void DrawArrows(RasterSurface* hdc, const float* x, const float* y, const float* length, const float* angle, int n);
// Outline of a pixel rectangle in the current colour and lineWidth.
void DrawBox(RasterSurface* hdc, int left, int top, int right, int bottom);
// Text at user point (x, y) with the current label origin, angle in
// degrees, size in 0.04 page units; a white box behind it when doFill, its
// outline when frameText.
void DrawString(RasterSurface* hdc, const char* text, float x, float y, float angle, float size);
// Text with its own label origin, text colour, background colour and frame
// (colour indices; a background or frame outside the loaded entries, or a
// frame width index of 0, is left out).
void DrawStringEx(RasterSurface* hdc, const char* text, float x, float y, float angle, float size, int lorg,
                  int textColor, int backgroundColor, int frameColor, int frameWidth);
// The red rubber-band box between user corners (x1, y1) and (x2, y2) on the
// drawing window, erasing the box shown before; x1 = -1.0e10 only erases.
// Handles (4 x 4 squares) at the middles of the top and bottom edges, and
// with handleMode 1 also at the corners and the middles of the sides.
void DrawZoomBox(float x1, float y1, float x2, float y2, int handleMode, int showHandles);
// A bitmap file (BMP) stretched into the pixel rectangle; with usePalette on
// a device of at most 256 colours its colour table becomes the library palette.
void DrawDIB(RasterSurface* hdc, const char* file, int left, int top, int right, int bottom, int usePalette);

}  // namespace bromlet
