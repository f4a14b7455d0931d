#pragma once
// Heights of the sea floor from the installation's bathymetry grids, and the
// Carter correction of echo-sounded depths. The caller opens the grid files
// (std::fopen "rb" for the raw grids, OpenEtopoFileEx for "ETOPO01" grids)
// and keeps the handles.
#include <cstdint>
#include <cstdio>

#include "bromlet/byteorder.h"

namespace bromlet {

// Returned for a cell that cannot be read (no file, a short file).
inline constexpr int16_t kNoHeight = INT16_MIN;

// The header of a grid with the "ETOPO01" magic (32 bytes, in the byte
// order of the file), plus the row count that the file's size gives and
// that byte order.
struct EtopoGrid {
  char magic[8] = {};            // "ETOPO01" and a NUL
  float lonSpacing = 0;          // offset 8: degrees per column (not used here)
  float lonCellsPerDegree = 0;   // offset 12
  int32_t columns = 0;           // offset 16: cells per row
  float southPlus90 = 0;         // offset 20: southern reference latitude + 90 (the row spacing)
  float latCellsPerDegree = 0;   // offset 24
  int32_t reserved = 0;          // offset 28
  int32_t rows = 0;              // whole rows of cells after the header
  ByteOrder order = ByteOrder::Little;
};
inline constexpr int kEtopoHeaderBytes = 32;
// The widest row whose column count tells the file's byte order: a grid is
// read big-endian when only its byte-swapped count lies in 1..6999; any
// other grid is read little-endian.
inline constexpr int kEtopoOrderColumns = 6999;

// How a longitude finds its column. Wrapped: brought into 0..360 (360 is
// 0), as the library's callers read. OneTurn: at or below 0 one turn added,
// above 360 one taken off (so 0 reads as 360, the last column), as the
// program's section bottom reads.
enum class EtopoLongitudes { Wrapped, OneTurn };

// Height (m, positive up) of the global 5-minute grid (2160 x 4320 int16,
// row 0 at 89 deg 55 min S, column 0 at 0 E) at a position; kNoHeight when
// the cell cannot be read or the position is not a number.
int16_t GetEtopoHeight(std::FILE* file, float lon, float lat);
// Opens an "ETOPO01" grid in either byte order and reads its header; null
// (and a line in the error log) when the file cannot be opened, is shorter
// than its header, has another magic or an impossible layout.
std::FILE* OpenEtopoFileEx(const char* path, EtopoGrid* header);
// Height of the cell of an opened "ETOPO01" grid at a position; rows and
// columns are kept within the grid. kNoHeight when unreadable.
int16_t GetEtopoHeightEx(std::FILE* file, EtopoGrid header, float lon, float lat);
// The same with the longitudes brought onto the row by the given rule.
int16_t etopoCellHeight(std::FILE* file, const EtopoGrid& header, float lon, float lat, EtopoLongitudes rule);
// Value of the Arctic polar-stereographic grid (2323 x 2323 float32, pole at
// cell (1161, 1161)); xmiss outside the grid or when unreadable.
float GetIBCAOHeight(std::FILE* file, float lon, float lat);

// Carter area (1..85) of a position; -999 for an impossible position.
int crtarea(float lat, float lon);
// Carter-corrected depth (whole metres) of an echo-sounded depth in an area;
// -999 for an invalid area. Depths below 200 m are returned truncated.
double crtdcorr(float depth, int area);

}  // namespace bromlet
