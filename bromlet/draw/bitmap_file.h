#pragma once
// The bitmap drawing behind DrawDIB, on bytes already in memory.
#include <cstddef>

namespace bromlet {

class RasterSurface;

// Draws the bitmap file held in data[0..size) as DrawDIB draws a file:
// nothing, silently, unless its headers are sound and its pixels lie within
// the bytes.
void drawBitmapBytes(RasterSurface* hdc, const unsigned char* data, size_t size, int left, int top, int right,
                     int bottom, int usePalette);

}  // namespace bromlet
