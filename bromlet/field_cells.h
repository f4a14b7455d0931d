#pragma once
// The cells of a gridded field as shading and erasing draw them, and the
// PostScript blocks both back ends write for them. A grid holds nx * ny
// values, node (i, j) at index j * nx + i at (x[i], y[j]); each node lies in
// the middle of its cell, and the outer cells end at the outer nodes.
#include <cstddef>
#include <functional>
#include <vector>

namespace bromlet {

class PostScriptFile;

struct FieldCells {
  // The edges of the cells of the nodes x[0..nx-1] and y[0..ny-1] (nx, ny >= 1)
  // and their pixels through the current VX and VY.
  FieldCells(const float* x, int nx, const float* y, int ny);

  int nx = 0, ny = 0;
  std::vector<float> xEdge, yEdge;  // nx + 1 and ny + 1 edges in user units
  std::vector<int> xPixel, yPixel;  // their pixels

  // Cell (i, j) spans the pixel columns left..right and the rows top..bottom,
  // each edge pixel shared with the neighbouring cell; a back end leaves out
  // what its fill leaves out.
  int left(int i) const { return xPixel[static_cast<size_t>(i)]; }
  int right(int i) const { return xPixel[static_cast<size_t>(i) + 1]; }
  int top(int j) const { return yPixel[static_cast<size_t>(j) + 1]; }
  int bottom(int j) const { return yPixel[static_cast<size_t>(j)]; }
};

// Whether cell k of an erased field is painted: its weight above the threshold.
inline bool cellErased(const float* weights, float threshold, size_t k) { return weights[k] > threshold; }

// The ShadedField block: the row edges "yg", then per column its edges
// "xll" and "xur" and "<colour> G" for every cell from the bottom (the
// colour map's colour of its value, CMapCalColor). With shortRepeats a
// colour equal to the one written last, in this column or before, is
// written as "g". onColumn, when given, is called before each column.
void writeShadedField(PostScriptFile* ps, const FieldCells& cells, const float* values, bool shortRepeats,
                      const std::function<void(int column)>& onColumn = {});

// The ErasedField block: the colour of index colour, the row edges "yg",
// then per column its edges and "<row> E" for every erased cell.
void writeErasedField(PostScriptFile* ps, const FieldCells& cells, const float* weights, float threshold,
                      int colour);

}  // namespace bromlet
