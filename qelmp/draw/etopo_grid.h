#pragma once
// Bathymetry grids of raw heights ("ETOPO01" files) in either byte order:
// a 32-byte header (magic "ETOPO01" and a zero byte; float32 longitude
// spacing, float32 columns per degree, int32 columns per row, float32
// latitude spacing (the first, southern row lies at -90 plus it), float32
// rows per degree, a word not used) and int16 heights row after row from the
// south, each row from longitude 0 eastwards.
#include <cstdio>

#include "bromlet/bathymetry.h"
#include "bromlet/byteorder.h"

namespace qel {

// An open grid: its header in host order and the byte order of the file.
struct EtopoGridFile {
  bromlet::EtopoGrid header;  // southPlus90 holds the latitude spacing
  bromlet::ByteOrder order = bromlet::ByteOrder::Little;
};

// Opens a grid ("rb") and reads its header; the file's byte order is the one
// in which the column count lies in 1..6999. Null for a file that cannot be
// opened, lacks the magic, fits neither byte order or holds no whole row.
std::FILE* OpenEtopoFileEx(const char* path, EtopoGridFile* grid);

// The height of the cell of a position: longitudes brought into 0..360 (0
// reads as 360), latitudes held between the first row and 90; a position
// beyond the grid reads its nearest edge cell. bromlet::kNoHeight when the
// cell cannot be read.
int16_t GetEtopoHeightEx(std::FILE* file, EtopoGridFile grid, float lon, float lat);

}  // namespace qel
