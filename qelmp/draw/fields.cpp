/*
 * Puts the main program's settings in front of the library's field drawing and grid allocation.
 * Each drawing call makes a device from the painter and the PostScript stream, and the library
 * draws through it. The allocation objects draw nothing and only pass on a node density.
 */
#include "qelmp/draw/fields.h"

#include "bromlet/drawing/data_point_marks.h"
#include "bromlet/drawing/fields.h"
#include "qelmp/draw/canvas_device.h"

namespace qel {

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

// The canvas's dots are printed at three quarters of their size, with a
// line width of their own.
void OAMarkDataPos(QPainter* p, PostScriptStream* ps, bromlet::OASet* set, float size, int colour, int which) {
  // Static, so the record and its strings outlive the call. It is passed on every call, whichever
  // outputs are present.
  static constexpr bromlet::drawing::DataMarkPostScript kText{
      .dotFactor = 0.75f, .lineWidth = "0.01 smul setlinewidth", .reset = "0 setgray thin_line /fill? false def"};
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::OAMarkDataPos(*dev, set, size, colour, which, kText);
}

namespace {
// Shared by both allocation objects, so a set allocated whole and one allocated in halves get the
// same density: an x extent of 2 asks for about 60 nodes, subject to maxColumns.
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
