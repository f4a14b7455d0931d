#include "qelmp/draw/map_frame.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <vector>

#include "bromlet/axes.h"
#include "bromlet/constants.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "bromlet/map_axes.h"
#include "bromlet/map_frame.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/axes.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/symbols.h"
#include "qelmp/draw/text.h"

namespace qel {

namespace {

using bromlet::MapWindow;
using bromlet::proj;
using platform::cformat;

bool projected(int type) { return type >= 1 && type <= 6; }

int pixelWidth(int index) {
  float pageWidth = 0;
  return bromlet::PixelLineWidth(index, &pageWidth);
}

// The path of n map points on the window's 0..5000 grid, neither filled nor stroked.
void psGridPath(PostScriptStream* ps, const float* x, const float* y, int n, const MapWindow& w) {
  std::vector<float> gx(static_cast<size_t>(n)), gy(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    gx[i] = bromlet::mapGridX(x[i], w);
    gy[i] = bromlet::mapGridY(y[i], w);
  }
  DrawPoly(nullptr, ps, gx.data(), gy.data(), n, 0, kPolyPathOnly);
}

// A polyline of projected map points in the current colour.
void strokeOnScreen(QPainter* p, float* x, float* y, int n, int widthIndex) {
  p->save();
  smoothLines(p);
  p->setPen(currentPen(pixelWidth(widthIndex)));
  p->setBrush(Qt::NoBrush);
  DrawPoly(p, nullptr, x, y, n, 0, kPolyOutline);
  p->restore();
}

// A meridian or parallel through geographic points, projected for each output.
void drawGraticuleLine(QPainter* p, PostScriptStream* ps, const std::vector<float>& lons,
                       const std::vector<float>& lats, int widthIndex) {
  const int n = static_cast<int>(lons.size());
  if (p) {
    std::vector<float> x(lons), y(lats);
    p->save();
    smoothLines(p);
    p->setPen(currentPen(pixelWidth(widthIndex)));
    p->setBrush(Qt::NoBrush);
    DrawPoly(p, nullptr, x.data(), y.data(), n, 1, kPolyOutline);
    p->restore();
  }
  if (ps) {
    std::vector<float> x(lons), y(lats);
    DrawPoly(nullptr, ps, x.data(), y.data(), n, 1, kPolyPathOnly);
    ps->write(cformat("gsave %s stroke grestore\n", psLineWidthName(widthIndex)));
  }
}

void drawMapLabel(QPainter* p, PostScriptStream* ps, float lon, float lat, float value, float lonSpan,
                  float fontSize, int labelOrigin, void (*makeLabel)(float, char*, int), bool longitude) {
  float x = 0, y = 0;
  bool turned = false;
  const float a = bromlet::mapLabelAngle(lon, lat, lonSpan, &x, &y, &turned);
  if (longitude && turned && labelOrigin == 2) labelOrigin = 1;
  char text[bromlet::kMapLabelChars];
  if (p) {
    SetLorgVal(p, labelOrigin);
    makeLabel(value, text, 0);
    DrawString(p, nullptr, text, x, y, a, fontSize);
  }
  if (ps) {
    makeLabel(value, text, 1);
    ps->write(cformat("/lorg %d def %g SetMyFont\n", labelOrigin, fontSize));
    ps->write(cformat("/labl [(%s)] def\n%g  %g %g rotlabl\n", text, a, x, y));
  }
}

// The rectangular frame in PostScript: bars, grid lines and labels drawn by
// the prolog's map frame procedures.
void psRectangularFrame(PostScriptStream* ps, float lonMin, float lonMax, float latMin, float latMax,
                        const MapWindow& w, float fontSize, int grid, float lonStart, float lonMinor,
                        float lonStep, float latStart, float latMinor, float latStep) {
  char text[bromlet::kMapLabelChars];
  ps->write(cformat("%s %g SetMyFont\n", "very_thin_line", fontSize));
  ps->write(cformat("%9.3f %9.3f xmapframe\n", lonStart, lonMinor));
  int first = 0, last = -1;
  bromlet::SetAxisAnnotationPos(&first, &last, &lonStep, lonStart, lonMin, lonMax, w.xLength);
  for (int i = first; i <= last; ++i) {
    const float lon = lonStart + static_cast<float>(i) * lonStep;
    bromlet::MkeLonLabel(lon, text, 1);
    if (grid) ps->write(cformat("%g ymin %g ymax Line\n", lon, lon));
    ps->write(cformat("(%s) %9.3f xmaplabl\n", text, lon));
  }
  ps->write(cformat("%9.3f %9.3f ymapframe\n", latStart, latMinor));
  bromlet::SetAxisAnnotationPos(&first, &last, &latStep, latStart, latMin, latMax, w.yLength);
  for (int i = first; i <= last; ++i) {
    const float lat = latStart + static_cast<float>(i) * latStep;
    bromlet::MkeLatLabel(lat, text, 1);
    if (grid) ps->write(cformat("xmin %g xmax %g Line\n", lat, lat));
    ps->write(cformat("(%s) %9.3f ymaplabl\n", text, lat));
  }
}

}  // namespace

void ClipMapWindow(QPainter* p, PostScriptStream* ps, float lonMin, float lonMax, float latMin, float latMax,
                   float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                   float yOffset, int frame) {
  const MapWindow w{xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset};
  // A coarser outline will do on a screen of few pixels per page unit.
  const int maxPoints = p && VX.pixPerPage < 90.0f ? 181 : bromlet::kMapOutlinePoints;
  float x[bromlet::kMapOutlinePoints], y[bromlet::kMapOutlinePoints];
  const int n = bromlet::ConstructMapClipPath(x, y, maxPoints, proj.type, lonMin, lonMax, latMin, latMax);
  const bool stroke = frame && projected(proj.type);
  if (p) {
    if (stroke) {
      ClipVWP(p, 0);
      SetColor(0);
      std::vector<float> sx(x, x + n), sy(y, y + n);
      strokeOnScreen(p, sx.data(), sy.data(), n, 2);
    }
    QPolygon outline(n);
    for (int i = 0; i < n; ++i) {
      outline.setPoint(i, VX.pixel(x[i]), VY.pixel(y[i]));
      if (bromlet::Vip && i < bromlet::kPointBufferPoints) {
        bromlet::Vip[2 * i] = outline.point(i).x();
        bromlet::Vip[2 * i + 1] = outline.point(i).y();
      }
    }
    p->setClipRegion(QRegion(outline, Qt::OddEvenFill));
  }
  if (ps) {
    ps->write("\n%%PS-OBJECT: MapClipPath begin\n");
    ps->write(bromlet::psMapGridSystem(w));
    psGridPath(ps, x, y, n, w);
    if (stroke) ps->write("gsave medium_line stroke grestore\n");
    ps->write("clip\n" + bromlet::psMapWindowSystem(w));
    ps->write("%%PS-OBJECT: MapClipPath end\n\n");
  }
}

void StrokeMapClippingPath(QPainter* p, PostScriptStream* ps, int widthIndex, float lonMin, float lonMax,
                           float latMin, float latMax, float xMin, float xMax, float xLength, float xOffset,
                           float yMin, float yMax, float yLength, float yOffset) {
  float x[bromlet::kMapOutlinePoints], y[bromlet::kMapOutlinePoints];
  const int n =
      bromlet::ConstructMapClipPath(x, y, bromlet::kMapOutlinePoints, proj.type, lonMin, lonMax, latMin, latMax);
  if (n < 2) return;
  if (ps) {
    const MapWindow w{xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset};
    ps->write(bromlet::psMapGridSystem(w));
    psGridPath(ps, x, y, n, w);
    ps->write(cformat("gsave %s stroke grestore\n", psLineWidthName(widthIndex)));
    ps->write(bromlet::psMapWindowSystem(w));
  }
  if (p) {
    ClipVWP(p, 0);
    strokeOnScreen(p, x, y, n, widthIndex);
  }
}

void DrawMeridian(QPainter* p, PostScriptStream* ps, float latMin, float latMax, float lon, int nPoints,
                  int widthIndex) {
  if (nPoints < 2 || (!p && !ps)) return;
  std::vector<float> lons(static_cast<size_t>(nPoints)), lats(static_cast<size_t>(nPoints));
  bromlet::meridianPoints(latMin, latMax, lon, nPoints, lons.data(), lats.data());
  drawGraticuleLine(p, ps, lons, lats, widthIndex);
}

void DrawParallel(QPainter* p, PostScriptStream* ps, float lonMin, float lonMax, float lat, int nPoints,
                  int widthIndex) {
  if (nPoints < 2 || (!p && !ps)) return;
  std::vector<float> lons(static_cast<size_t>(nPoints)), lats(static_cast<size_t>(nPoints));
  bromlet::parallelPoints(lonMin, lonMax, lat, nPoints, lons.data(), lats.data());
  drawGraticuleLine(p, ps, lons, lats, widthIndex);
}

void DrawLatLabel(QPainter* p, PostScriptStream* ps, float lon, float lat, float lonSpan, float fontSize,
                  int labelOrigin) {
  drawMapLabel(p, ps, lon, lat, lat, lonSpan, fontSize, labelOrigin, bromlet::MkeLatLabel, false);
}

void DrawLonLabel(QPainter* p, PostScriptStream* ps, float lon, float lat, float lonSpan, float fontSize,
                  int labelOrigin) {
  drawMapLabel(p, ps, lon, lat, lon, lonSpan, fontSize, labelOrigin, bromlet::MkeLonLabel, true);
}

void DrawMapFrame(QPainter* p, PostScriptStream* ps, float lonMin, float lonMax, float latMin, float latMax,
                  float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax, float yLength,
                  float yOffset, float fontSize, int colour, int grid, int labels) {
  const MapWindow w{xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset};
  const int type = proj.type;
  const float lonSpan = lonMax - lonMin;
  // A full circle round a pole: the meridian at lonMax is the one at lonMin.
  const bool fullCircle = lonSpan == 360.0f && (type == bromlet::kProjNorthPolar ||
                                                type == bromlet::kProjSouthPolar || type == bromlet::kProjOblique);
  const float largestFraction = fullCircle ? 0.98f : 1.0f;

  SetColor(colour);
  mCGS.gridLines = grid;
  mCGS.dfltFontSize = fontSize;
  float lonStart = 0, lonMinor = 0, lonStep = 0, latStart = 0, latMinor = 0, latStep = 0;
  int lonFirst = 0, lonLast = -1, latFirst = 0, latLast = -1;
  bromlet::AdjustMapLabelPos(lonMin, lonMax, &lonStart, &lonMinor, &lonStep, &lonFirst, &lonLast, 0);
  bromlet::AdjustMapLabelPos(latMin, latMax, &latStart, &latMinor, &latStep, &latFirst, &latLast, 1);

  if (p) {
    mCGS.frameText = 0;
    SetDoFill(p, 0);
    ClipVWP(p, 0);
  }
  if (ps) {
    ps->write("\n%%PS-OBJECT: MapFrame begin\n");
    ps->write("gsave\n/fill? false def /stroke? false def\n");
    PSSetColor(ps, colour);
  }

  if (projected(type)) {
    StrokeMapClippingPath(p, ps, 2, lonMin, lonMax, latMin, latMax, xMin, xMax, xLength, xOffset, yMin, yMax,
                          yLength, yOffset);
    int labelOrigin = 0;
    const float labelLon = bromlet::LatMapLabelXPos(lonMin, lonMax, &labelOrigin, type, proj.centreLon);
    float latRef = 90.0f;
    for (int i = latFirst; i <= latLast; ++i) {
      const float lat = latStart + static_cast<float>(i) * latStep;
      if (std::fabs(lat) < std::fabs(latRef)) latRef = lat;
      if (labels) DrawLatLabel(p, ps, labelLon, lat, lonSpan, fontSize, labelOrigin);
      if (grid) DrawParallel(p, ps, lonMin, lonMax, lat, bromlet::kGraticulePoints, 0);
    }
    const float labelLat = bromlet::LonMapLabelYPos(lonMin, lonMax, latMin, latMax, latRef, std::fabs(latRef),
                                                    &labelOrigin, type, proj.centreLon);
    if (p) SetLorgVal(p, labelOrigin);
    if (ps) ps->write(cformat("/lorg %d def\n", labelOrigin));
    for (int i = lonFirst; i <= lonLast; ++i) {
      const float lon = lonStart + static_cast<float>(i) * lonStep;
      const float fraction = (lon - lonMin) / lonSpan;
      if (!(fraction >= 0.0f && fraction <= largestFraction)) continue;
      if (labels) DrawLonLabel(p, ps, lon, labelLat, lonSpan, fontSize, labelOrigin);
      if (grid) DrawMeridian(p, ps, latMin, latMax, lon, bromlet::kGraticulePoints, 0);
    }
  } else {
    if (p) {
      XMapLabels(p, latMin, lonStart, lonMinor, lonStep);
      YMapLabels(p, lonMin, latStart, latMinor, latStep);
    }
    if (ps) {
      psRectangularFrame(ps, lonMin, lonMax, latMin, latMax, w, fontSize, grid, lonStart, lonMinor, lonStep,
                         latStart, latMinor, latStep);
    }
  }

  if (p) ClipVWP(p, 1);
  if (ps) ps->write("grestore\n%%PS-OBJECT: MapFrame end\n");
}

}  // namespace qel
