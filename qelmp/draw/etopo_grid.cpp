/*
 * Opens height grids and reads single heights from them by seeking, so no grid is held in memory.
 * OpenEtopoFileEx settles the byte order and the row count once, and GetEtopoHeightEx relies on
 * both for each lookup. The record and the stream therefore belong together. A lookup moves the
 * stream's position, and closing the stream is left to the caller.
 */
#include "qelmp/draw/etopo_grid.h"

#include <sys/types.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace qel {

namespace {

using bromlet::ByteOrder;
using bromlet::kEtopoHeaderBytes;
using bromlet::RecordReader;

constexpr int kMaxColumns = 6999;

// The column count alone tells the orders apart: a count up to 6999 fills only the two low bytes,
// so the wrong order gives a negative number or at least 65536. For example, 360 (0x168) turns
// into 0x68010000.
bool readHeader(const unsigned char* bytes, ByteOrder order, bromlet::EtopoGrid* h) {
  RecordReader r(bytes, kEtopoHeaderBytes, order);
  h->columns = r.i32(16);
  if (h->columns < 1 || h->columns > kMaxColumns) return false;
  std::memcpy(h->magic, bytes, sizeof h->magic);
  h->lonSpacing = r.f32(8);
  h->lonCellsPerDegree = r.f32(12);
  h->southPlus90 = r.f32(20);
  h->latCellsPerDegree = r.f32(24);
  h->reserved = r.i32(28);
  return std::isfinite(h->lonCellsPerDegree) && std::isfinite(h->latCellsPerDegree) &&
         std::isfinite(h->southPlus90);
}

}  // namespace

std::FILE* OpenEtopoFileEx(const char* path, EtopoGridFile* grid) {
  std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) return nullptr;
  unsigned char bytes[kEtopoHeaderBytes];
  EtopoGridFile g;
  bool ok = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes && std::memcmp(bytes, "ETOPO01\0", 8) == 0;
  if (ok) {
    g.order = ByteOrder::Little;
    if (!readHeader(bytes, g.order, &g.header)) {
      g.order = ByteOrder::Big;
      ok = readHeader(bytes, g.order, &g.header);
    }
  }
  if (ok) {
    // The cells that follow decide how many rows there are, so that no
    // position reads outside them.
    long long size = -1;
    if (fseeko(file, 0, SEEK_END) == 0) size = ftello(file);
    // Division drops an incomplete last row: 360 columns take 720 bytes, so 1540 bytes after the
    // header make 2 rows. A size still at -1 gives no positive count and is refused below.
    const long long rows = (size - kEtopoHeaderBytes) / (2LL * g.header.columns);
    ok = rows >= 1 && rows <= INT32_MAX;
    g.header.rows = static_cast<int32_t>(rows);
  }
  if (!ok) {
    std::fclose(file);
    return nullptr;
  }
  if (grid) *grid = g;
  return file;
}

int16_t GetEtopoHeightEx(std::FILE* file, EtopoGridFile grid, float lon, float lat) {
  const bromlet::EtopoGrid& h = grid.header;
  if (!file || std::isnan(lon) || std::isnan(lat) || h.columns <= 0 || h.rows <= 0) return bromlet::kNoHeight;
  // One turn at most is added or taken off: -190 becomes 170, while -400 becomes -40 and ends in
  // column 0.
  if (lon <= 0.0f) lon += 360.0f;
  if (lon > 360.0f) lon -= 360.0f;
  const double first = static_cast<double>(h.southPlus90) - 90.0;
  const double v = std::clamp(static_cast<double>(lat), first, 90.0);
  const double rowValue = (v - first) * h.latCellsPerDegree;
  const double columnValue = static_cast<double>(h.lonCellsPerDegree) * lon;
  // Clamping before the cast keeps the conversion within int. With 360 columns at one per degree,
  // longitude 360 gives 360.0, held to column 359.
  const int row = static_cast<int>(std::clamp(rowValue, 0.0, h.rows - 1.0));
  const int column = static_cast<int>(std::clamp(columnValue, 0.0, h.columns - 1.0));
  const long long offset = kEtopoHeaderBytes + (static_cast<long long>(row) * h.columns + column) * 2;
  unsigned char b[2];
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0 || std::fread(b, 1, 2, file) != 2) {
    return bromlet::kNoHeight;
  }
  return RecordReader(b, sizeof b, grid.order).i16(0);
}

}  // namespace qel
