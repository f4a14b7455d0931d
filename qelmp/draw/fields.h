#pragma once
// Gridded fields on the canvas and in PostScript: colour shading of a grid,
// painting over cells without a valid estimate and marking the data points
// of a gridding set. A grid holds a value per node, row by row (index
// j * nx + i); each node lies in the middle of its cell, the outer cells end
// at the outer nodes.
#include "bromlet/objective_analysis.h"
#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

// Shades every cell in the colour-map colour of its value, the colour map set
// first with CMapInitialize (c3, c4, c1, c2). The two unnamed arguments are
// not read.
void ShadeField(QPainter* p, PostScriptStream* ps, const float* values, const float*, const float*, const float* x,
                int nx, const float* y, int ny, float c1, float c2, float c3, float c4);
// Paints the cells whose weight exceeds threshold in colour index colour;
// nothing without weights.
void EraseField(QPainter* p, PostScriptStream* ps, const float* weights, float threshold, const float* x, int nx,
                const float* y, int ny, int colour);
// Dots of size (tenths of a cm on the screen) at the data points of a set:
// on the screen those whose flag is 0 (which = 0) or set (otherwise); in
// PostScript always those whose flag is set.
void OAMarkDataPos(QPainter* p, PostScriptStream* ps, bromlet::OASet* set, float size, int colour, int which);

// OAAllocSet of the main program: a grid of 30 nodes per unit of the x
// extent (the library's has 20). It is an object rather than a function so
// that inside namespace qel it wins over the library's routine, which
// argument-dependent lookup would otherwise offer as an equal candidate.
struct MainProgramAllocSet {
  int operator()(bromlet::OASet* set, float xExtent, float yExtent, int maxColumns, int points) const;
};
inline constexpr MainProgramAllocSet OAAllocSet{};
// The grid half of it (bromlet::OAAllocGrid at 30 nodes per unit), for a set
// whose points were allocated with bromlet::OAAllocPoints.
struct MainProgramAllocGrid {
  int operator()(bromlet::OASet* set, float xExtent, float yExtent, int maxColumns) const;
};
inline constexpr MainProgramAllocGrid OAAllocGrid{};

}  // namespace qel
