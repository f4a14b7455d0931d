// Map frames on the raster back end and in PostScript: the domain outline
// and clip region, meridians, parallels and their degree labels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bromlet/axes.h"
#include "bromlet/constants.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/fonts.h"
#include "bromlet/lifecycle.h"
#include "bromlet/map_axes.h"
#include "bromlet/map_frame.h"
#include "bromlet/postscript.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

using draw::DrawScope;
using qel::platform::cformat;

bool projected(int type) { return type >= 1 && type <= 6; }

const char* psWidthName(int index) { return szPSlWidth[std::clamp(index, 0, 5)]; }

// Strokes the current PostScript path with a line width of the prolog,
// leaving the writer's record of the width in step with the interpreter.
void psStroke(PostScriptFile* ps, const char* widthName) {
  ps->lineWidth(widthName);
  ps->write(cformat("gsave %s stroke grestore\n", widthName));
}

// The path of n map points on the window's 0..5000 grid.
void psGridPath(PostScriptFile* ps, const float* x, const float* y, int n, const MapWindow& w) {
  std::vector<float> gx(static_cast<size_t>(n)), gy(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    gx[i] = mapGridX(x[i], w);
    gy[i] = mapGridY(y[i], w);
  }
  DrawPoly(nullptr, ps, gx.data(), gy.data(), n, 0, 0);
}

// A graticule line through geographic points, projected once for both outputs.
void drawGraticuleLine(RasterSurface* hdc, PostScriptFile* ps, std::vector<float>& x, std::vector<float>& y,
                       int widthIndex) {
  const int n = static_cast<int>(x.size());
  for (int i = 0; i < n; ++i) Project(&x[i], &y[i]);
  if (hdc) {
    float pageWidth = 0;
    DrawScope scope(hdc, kPenSolid, PixelLineWidth(widthIndex, &pageWidth));
    DrawPoly(hdc, nullptr, x.data(), y.data(), n, 0, 1);
  }
  if (ps) {
    DrawPoly(nullptr, ps, x.data(), y.data(), n, 0, 0);
    psStroke(ps, psWidthName(widthIndex));
  }
}

// Points of a graticule line, or none when it cannot be drawn.
int graticulePoints(int nPoints) { return nPoints < 2 ? 0 : std::min(nPoints, kPointBufferPoints); }

void drawMapLabel(RasterSurface* hdc, PostScriptFile* ps, float lon, float lat, float value, float lonSpan,
                  float fontSize, int labelOrigin, void (*makeLabel)(float, char*, int), bool longitude) {
  float x = 0, y = 0;
  bool turned = false;
  const float a = mapLabelAngle(lon, lat, lonSpan, &x, &y, &turned);
  if (longitude && turned && labelOrigin == 2) labelOrigin = 1;
  char text[kMapLabelChars];
  if (hdc) {
    DrawScope scope(hdc, kPenSolid, 1);
    SetLorgVal(hdc, labelOrigin);
    makeLabel(value, text, 0);
    DrawString(hdc, text, x, y, a, fontSize);
  }
  if (ps) {
    makeLabel(value, text, 1);
    ps->font(fontSize);
    ps->write(cformat("/lorg %d def %g SetMyFont\n", labelOrigin, fontSize));
    ps->write(cformat("/labl [(%s)] def\n%g  %g %g rotlabl\n", text, a, x, y));
  }
}

// The rectangular frame in PostScript: bars, grid lines and labels drawn by
// the prolog's map frame procedures.
void psRectangularFrame(PostScriptFile* ps, float lonMin, float lonMax, float latMin, float latMax,
                        const MapWindow& w, float fontSize, int grid, float lonStart, float lonMinor, float lonStep,
                        float latStart, float latMinor, float latStep) {
  char text[kMapLabelChars];
  ps->lineWidth("very_thin_line");
  ps->font(fontSize);
  ps->write(cformat("%s %g SetMyFont\n", "very_thin_line", fontSize));
  ps->write(cformat("%9.3f %9.3f xmapframe\n", lonStart, lonMinor));
  int first = 0, last = -1;
  SetAxisAnnotationPos(&first, &last, &lonStep, lonStart, lonMin, lonMax, w.xLength);
  for (int i = first; i <= last; ++i) {
    const float lon = lonStart + i * lonStep;
    if (grid) ps->write(cformat("%g ymin %g ymax Line\n", lon, lon));
    MkeLonLabel(lon, text, 1);
    ps->write(cformat("(%s) %9.3f xmaplabl\n", text, lon));
  }
  ps->write(cformat("%9.3f %9.3f ymapframe\n", latStart, latMinor));
  SetAxisAnnotationPos(&first, &last, &latStep, latStart, latMin, latMax, w.yLength);
  for (int i = first; i <= last; ++i) {
    const float lat = latStart + i * latStep;
    if (grid) ps->write(cformat("xmin %g xmax %g Line\n", lat, lat));
    MkeLatLabel(lat, text, 1);
    ps->write(cformat("(%s) %9.3f ymaplabl\n", text, lat));
  }
}

}  // namespace

void DrawMeridian(RasterSurface* hdc, PostScriptFile* ps, float latMin, float latMax, float lon, int nPoints,
                  int widthIndex) {
  const int n = graticulePoints(nPoints);
  if (n == 0 || (!hdc && !ps)) return;
  std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  meridianPoints(latMin, latMax, lon, n, x.data(), y.data());
  drawGraticuleLine(hdc, ps, x, y, widthIndex);
}

void DrawParallel(RasterSurface* hdc, PostScriptFile* ps, float lonMin, float lonMax, float lat, int nPoints,
                  int widthIndex) {
  const int n = graticulePoints(nPoints);
  if (n == 0 || (!hdc && !ps)) return;
  std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  parallelPoints(lonMin, lonMax, lat, n, x.data(), y.data());
  drawGraticuleLine(hdc, ps, x, y, widthIndex);
}

void DrawLatLabel(RasterSurface* hdc, PostScriptFile* ps, float lon, float lat, float lonSpan, float fontSize,
                  int labelOrigin) {
  drawMapLabel(hdc, ps, lon, lat, lat, lonSpan, fontSize, labelOrigin, MkeLatLabel, false);
}

void DrawLonLabel(RasterSurface* hdc, PostScriptFile* ps, float lon, float lat, float lonSpan, float fontSize,
                  int labelOrigin) {
  drawMapLabel(hdc, ps, lon, lat, lon, lonSpan, fontSize, labelOrigin, MkeLonLabel, true);
}

void StrokeMapClippingPath(RasterSurface* hdc, PostScriptFile* ps, int widthIndex, float lonMin, float lonMax,
                           float latMin, float latMax, float xMin, float xMax, float xLength, float xOffset,
                           float yMin, float yMax, float yLength, float yOffset) {
  float x[kMapOutlinePoints], y[kMapOutlinePoints];
  const int n = ConstructMapClipPath(x, y, kMapOutlinePoints, proj.type, lonMin, lonMax, latMin, latMax);
  if (n < 2) return;
  if (hdc) {
    ClipVWP(hdc, 0);
    float pageWidth = 0;
    DrawScope scope(hdc, kPenSolid, PixelLineWidth(widthIndex, &pageWidth));
    DrawPoly(hdc, nullptr, x, y, n, 0, 1);
  }
  if (ps) {
    const MapWindow w{xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset};
    ps->write(psMapGridSystem(w));
    psGridPath(ps, x, y, n, w);
    psStroke(ps, psWidthName(widthIndex));
    ps->write(psMapWindowSystem(w));
  }
}

void ClipMapWindow(RasterSurface* hdc, PostScriptFile* ps, float lonMin, float lonMax, float latMin, float latMax,
                   float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                   float yOffset, int outline) {
  const MapWindow w{xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset};
  // A coarser outline will do on a screen of few pixels per page unit.
  const int maxPoints = hdc && VX.pixPerPage < 90.0f ? 181 : kMapOutlinePoints;
  float x[kMapOutlinePoints], y[kMapOutlinePoints];
  const int n = ConstructMapClipPath(x, y, maxPoints, proj.type, lonMin, lonMax, latMin, latMax);
  const bool stroke = outline && projected(proj.type);
  if (hdc) {
    if (stroke) {
      SetColor(0);
      StrokeMapClippingPath(hdc, nullptr, 2, lonMin, lonMax, latMin, latMax, xMin, xMax, xLength, xOffset, yMin,
                            yMax, yLength, yOffset);
    }
    std::vector<QPoint> pixels(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      if (Vip && i < kPointBufferPoints) Vip[2 * i] = VX.pixel(x[i]), Vip[2 * i + 1] = VY.pixel(y[i]);
      pixels[i] = draw::pixelOf(x[i], y[i]);
    }
    hdc->setClipPolygon(pixels.data(), n);
  }
  if (ps) {
    ps->write("\n%%PS-OBJECT: MapClipPath begin\n");
    ps->write(psMapGridSystem(w));
    psGridPath(ps, x, y, n, w);
    if (stroke) psStroke(ps, "medium_line");
    ps->write("clip\n" + psMapWindowSystem(w));
    ps->write("%%PS-OBJECT: MapClipPath end\n\n");
  }
}

void DrawMapFrame(RasterSurface* hdc, PostScriptFile* ps, float lonMin, float lonMax, float latMin, float latMax,
                  float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                  float yOffset, float fontSize, int colour, int grid, int labels) {
  const MapWindow w{xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset};
  const int type = proj.type;
  const float lonSpan = lonMax - lonMin;
  // A full circle round a pole: the meridian at lonMax is the one at lonMin.
  const bool fullCircle = lonSpan == 360.0f && (type == kProjNorthPolar || type == kProjSouthPolar ||
                                                type == kProjOblique);
  const float largestFraction = fullCircle ? 0.98f : 1.0f;

  SetColor(colour);
  mCGS.gridLines = grid;
  float lonStart = 0, lonMinor = 0, lonStep = 0, latStart = 0, latMinor = 0, latStep = 0;
  int lonFirst = 0, lonLast = -1, latFirst = 0, latLast = -1;
  AdjustMapLabelPos(lonMin, lonMax, &lonStart, &lonMinor, &lonStep, &lonFirst, &lonLast, 0);
  AdjustMapLabelPos(latMin, latMax, &latStart, &latMinor, &latStep, &latFirst, &latLast, 1);

  if (hdc) {
    SetDoFill(hdc, 0);
    ClipVWP(hdc, 0);
  }
  if (ps) {
    ps->write("\n%%PS-OBJECT: MapFrame begin\n");
    ps->write("gsave\n/fill? false def /stroke? false def\n");
    PSSetColor(ps, colour);
  }

  if (projected(type)) {
    StrokeMapClippingPath(hdc, ps, 2, lonMin, lonMax, latMin, latMax, xMin, xMax, xLength, xOffset, yMin, yMax,
                          yLength, yOffset);
    int labelOrigin = 0;
    const float labelLon = LatMapLabelXPos(lonMin, lonMax, &labelOrigin, type, proj.centreLon);
    float latRef = 90.0f;
    for (int i = latFirst; i <= latLast; ++i) {
      const float lat = latStart + i * latStep;
      if (std::fabs(lat) < std::fabs(latRef)) latRef = lat;
      if (labels) DrawLatLabel(hdc, ps, labelLon, lat, lonSpan, fontSize, labelOrigin);
      if (grid) DrawParallel(hdc, ps, lonMin, lonMax, lat, kGraticulePoints, 0);
    }
    const float labelLat = LonMapLabelYPos(lonMin, lonMax, latMin, latMax, latRef, std::fabs(latRef), &labelOrigin,
                                           type, proj.centreLon);
    if (hdc) SetLorgVal(hdc, labelOrigin);
    if (ps) ps->write(cformat("/lorg %d def\n", labelOrigin));
    for (int i = lonFirst; i <= lonLast; ++i) {
      const float lon = lonStart + i * lonStep;
      const float fraction = (lon - lonMin) / lonSpan;
      if (!(fraction >= 0.0f && fraction <= largestFraction)) continue;
      if (labels) DrawLonLabel(hdc, ps, lon, labelLat, lonSpan, fontSize, labelOrigin);
      if (grid) DrawMeridian(hdc, ps, latMin, latMax, lon, kGraticulePoints, 0);
    }
  } else {
    if (hdc) {
      XMapLabels(hdc, latMin, lonStart, lonMinor, lonStep);
      YMapLabels(hdc, lonMin, latStart, latMinor, latStep);
    }
    if (ps) {
      psRectangularFrame(ps, lonMin, lonMax, latMin, latMax, w, fontSize, grid, lonStart, lonMinor, lonStep,
                         latStart, latMinor, latStep);
    }
  }

  if (hdc) ClipVWP(hdc, 1);
  if (ps) {
    ps->write("grestore\n%%PS-OBJECT: MapFrame end\n");
    // The frame's colour ended with the grestore.
    ps->forgetColour();
  }
}

}  // namespace bromlet
