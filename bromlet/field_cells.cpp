// Cell edges of gridded fields and their PostScript blocks.
#include "bromlet/field_cells.h"

#include <string>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/postscript.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

using qel::platform::cformat;

// Edges of n nodes: the outer ones at the outer nodes, the others halfway
// between neighbours.
std::vector<float> cellEdges(const float* nodes, int n) {
  // n must be at least 1. Nodes 0, 2, 6 give edges 0, 1, 4, 6; a single node gives two equal
  // edges, a cell of no width.
  std::vector<float> edges(static_cast<size_t>(n) + 1);
  edges[0] = nodes[0];
  for (int k = 1; k < n; ++k) edges[static_cast<size_t>(k)] = 0.5f * (nodes[k - 1] + nodes[k]);
  edges[static_cast<size_t>(n)] = nodes[n - 1];
  return edges;
}

std::vector<int> pixelsOf(const std::vector<float>& edges, const AxisSystem& axis) {
  std::vector<int> pixels;
  pixels.reserve(edges.size());
  for (float e : edges) pixels.push_back(axis.pixel(e));
  return pixels;
}

void writeRowEdges(PostScriptFile* ps, const std::vector<float>& yEdge) {
  std::string text = cformat("/yg [\n%g\n", yEdge.front());
  for (size_t j = 1; j + 1 < yEdge.size(); ++j) text += cformat("%g\n", yEdge[j]);
  text += cformat("%g\n] def\n\n", yEdge.back());
  ps->write(text);
}

std::string columnEdges(const FieldCells& cells, int i) {
  return cformat("/xll %f def /xur %f def", cells.xEdge[static_cast<size_t>(i)], cells.xEdge[static_cast<size_t>(i) + 1]);
}

}  // namespace

// Members are initialised in the order the struct declares them, so both edge vectors must stay
// declared before the pixel vectors that read them. The pixels are fixed here: a later change to
// VX or VY does not reach them.
FieldCells::FieldCells(const float* x, int nx, const float* y, int ny)
    : nx(nx), ny(ny), xEdge(cellEdges(x, nx)), yEdge(cellEdges(y, ny)), xPixel(pixelsOf(xEdge, VX)),
      yPixel(pixelsOf(yEdge, VY)) {}

void writeShadedField(PostScriptFile* ps, const FieldCells& cells, const float* values, bool shortRepeats,
                      const std::function<void(int column)>& onColumn) {
  ps->write("\n%%PS-OBJECT: ShadedField begin\n");
  writeRowEdges(ps, cells.yEdge);
  // Kept across columns, so a column's first cell can repeat the last colour of the column before.
  // With shortRepeats, colours 5, 5, 7 become "5 G", "g", "7 G".
  int written = -1;
  for (int i = 0; i < cells.nx; ++i) {
    if (onColumn) onColumn(i);
    // The 0 goes on the PostScript stack ahead of the cells; the pop that closes the column is its
    // counterpart.
    std::string column = columnEdges(cells, i) + " 0\n";
    for (int j = 0; j < cells.ny; ++j) {
      const int c = CMapCalColor(values[static_cast<size_t>(j) * cells.nx + i]);
      column += shortRepeats && c == written ? std::string("g\n") : cformat("%d G\n", c);
      written = c;
    }
    ps->write(column + "pop\n");
  }
  ps->write("%%PS-OBJECT: ShadedField end\n\n");
  // G sets the colours itself.
  ps->forgetColour();
}

void writeErasedField(PostScriptFile* ps, const FieldCells& cells, const float* weights, float threshold,
                      int colour) {
  ps->write("\n%%PS-OBJECT: ErasedField begin\n\n");
  ps->forgetColour();
  PSSetColor(ps, colour);
  ps->write("\n");
  writeRowEdges(ps, cells.yEdge);
  for (int i = 0; i < cells.nx; ++i) {
    std::string column = columnEdges(cells, i) + "\n";
    for (int j = 0; j < cells.ny; ++j) {
      // Cells at or below the threshold are left out, so each line carries its row number; the
      // shaded block writes every row in order and needs none. A weight that is no number compares
      // false and is left out too.
      if (cellErased(weights, threshold, static_cast<size_t>(j) * cells.nx + i)) column += cformat("%d E\n", j);
    }
    // A column without erased cells still writes its edges.
    ps->write(column);
  }
  ps->write("%%PS-OBJECT: ErasedField end\n\n");
}

}  // namespace bromlet
