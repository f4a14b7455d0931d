#pragma once
// Lines through user points, arrows, the default font size of a viewport and
// the search for an installed font family.
#include <cstddef>

#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

// A line through the points (those with x or y equal to missing left out)
// in the pixel width of a line-width index 0..5 (no line for an index below
// 0 or fewer than two points), then symbols of kind 1..8 of symbolSize tenths
// of a cm. Callers pass the painter or the stream, one at a time.
void DrawCurve(QPainter* p, PostScriptStream* ps, const float* x, const float* y, int n, float missing,
               int symbol, float symbolSize, int widthIndex);

// Arrows centred on the user points, length[i] cm long (times the size
// scale; a negative length turns the arrow round, |length| <= 0.05 draws
// none) at angle[i] degrees counter-clockwise; screen only.
void DrawArrows(QPainter* p, int n, const float* x, const float* y, const float* length, const float* angle);

// Font size in points of axis labels and titles for a viewport of width x
// height cm: about 17.1 for one that fills the reference page, smaller on
// pages taller or wider than the reference page.
double DfltFontSize(float width, float height);

// Copies into out (room for capacity bytes) the first installed font family
// whose name contains text in any case, else the first one containing a
// stand-in family of the face text names, else the first family; out is left
// as it is when no family is installed.
void FindFontFamily(char* out, std::size_t capacity, const char* text);

}  // namespace qel
