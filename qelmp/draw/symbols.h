#pragma once
// Point symbols and polygons on the canvas and in PostScript. Symbol sizes
// are in centimetres (times mCGS.sizeScale on the screen); points whose x or
// y is the missing value xmiss are skipped. Symbols are filled when doFill is
// set and outlined with the current colour at mCGS.lineWidth pixels.
#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

// Symbol kinds of DrawSymbols (their PostScript procedures in szPSsymbName).
enum SymbolKind {
  kSymbolDot = 1,
  kSymbolSquare = 2,
  kSymbolDiamond = 3,
  kSymbolTriangle = 4,
  kSymbolInvTriangle = 5,
  kSymbolStar = 6,
  kSymbolCross = 7,
  kSymbolPlus = 8,
};

void DrawDots(QPainter* p, const float* x, const float* y, int n, float size);
void DrawSquares(QPainter* p, const float* x, const float* y, int n, float size);
void DrawDiamonds(QPainter* p, const float* x, const float* y, int n, float size);
// Upward triangles: base 0.4 of the size below the point, apex 0.6 above.
void DrawTriangles(QPainter* p, const float* x, const float* y, int n, float size);
void DrawInvTriangles(QPainter* p, const float* x, const float* y, int n, float size);
// A cross over a plus.
void DrawStars(QPainter* p, const float* x, const float* y, int n, float size);
void DrawCrosses(QPainter* p, const float* x, const float* y, int n, float size);
void DrawPluses(QPainter* p, const float* x, const float* y, int n, float size);

// Symbols of a kind 1..8 at n user points: on the screen for kinds 1..8, in
// PostScript ("x y 10*size name" lines after "very_thin_line") with the kind
// held to 1..8. A size <= 0 draws and writes nothing.
void DrawSymbols(QPainter* p, PostScriptStream* ps, const float* x, const float* y, int n, int kind, float size);

// Path modes of DrawPoly.
enum PolyMode { kPolyPathOnly = 0, kPolyOutline = 1, kPolyFill = 2, kPolyFillOutline = 3 };
// A polygon of n user points (longitude/latitude
// projected in place first when project is set): filled (odd-even) with the
// painter's brush and/or outlined with its pen, pixels held to +-32760; in
// PostScript "np", a "M" and relative "R" steps (none for a step of zero),
// then "Fill" and/or "stroke" (neither for kPolyPathOnly).
void DrawPoly(QPainter* p, PostScriptStream* ps, float* x, float* y, int n, int project, int mode);

}  // namespace qel
