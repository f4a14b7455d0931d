/*
 * Passes point symbols and polygons on to the library's drawing routines, through a device made
 * for each call from the painter and, where there is one, the stream. The single-figure functions
 * share one helper and draw on the canvas alone; DrawSymbols and DrawPoly hand over both targets,
 * so one call can serve screen and paper.
 */
#include "qelmp/draw/symbols.h"

#include "bromlet/drawing/device.h"
#include "bromlet/drawing/primitives.h"
#include "bromlet/drawing/symbols.h"
#include "qelmp/draw/canvas_device.h"
#include "qelmp/draw/drawing_state.h"

namespace qel {

namespace {

using Figure = void (*)(bromlet::drawing::Device&, const float*, const float*, int, float);

// Without a painter there is nothing to draw on, as no stream is passed here, so the call ends
// before a device is made. The device lives until the figure is drawn.
void onCanvas(Figure figure, QPainter* p, const float* x, const float* y, int n, float size) {
  if (!p) return;
  const auto dev = canvasDevice(p, nullptr);
  figure(*dev, x, y, n, size);
}

}  // namespace

void DrawDots(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawDots, p, x, y, n, size);
}
void DrawSquares(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawSquares, p, x, y, n, size);
}
void DrawDiamonds(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawDiamonds, p, x, y, n, size);
}
void DrawTriangles(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawTriangles, p, x, y, n, size);
}
void DrawInvTriangles(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawInvTriangles, p, x, y, n, size);
}
void DrawStars(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawStars, p, x, y, n, size);
}
void DrawCrosses(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawCrosses, p, x, y, n, size);
}
void DrawPluses(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawPluses, p, x, y, n, size);
}

void DrawSymbols(QPainter* p, PostScriptStream* ps, const float* x, const float* y, int n, int kind, float size) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::DrawSymbols(*dev, x, y, n, kind, size);
}

// The arrays are not const because projecting overwrites them: a caller that draws the same points
// again must pass project as 0 the second time, or they are projected twice.
void DrawPoly(QPainter* p, PostScriptStream* ps, float* x, float* y, int n, int project, int mode) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::DrawPoly(*dev, x, y, n, project, mode);
}

}  // namespace qel
