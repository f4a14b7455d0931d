/*
 * Draws a map window's border, clip region, graticule and degree labels, sending the same geometry
 * to the screen and to PostScript wherever the device has that output. DrawMapFrame works out the
 * ticks of both directions, then splits on proj.type: types 1 to 6 take projectedGraticule, the
 * others get axis labels on screen and prolog procedures in PostScript. The projection comes from
 * the global proj and the scales from VX and VY, so these must be set before a call. PostScript
 * outlines are written on a 0..5000 grid and the map window's own system is put back after them,
 * which the graticule lines rely on.
 */
#include "bromlet/drawing/map_frame.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bromlet/axes.h"
#include "bromlet/axis_system.h"
#include "bromlet/constants.h"
#include "bromlet/drawing/axes.h"
#include "bromlet/drawing/map_labels.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "bromlet/map_axes.h"
#include "bromlet/postscript.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"

namespace bromlet::drawing {

namespace {

using qel::platform::cformat;

// Decides between curved and rectangular handling: other types get no border from ClipMapWindow
// and the barred frame from DrawMapFrame.
bool projected(int type) { return type >= 1 && type <= 6; }

// An index outside 0..5 takes the nearest end of the table, so 7 gives entry 5.
const char* psWidthName(int index) { return szPSlWidth[std::clamp(index, 0, 5)]; }

void psStroke(Device& dev, const char* widthName) {
  dev.psLineWidth(widthName);
  // Stroking uses up the current path; the gsave and grestore round it bring the path back, so
  // ClipMapWindow can still clip to what it has just stroked.
  dev.ps()->write(cformat("gsave %s stroke grestore\n", widthName));
}

// The path of n map points on the window's 0..5000 grid.
void psGridPath(Device& dev, const float* x, const float* y, int n, const MapWindow& w) {
  std::vector<float> gx(static_cast<size_t>(n)), gy(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    gx[i] = mapGridX(x[i], w);
    gy[i] = mapGridY(y[i], w);
  }
  dev.psPath(gx.data(), gy.data(), n);
}

// The domain outline of the current projection, at most maxPoints points.
struct Outline {
  float x[kMapOutlinePoints], y[kMapOutlinePoints];
  int n = 0;
  // maxPoints must not exceed kMapOutlinePoints, the size of both arrays; only the first n entries
  // are filled.
  Outline(const MapDomain& d, int maxPoints)
      : n(ConstructMapClipPath(x, y, maxPoints, proj.type, d.lonMin, d.lonMax, d.latMin, d.latMax)) {}
};

void strokeOnScreen(Device& dev, Outline& outline, int widthIndex) {
  if (outline.n < 2) return;
  // This viewport setting is not put back here: ClipMapWindow follows with its outline clip, and
  // DrawMapFrame ends with clipToViewport(1).
  dev.clipToViewport(0);
  dev.strokeLine(outline.x, outline.y, outline.n, widthIndex);
}

// A graticule line of nPoints geographic points (at most a point buffer's
// worth) from points, projected once for both outputs.
void drawGraticuleLine(Device& dev, int nPoints, int widthIndex,
                       const std::function<void(int n, float* lons, float* lats)>& points) {
  // Fewer than two points make no line and become 0, which returns before points is called; larger
  // requests are capped.
  const int n = nPoints < 2 ? 0 : std::min(nPoints, kPointBufferPoints);
  if (n == 0 || (!dev.onScreen() && !dev.ps())) return;
  std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  points(n, x.data(), y.data());
  // Projects in place: the arrays hold degrees before this loop and map coordinates after it.
  for (int i = 0; i < n; ++i) Project(&x[i], &y[i]);
  if (dev.onScreen()) dev.strokeLine(x.data(), y.data(), n, widthIndex);
  if (dev.ps()) {
    // Written in map coordinates without the grid conversion, so the map window system must be the
    // current one in the PostScript.
    dev.psPath(x.data(), y.data(), n);
    psStroke(dev, psWidthName(widthIndex));
  }
}

// Tick i stands at start + i * step for i in first..last, both included; the default last of -1
// makes an empty range.
struct Ticks {
  float start = 0, minor = 0, step = 0;
  int first = 0, last = -1;
};

// One side of the rectangular frame in PostScript: the graduated bars
// ("<start> <minor> <frame>"), the side's label texts for the prolog to
// thin them in the page's font ("[(<text>) ...] <start> <step> <across?>
// MapLabelSpacing") and per labelled tick its grid line (lineFormat of the
// value twice) and label ("(<text>) <value> <labelProc>"). Labels stacked
// stand one above the other (latitudes), else side by side.
void psFrameSide(PostScriptFile* ps, Ticks t, float lo, float hi, float length, int grid, const char* frame,
                 const char* lineFormat, MakeMapLabel makeLabel, const char* labelProc, bool stacked) {
  char text[kMapLabelChars];
  ps->write(cformat("%9.3f %9.3f %s\n", t.start, t.minor, frame));
  int first = 0, last = -1;
  // Finds this side's own index range and may change the step through the pointer; t is a copy, so
  // the caller's ticks stay as they were.
  SetAxisAnnotationPos(&first, &last, &t.step, t.start, lo, hi, length);
  const auto value = [&](int i) { return t.start + static_cast<float>(i) * t.step; };
  std::string texts = "[";
  for (int i = first; i <= last; ++i) {
    makeLabel(value(i), text, 1);
    texts += cformat("(%s) ", text);
  }
  ps->write(texts + cformat("] %g %g %s MapLabelSpacing\n", t.start, t.step, stacked ? "true" : "false"));
  for (int i = first; i <= last; ++i) {
    const float v = value(i);
    // With the longitude format a value of 30 gives "30 ymin 30 ymax Line".
    if (grid) ps->write(cformat(lineFormat, v, v));
    makeLabel(v, text, 1);
    ps->write(cformat("(%s) %9.3f %s\n", text, v, labelProc));
  }
}

// The rectangular frame in PostScript: bars, grid lines and labels drawn by
// the prolog's map frame procedures.
void psRectangularFrame(Device& dev, const MapDomain& d, const MapWindow& w, float fontSize, int grid, Ticks lon,
                        Ticks lat) {
  PostScriptFile* ps = dev.ps();
  dev.psLineWidth("very_thin_line");
  dev.psFont(fontSize);
  // Width and font go out ahead of the sides, since psFrameSide sets neither.
  ps->write(cformat("%s %g SetMyFont\n", "very_thin_line", fontSize));
  psFrameSide(ps, lon, d.lonMin, d.lonMax, w.xLength, grid, "xmapframe", "%g ymin %g ymax Line\n", MkeLonLabel,
              "xmaplabl", false);
  psFrameSide(ps, lat, d.latMin, d.latMax, w.yLength, grid, "ymapframe", "xmin %g xmax %g Line\n", MkeLatLabel,
              "ymaplabl", true);
}

// Meridians, parallels and their labels of a projected map.
void projectedGraticule(Device& dev, const MapDomain& d, const MapWindow& w, float fontSize, int grid, int labels,
                        const Ticks& lon, const Ticks& lat) {
  const int type = proj.type;
  const float lonSpan = d.lonMax - d.lonMin;
  // A full circle round a pole: the meridian at lonMax is the one at lonMin.
  const bool fullCircle = lonSpan == 360.0f && (type == kProjNorthPolar || type == kProjSouthPolar ||
                                                type == kProjOblique);
  // From lonMin -180, a tick at 180 has fraction 1 and is dropped as the double of -180, while 150
  // at about 0.92 stays.
  const float largestFraction = fullCircle ? 0.98f : 1.0f;
  StrokeMapClippingPath(dev, kMapOutlineWidthIndex, d, w);
  int labelOrigin = 0;
  const float labelLon = LatMapLabelXPos(d.lonMin, d.lonMax, &labelOrigin, type, proj.centreLon);
  // Becomes the tick latitude nearest the equator: 60, 30, 0, -30 end at 0. Of two equally near
  // the first wins, and without a nearer tick it stays 90.
  float latRef = 90.0f;
  // The outline is measured, and written for the prolog, only for labels.
  std::optional<MapLabelRows> rows;
  if (labels) {
    const Outline outline(d, kMapOutlinePoints);
    // The points are copied because rows outlives this outline.
    rows.emplace(dev, std::vector<float>(outline.x, outline.x + outline.n),
                 std::vector<float>(outline.y, outline.y + outline.n));
  }
  std::vector<MapLabel> row;
  for (int i = lat.first; i <= lat.last; ++i) {
    const float v = lat.start + static_cast<float>(i) * lat.step;
    if (std::fabs(v) < std::fabs(latRef)) latRef = v;
    if (labels) row.push_back(placeMapLabel(labelLon, v, v, lonSpan, labelOrigin, false));
    if (grid) DrawParallel(dev, d.lonMin, d.lonMax, v, kGraticulePoints, 0);
  }
  // Drawn only after the loop, since thinning needs the whole row.
  if (rows) rows->draw(row, fontSize, MkeLatLabel);
  // Needs the final latRef, so longitudes follow latitudes. It also overwrites labelOrigin, which
  // the latitude labels have already copied.
  const float labelLat = LonMapLabelYPos(d.lonMin, d.lonMax, d.latMin, d.latMax, latRef, std::fabs(latRef),
                                         &labelOrigin, type, proj.centreLon);
  if (dev.onScreen()) dev.setLabelOrigin(labelOrigin);
  if (dev.ps()) dev.ps()->write(cformat("/lorg %d def\n", labelOrigin));
  // Otherwise the latitudes would be drawn again as longitudes.
  row.clear();
  for (int i = lon.first; i <= lon.last; ++i) {
    const float v = lon.start + static_cast<float>(i) * lon.step;
    const float fraction = (v - d.lonMin) / lonSpan;
    // Written as a negated test so that a NaN fraction, from 0 / 0 on an empty span, is skipped
    // too.
    if (!(fraction >= 0.0f && fraction <= largestFraction)) continue;
    if (labels) row.push_back(placeMapLabel(v, labelLat, v, lonSpan, labelOrigin, true));
    if (grid) DrawMeridian(dev, d.latMin, d.latMax, v, kGraticulePoints, 0);
  }
  // The same rows object remembers the latitude labels shown on screen, so a longitude label that
  // would touch one gives way.
  if (rows) rows->draw(row, fontSize, MkeLonLabel);
}

}  // namespace

void StrokeMapClippingPath(Device& dev, int widthIndex, const MapDomain& d, const MapWindow& w) {
  Outline outline(d, kMapOutlinePoints);
  if (outline.n < 2) return;
  if (dev.onScreen()) strokeOnScreen(dev, outline, widthIndex);
  if (PostScriptFile* ps = dev.ps()) {
    ps->write(psMapGridSystem(w));
    psGridPath(dev, outline.x, outline.y, outline.n, w);
    psStroke(dev, psWidthName(widthIndex));
    ps->write(psMapWindowSystem(w));
  }
}

void ClipMapWindow(Device& dev, const MapDomain& d, const MapWindow& w, int outline) {
  // A coarser outline will do on a screen of few pixels per page unit.
  const int maxPoints = dev.onScreen() && VX.pixPerPage < 90.0f ? 181 : kMapOutlinePoints;
  // Both outputs clip to these points, so a coarse screen also coarsens the PostScript clip.
  Outline clip(d, maxPoints);
  const int n = clip.n;
  const bool stroke = outline && projected(proj.type);
  if (dev.onScreen()) {
    if (stroke) {
      dev.setColour(0);
      // The device's conventions choose whether the border follows the clip polygon itself or the
      // full outline.
      if (dev.conventions().strokesClipOutline) {
        strokeOnScreen(dev, clip, 2);
      } else {
        Outline full(d, kMapOutlinePoints);
        strokeOnScreen(dev, full, 2);
      }
    }
    std::vector<Pixel> pixels(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      pixels[i] = {VX.pixel(clip.x[i]), VY.pixel(clip.y[i])};
      // Keeps x at 2i and y at 2i + 1 while the buffer has room; the clip below still uses every
      // point.
      if (Vip && i < kPointBufferPoints) Vip[2 * i] = pixels[i].x, Vip[2 * i + 1] = pixels[i].y;
    }
    // Comes after the border, as strokeOnScreen changes the clipping and a clip set first would
    // cut off the line's outer half.
    dev.clipToOutline(pixels);
  }
  if (PostScriptFile* ps = dev.ps()) {
    ps->write("\n%%PS-OBJECT: MapClipPath begin\n");
    ps->write(psMapGridSystem(w));
    psGridPath(dev, clip.x, clip.y, n, w);
    if (stroke) psStroke(dev, "medium_line");
    ps->write("clip\n" + psMapWindowSystem(w));
    ps->write("%%PS-OBJECT: MapClipPath end\n\n");
  }
}

void DrawMeridian(Device& dev, float latMin, float latMax, float lon, int nPoints, int widthIndex) {
  // The lambda takes the capped n, not nPoints, to stay within the arrays.
  drawGraticuleLine(dev, nPoints, widthIndex,
                    [&](int n, float* x, float* y) { meridianPoints(latMin, latMax, lon, n, x, y); });
}

void DrawParallel(Device& dev, float lonMin, float lonMax, float lat, int nPoints, int widthIndex) {
  drawGraticuleLine(dev, nPoints, widthIndex,
                    [&](int n, float* x, float* y) { parallelPoints(lonMin, lonMax, lat, n, x, y); });
}

void DrawLatLabel(Device& dev, float lon, float lat, float lonSpan, float fontSize, int labelOrigin) {
  // A single label is neither thinned nor moved clear of the outline, unlike those in
  // MapLabelRows.
  drawMapLabel(dev, placeMapLabel(lon, lat, lat, lonSpan, labelOrigin, false), fontSize, MkeLatLabel);
}

void DrawLonLabel(Device& dev, float lon, float lat, float lonSpan, float fontSize, int labelOrigin) {
  drawMapLabel(dev, placeMapLabel(lon, lat, lon, lonSpan, labelOrigin, true), fontSize, MkeLonLabel);
}

void DrawMapFrame(Device& dev, const MapDomain& d, const MapWindow& w, float fontSize, int colour, int grid,
                  int labels) {
  const bool setsTextState = dev.conventions().mapFrameSetsTextState;
  dev.setColour(colour);
  mCGS.gridLines = grid;
  // Only devices with this convention have the shared text state changed; gridLines is set for
  // all.
  if (setsTextState) mCGS.dfltFontSize = fontSize;
  Ticks lon, lat;
  AdjustMapLabelPos(d.lonMin, d.lonMax, &lon.start, &lon.minor, &lon.step, &lon.first, &lon.last, 0);
  AdjustMapLabelPos(d.latMin, d.latMax, &lat.start, &lat.minor, &lat.step, &lat.first, &lat.last, 1);

  if (dev.onScreen()) {
    if (setsTextState) mCGS.frameText = 0;
    dev.setFill(0);
    dev.clipToViewport(0);
  }
  if (PostScriptFile* ps = dev.ps()) {
    ps->write("\n%%PS-OBJECT: MapFrame begin\n");
    ps->write("gsave\n/fill? false def /stroke? false def\n");
    dev.psColour(colour);
  }

  if (projected(proj.type)) {
    projectedGraticule(dev, d, w, fontSize, grid, labels, lon, lat);
  } else {
    if (dev.onScreen()) {
      // The labels argument has no effect in this branch; it governs projected maps only.
      XAxisLabels(dev, d.latMin, lon.start, lon.minor, lon.step, "", "", kMapAxis);
      YAxisLabels(dev, d.lonMin, lat.start, lat.minor, lat.step, "", kMapAxis | kHorizontalLabels);
    }
    if (dev.ps()) psRectangularFrame(dev, d, w, fontSize, grid, lon, lat);
  }

  if (dev.onScreen()) dev.clipToViewport(1);
  if (PostScriptFile* ps = dev.ps()) {
    ps->write("grestore\n%%PS-OBJECT: MapFrame end\n");
    // The grestore above ends the colour set after the gsave, so the device is told as well.
    dev.psColourEnded();
  }
}

}  // namespace bromlet::drawing
