/*
 * Turns arrays of user points into pixel calls for the surface and path text for PostScript,
 * whichever of the two the device has. Points are filtered through drawable first, so a gap in the
 * data is bridged by joining its neighbours rather than breaking the line. DrawPoly and DrawArrow
 * draw with the pen already held, while DrawCurve and DrawArrows select their own on the surface
 * and must end it again. Arrows have no PostScript form.
 */
#include "bromlet/drawing/primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/drawing/drawable.h"
#include "bromlet/drawing/symbols.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"

namespace bromlet::drawing {

namespace {

using qel::platform::appendGeneral;

Pixel pixelOf(double x, double y) { return {VX.pixel(static_cast<float>(x)), VY.pixel(static_cast<float>(y))}; }

// "x y op\n" with the numbers as "%g" writes them.
void appendPoint(std::string& path, double x, double y, const char* op) {
  appendGeneral(path, x);
  path += ' ';
  appendGeneral(path, y);
  path += op;
}

// The path of the drawable points: a move to the first, then the steps
// between drawable neighbours; empty when no point is drawable.
std::string relativePath(const float* x, const float* y, int n) {
  std::string path;
  int last = -1;
  for (int i = 0; i < n; ++i) {
    if (!drawable(x[i], y[i])) continue;
    if (last < 0) {
      path = "\nnp\n";
      appendPoint(path, x[i], y[i], " M\n");
    } else {
      // Steps are taken from the last drawable point, not from i - 1: (1,1), a missing point and
      // (3,2) give "1 1 M" and then "2 1 R".
      const float dx = x[i] - x[last], dy = y[i] - y[last];
      if (dx != 0.0f || dy != 0.0f) appendPoint(path, dx, dy, " R\n");
    }
    last = i;
  }
  return path;
}

}  // namespace

void DrawPoly(Device& dev, float* x, float* y, int n, int project, int mode) {
  if (!x || !y || n < 1) return;
  // The limit comes before the projection, so points beyond it are neither drawn nor changed in
  // the caller's arrays.
  if (dev.conventions().polyHeldToPointBuffer) n = std::min(n, kPointBufferPoints);
  if (project) {
    for (int i = 0; i < n; ++i) Project(&x[i], &y[i]);
  }
  // The two bits are independent: mode 3 fills and outlines, and mode 0 still writes the bare path
  // to PostScript.
  const bool fill = (mode & 2) != 0, outline = (mode & 1) != 0;
  if (dev.onScreen() && (fill || outline)) {
    std::vector<Pixel> points;
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      if (drawable(x[i], y[i])) points.push_back({VX.pixel(x[i]), VY.pixel(y[i])});
    }
    dev.poly(points, fill, outline);
  }
  if (!dev.ps()) return;
  std::string path = relativePath(x, y, n);
  if (path.empty()) return;
  if (fill) path += "Fill\n";
  if (outline) path += "stroke\n";
  dev.ps()->write(path);
}

void DrawCurve(Device& dev, const float* x, const float* y, int n, float missing, int symbol, float symbolSize,
               int widthIndex) {
  if (!x || !y) return;
  if (widthIndex >= 0 && n >= 2) {
    const auto kept = [&](int i) { return drawable(x[i], y[i], missing); };
    if (dev.onScreen()) {
      std::vector<Pixel> line;
      for (int i = 0; i < n; ++i) {
        if (kept(i)) line.push_back({VX.pixel(x[i]), VY.pixel(y[i])});
      }
      float pageWidth = 0;
      dev.beginLinePen(PixelLineWidth(widthIndex, &pageWidth));
      dev.connectedLine(line);
      dev.endLinePen();
    }
    if (dev.ps()) {
      dev.psSetLineWidth(dev.psLineWidthName(widthIndex));
      std::string path = "np\n";
      bool first = true;
      for (int i = 0; i < n; ++i) {
        if (!kept(i)) continue;
        appendPoint(path, x[i], y[i], first ? " M\n" : " L\n");
        first = false;
      }
      dev.ps()->write(path + "stroke\n");
    }
  }
  // The symbols do not depend on the line being drawn. The tenth is undone for PostScript by
  // DrawSymbols: a symbolSize of 2.5 goes in as 0.25 and is written as 2.5.
  if (symbol >= 1 && symbol <= 8 && symbolSize > 0.0f) DrawSymbols(dev, x, y, n, symbol, symbolSize / 10.0f);
}

void DrawArrow(Device& dev, float x, float y, float length, float angle) {
  if (!dev.onScreen()) return;
  const double a = angle * std::numbers::pi / 180.0;
  const double h = 0.5 * mCGS.sizeScale * length;
  // Each component takes its own axis's userPerPage, so the angle holds on the page even when the
  // axes are scaled differently.
  const double dx = std::cos(a) * VX.userPerPage * h;
  const double dy = std::sin(a) * VY.userPerPage * h;
  // The barbs reach back from the tip to 0.2 of the half length past the
  // centre, and sideways 0.2 of it.
  const double e = -0.2 * h * VX.userPerPage * std::sin(a);
  const double f = 0.2 * h * VY.userPerPage * std::cos(a);
  // At angle 0 with h and both userPerPage equal to 1, the tip lies at (1, 0) from the centre and
  // the barbs end at (0.2, 0.2) and (0.2, -0.2).
  const Pixel tip = pixelOf(x + dx, y + dy);
  dev.segment(pixelOf(x - dx, y - dy), tip);
  dev.segment(tip, pixelOf(x + 0.2 * dx + e, y + 0.2 * dy + f));
  dev.segment(tip, pixelOf(x + 0.2 * dx - e, y + 0.2 * dy - f));
}

void DrawArrows(Device& dev, const float* x, const float* y, const float* length, const float* angle, int n) {
  if (!dev.onScreen() || !x || !y || !length || !angle) return;
  dev.beginLinePen(mCGS.lineWidth);
  for (int i = 0; i < n; ++i) {
    // The limit applies to the length before sizeScale. A negative length passes by its magnitude
    // and points the opposite way; a length that is no number fails the comparison and is skipped.
    if (std::fabs(length[i]) > 0.05f && drawable(x[i], y[i])) DrawArrow(dev, x[i], y[i], length[i], angle[i]);
  }
  dev.endLinePen();
}

}  // namespace bromlet::drawing
