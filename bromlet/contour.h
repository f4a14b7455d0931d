#pragma once
// Contour tracing on a grid of nx * ny float nodes, node (i, j) at index
// j * nx + i, i along x (positions x[0..nx-1]) and j along y (y[0..ny-1]),
// and the choice of round contour levels.
//
// A level's crossings of the grid sides are listed in scan order (row j
// outer, column i inner, side 1 before side 2 at each node). A path starts at
// a boundary crossing that leads into the grid, or at the first crossing not
// yet used (a closed contour, which is closed by repeating its first point),
// and walks from cell to cell keeping the higher values on its left. The
// points of a path are built in the library's point buffers (Vfp: user
// coordinates, Vip: pixels through VX and VY, nVp: count); the tracer hands
// each finished piece to its caller, which draws or stores it.
#include <cstdint>
#include <functional>

namespace bromlet {

// One contour level (eight 32-bit words).
struct ContourLevel {
  float level = 0;            // contour value
  int32_t lineColour = 0;     // colour index; -1: the colour map's colour of the level
  int32_t lineStyle = 0;      // 0..4 into the pen styles
  int32_t lineWidth = 0;      // 0..5 into the line widths
  int32_t labelsPerPath = 0;  // labels per piece of line; 0: none
  int32_t labelColour = 0;    // colour index; -1: the colour map's colour of the level
  int32_t labelSize = 0;      // font size of the labels, also their spacing
  int32_t labelFill = 0;      // non-zero: labels on a filled background
};

// One placed contour label (seven 32-bit words).
struct ContourLabel {
  float value = 0;  // the level
  float x = 0, y = 0;  // user position
  float angle = 0;     // degrees
  int32_t colour = 0, size = 0, fill = 0;
};

// A crossing of the level along one side of the grid.
struct GridCrossing {
  int16_t i = 0, j = 0;  // node at the start of the crossed side
  uint8_t side = 0;      // kSideAlongX, kSideAlongY, or kSideUsed
};

inline constexpr uint8_t kSideUsed = 0;
inline constexpr uint8_t kSideAlongX = 1;  // from (i, j) to (i + 1, j)
inline constexpr uint8_t kSideAlongY = 2;  // from (i, j) to (i, j + 1)

inline constexpr int kContourMaxNodes = 32767;     // per axis: crossings hold 16-bit node indices
inline constexpr int kContourPathPoints = 1400;    // most points a path piece holds
inline constexpr int kContourPieceSplit = 1000;    // longer paths are handed on in pieces
inline constexpr int kContourLabelCapacity = 500;  // labels of one whole field

// How contour paths are written to PostScript: 0 as drawing commands, 1 as
// point lists.
extern int CToutpthFormat;

// The crossing position word of node (i, j): i in the low, j in the high 16 bits.
constexpr int32_t CTposition(int i, int j) {
  return static_cast<int32_t>((static_cast<uint32_t>(j) << 16) | (static_cast<uint32_t>(i) & 0xFFFFu));
}

// The crossings of level in the grid (count in *count), in scan order. Nodes
// exactly on the level are first moved off it in the grid given (value *
// 0.99999, or the next float below the level where that does not move it).
// The list is released by the caller with std::free; null when memory runs
// out or nx, ny lie outside 1..kContourMaxNodes.
GridCrossing* CTsetgs(float* field, float level, int nx, int ny, int* count);

// Index of the crossing that starts the next path: the first unused boundary
// crossing that leads into the grid, else the first unused crossing, else
// notFound.
int CTstapth(const float* field, int nx, int ny, const GridCrossing* list, int count, int notFound);

// Index of the crossing that follows the crossing at list index `index`
// (position word and side given) on its path, searched in the cell the path
// enters; notFound at the end of the path.
int CTconpth(const float* field, int nx, int ny, const GridCrossing* list, int count, int32_t position, int side,
             int index, int notFound);

// Index of the unused entry (i, j, side) within list positions lo..hi
// (clamped to 0..count-1), or notFound; notFound also when i or j equals
// notFound or side is kSideUsed.
int CTfindi(int i, int j, int side, const GridCrossing* list, int count, int lo, int hi, int notFound);

// Appends the point where the level crosses the side to the path in Vfp/Vip
// (pixels through VX, VY); nothing when the path holds kContourPathPoints
// points already.
void CTaddpoi(const float* field, float level, const float* x, int nx, const float* y, int ny, int32_t position,
              int side);

// Removes the used entries; returns the new count.
int CTpackgs(GridCrossing* list, int count);

// Traces every path of one level. onPiece is called for each finished piece
// of at least two points, with the points in Vfp, Vip and nVp; paths longer
// than kContourPieceSplit points come in pieces that share their end points.
// The caller's grid is left as it is (the tracing works on a copy). 1 when
// traced; 0 when the point buffers are missing, the sizes lie outside
// 1..kContourMaxNodes or memory runs out (nothing traced).
int CTtrace(const float* field, const float* x, int nx, const float* y, int ny, float level,
            const std::function<void()>& onPiece);

// Round contour levels between the values of the grey levels g1 and g2 of
// the colour map Vcmap, about `wanted` of them: *first, *step (signed from g1
// towards g2) and *last; the first level lies beyond vmin. Defaults 1, 1, 0
// when the two values are equal.
void CTSelectLines(float g1, float g2, int wanted, float vmin, float* first, float* step, float* last);

}  // namespace bromlet
