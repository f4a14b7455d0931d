#pragma once
// Axes of a plot: an x axis below and a y axis left of the viewport, each
// with small ticks, thicker labelled ticks, numeric labels and a title (and
// for x a plot title above the viewport). Map windows use the same routines
// with graduated map frames and longitude and latitude labels (flags bit 1).
// Ticks and labels sit at start + i * spacing for whole numbers i. AutoScale
// (autoscale.h) proposes a nice range and spacings.
#include <string>

namespace bromlet {

class RasterSurface;

// Flags of XAxisLabels and YAxisLabels.
inline constexpr int kMapAxis = 1;          // graduated map frame, geographic labels
inline constexpr int kHorizontalLabels = 2;  // y labels written horizontally

// --- Computations (core) ---------------------------------------------------

// The label index range *first..*last for labels every *spacing from start
// over minimum..maximum, coarsened (at most twice) to about one label per
// page unit of an axis length page units long; *spacing becomes the
// coarsened spacing. A spacing of 0 (or no number) gives the empty range
// 0..-1; a non-positive length does not coarsen.
void SetAxisAnnotationPos(int* first, int* last, float* spacing, float start, float minimum, float maximum,
                          float length);

// The tick indices i with start + i * tic between lo and hi (as the axis
// routines count them: trunc((lo - start) / tic) .. trunc((hi - start) / tic),
// in increasing order). False when tic is 0 or not a number, or when there
// would be more than kMaxAxisTicks ticks (they would merge into a bar).
inline constexpr int kMaxAxisTicks = 20000;
bool axisTickRange(float lo, float hi, float start, float tic, int* first, int* last);

// The significant digits that tell label v apart from its neighbours
// spacing away: six as "%g" writes, more where the integer part takes them
// (days near 34000 labelled every hour), at most the nine a float holds.
int labelDigits(float v, float spacing);
// Label text of value v on an axis labelled every spacing: "%g" trimmed,
// with as many significant digits beyond six as neighbouring labels need,
// and values within 1e-5 spacings of 0 written as "0".
std::string axisLabelText(float v, float spacing);

// --- Back end ----------------------------------------------------------------

// x axis along user y, ticks every tic and labels every ltic from start, an
// axis title below and a plot title above the viewport.
void XAxisLabels(RasterSurface* hdc, float y, float start, float tic, float ltic, const char* xtitle,
                 const char* title, int flags);
// y axis along user x; the distance of the title from the axis in page units.
double YAxisLabels(RasterSurface* hdc, float x, float start, float tic, float ltic, const char* title, int flags);
// XAxisLabels with flags 0.
void XAxLabels(RasterSurface* hdc, float y, float start, float tic, float ltic, const char* xtitle, const char* title);
// XAxisLabels with empty titles and flags kMapAxis.
void XMapLabels(RasterSurface* hdc, float y, float start, float tic, float ltic);
// YAxisLabels with flags 0.
void YAxLabels(RasterSurface* hdc, float x, float start, float tic, float ltic, const char* title);
// YAxisLabels with horizontal labels; its result.
double YAxLabelsH(RasterSurface* hdc, float x, float start, float tic, float ltic, const char* title);
// YAxisLabels with an empty title and flags kMapAxis | kHorizontalLabels.
void YMapLabels(RasterSurface* hdc, float x, float start, float tic, float ltic);

}  // namespace bromlet
