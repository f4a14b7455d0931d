#pragma once
// Private copies of library routines that the collection store calls and
// that are being written elsewhere in the library (fitting and geometry,
// seawater). Same names and signatures as the library's; this file goes
// away when the collection store is linked with the finished library.

namespace bromlet {

// indx = the 0-based indices of arr[0..n-1] in ascending order of value
// (index-table heapsort); n = 1 gives indx[0] = 0, n < 1 leaves indx alone.
void indexx(int n, float* arr, int* indx);

// 1 when (px, py) lies inside the polygon of n vertices (the last repeating
// the first), else 0. Vertices whose y equals py are moved by a relative
// 1.0e-6 in the caller's arrays first.
int MyPtInPolygon(float* xs, float* ys, int n, float px, float py);

// v rounded to nd decimals; magnitudes up to 10^nd are returned unchanged.
double roundf(float v, int nd);

// Depth in m of pressure P (dbar) at a latitude (degrees).
double calDepth(float P, float latitude);
// Pressure in dbar of a depth (m) at a latitude (degrees).
double calPress(float depth, float latitude);
// Potential temperature (deg C) of water at (P dbar, T deg C, S) brought to PR dbar.
double theta(float P, float T, float S, float PR);

}  // namespace bromlet
