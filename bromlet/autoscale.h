#pragma once
// Rounded axis ranges with their tick spacings, for axes and for the layout
// files of gridded fields.

namespace bromlet {

// For the value range a..b (either order): *min, *max = the range rounded
// outwards to whole minor ticks, *start = the first labelled tick inside it,
// *tic = the minor and *ltic = the labelled tick spacing (tic = ltic / 2).
// A reversed range (b < a) gives a reversed rounded range and negative
// spacings; an empty range (a = b) gives a - 1 .. a + 1 with spacings 0.1 and
// 0.5. All results are single precision.
void AutoScale(float a, float b, float* min, float* max, float* start, float* tic, float* ltic);

}  // namespace bromlet
