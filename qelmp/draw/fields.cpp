#include "qelmp/draw/fields.h"

#include <QPainter>
#include <vector>

#include "bromlet/colormap.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/symbols.h"

namespace qel {

namespace {

using platform::cformat;

// Cell boundaries of n nodes: the outer ones at the outer nodes, the others
// halfway between neighbours.
std::vector<float> cellBounds(const float* nodes, int n) {
  std::vector<float> b(static_cast<size_t>(n) + 1);
  b[0] = nodes[0];
  for (int k = 1; k < n; ++k) b[static_cast<size_t>(k)] = 0.5f * (nodes[k - 1] + nodes[k]);
  b[static_cast<size_t>(n)] = nodes[n - 1];
  return b;
}

struct CellGrid {
  std::vector<float> xb, yb;  // boundaries in user units
  std::vector<int> px, py;    // and their pixels
  CellGrid(const float* x, int nx, const float* y, int ny) : xb(cellBounds(x, nx)), yb(cellBounds(y, ny)) {
    for (float v : xb) px.push_back(VX.pixel(v));
    for (float v : yb) py.push_back(VY.pixel(v));
  }
  // Cell (i, j) on the screen, its far boundary pixels included, so that
  // neighbours overlap by a pixel.
  QRect cell(int i, int j) const { return QRect(QPoint(px[i], py[j + 1]), QPoint(px[i + 1], py[j])); }
};

void writeRowBounds(PostScriptStream* ps, const std::vector<float>& yb, const char* opening) {
  std::string text = cformat(opening, yb[0]);
  for (size_t j = 1; j + 1 < yb.size(); ++j) text += cformat("%g\n", yb[j]);
  text += cformat("%g\n] def\n\n", yb.back());
  ps->write(text);
}

}  // namespace

void ShadeField(QPainter* p, PostScriptStream* ps, const float* values, const float*, const float*, const float* x,
                int nx, const float* y, int ny, float c1, float c2, float c3, float c4) {
  bromlet::CMapInitialize(c3, c4, c1, c2);
  if (nx < 1 || ny < 1 || !values) return;
  const CellGrid grid(x, nx, y, ny);
  const auto colourOf = [&](int i, int j) { return bromlet::CMapCalColor(values[j * nx + i]); };
  if (p) {
    int last = -1;
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        const int c = colourOf(i, j);
        if (c != last) {
          SetColor(c);
          last = c;
        }
        p->fillRect(grid.cell(i, j), currentColor);
      }
    }
  }
  if (!ps) return;
  writeRowBounds(ps, grid.yb, "\n%%%%PS-OBJECT: ShadedField begin\n/yg [\n%g\n");
  int written = -1;
  for (int i = 0; i < nx; ++i) {
    std::string column = cformat("/xll %f def /xur %f def 0\n", grid.xb[i], grid.xb[i + 1]);
    for (int j = 0; j < ny; ++j) {
      const int c = colourOf(i, j);
      column += c != written ? cformat("%d G\n", c) : std::string("g\n");
      written = c;
    }
    column += "pop\n";
    ps->write(column);
  }
  ps->write("%%PS-OBJECT: ShadedField end\n\n");
  ps->forgetColour();
}

void EraseField(QPainter* p, PostScriptStream* ps, const float* weights, float threshold, const float* x, int nx,
                const float* y, int ny, int colour) {
  if (!weights || nx < 1 || ny < 1) return;
  const CellGrid grid(x, nx, y, ny);
  const auto erased = [&](int i, int j) { return weights[j * nx + i] > threshold; };
  if (p) {
    SetColor(colour);
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        if (erased(i, j)) p->fillRect(grid.cell(i, j), currentColor);
      }
    }
  }
  if (!ps) return;
  ps->write("\n%%PS-OBJECT: ErasedField begin\n\n");
  PSSetColor(ps, colour);
  writeRowBounds(ps, grid.yb, "\n/yg [\n%g\n");
  for (int i = 0; i < nx; ++i) {
    std::string column = cformat("/xll %f def /xur %f def\n", grid.xb[i], grid.xb[i + 1]);
    for (int j = 0; j < ny; ++j) {
      if (erased(i, j)) column += cformat("%d E\n", j);
    }
    ps->write(column);
  }
  ps->write("%%PS-OBJECT: ErasedField end\n\n");
}

void OAMarkDataPos(QPainter* p, PostScriptStream* ps, bromlet::OASet* set, float size, int colour, int which) {
  const int n = std::min<int>(set->nPoints, static_cast<int>(set->inUse.size()));
  if (p) {
    std::vector<float> xs, ys;
    for (int k = 0; k < n; ++k) {
      if ((set->inUse[k] != 0) == (which != 0)) {
        xs.push_back(set->x[k]);
        ys.push_back(set->y[k]);
      }
    }
    SetColor(colour);
    SetDoFill(p, 1);
    DrawDots(p, xs.data(), ys.data(), static_cast<int>(xs.size()), 0.1f * size);
    SetColor(0);
  }
  if (!ps) return;
  ps->write("\n%%PS-OBJECT: DataPointMarks begin\n");
  PSSetColor(ps, colour);
  std::string marks = cformat("/d { %5.3f dotr } bind def /fill? true def 0.01 smul setlinewidth\n", 0.75f * size);
  for (int k = 0; k < n; ++k) {
    if (set->inUse[k] != 0) marks += cformat("%g %g d\n", set->x[k], set->y[k]);
  }
  ps->write(marks);
  ps->write("0 setgray thin_line /fill? false def\n%%PS-OBJECT: DataPointMarks end\n\n");
  ps->forgetColour();
}

int MainProgramAllocSet::operator()(bromlet::OASet* set, float xExtent, float yExtent, int maxColumns,
                                    int points) const {
  return bromlet::OAAllocSetWithDensity(set, xExtent, yExtent, maxColumns, points, 30.0);
}

}  // namespace qel
