#include "qelmp/draw/fields.h"

#include <QPainter>
#include <vector>

#include "bromlet/drawing/fields.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/canvas_device.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/symbols.h"

namespace qel {

namespace {

using platform::cformat;

}  // namespace

void ShadeField(QPainter* p, PostScriptStream* ps, const float* values, const float*, const float*, const float* x,
                int nx, const float* y, int ny, float c1, float c2, float c3, float c4) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::ShadeField(*dev, values, x, nx, y, ny, c1, c2, c3, c4, {});
}

void EraseField(QPainter* p, PostScriptStream* ps, const float* weights, float threshold, const float* x, int nx,
                const float* y, int ny, int colour) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::EraseField(*dev, weights, threshold, x, nx, y, ny, colour);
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

namespace {
constexpr double kMainProgramNodesPerUnit = 30.0;
}

int MainProgramAllocSet::operator()(bromlet::OASet* set, float xExtent, float yExtent, int maxColumns,
                                    int points) const {
  return bromlet::OAAllocSetWithDensity(set, xExtent, yExtent, maxColumns, points, kMainProgramNodesPerUnit);
}

int MainProgramAllocGrid::operator()(bromlet::OASet* set, float xExtent, float yExtent, int maxColumns) const {
  return bromlet::OAAllocGrid(set, xExtent, yExtent, maxColumns, kMainProgramNodesPerUnit);
}

}  // namespace qel
