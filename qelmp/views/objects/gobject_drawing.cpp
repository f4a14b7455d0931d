/*
 * Draws graphics objects on a painter, into a PostScript stream or both, and takes them off the
 * canvas again. renderGObject selects the object's coordinates and palette, refreshes its saved
 * background and hands over to drawGObject, which sets the clip, opens the PostScript block and
 * branches by type. The drawing functions work through shared state: the axis systems VX and VY,
 * the current colour and palette, and mCGS. Each object keeps the pixels it covered, so objects
 * are drawn in table order and erased in the reverse order. The window functions at the end apply
 * this to one window, to the whole page or to deletions.
 */
#include "qelmp/views/objects/gobject_drawing.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colour_table.h"
#include "bromlet/constants.h"
#include "bromlet/drawing_state.h"
#include "bromlet/nurbs.h"
#include "bromlet/postscript.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/map_frame.h"
#include "qelmp/draw/symbols.h"
#include "qelmp/draw/text.h"
#include "qelmp/views/objects/gobject_outline.h"
#include "qelmp/views/objects/object_window.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/geometry/window_geometry.h"

namespace qel {
namespace {

using platform::cformat;

constexpr int kMaxSmoothPoints = 1000;
constexpr char kDefaultPalette[] = "Qel.pal";

void clipMapOutline(QPainter* p, PostScriptStream* ps, const ObjectWindow& w, float dx, float dy) {
  const WindowParams& c = w.place;
  ClipMapWindow(p, ps, w.lonMin, w.lonMax, w.latMin, w.latMax, c.xMin, c.xMax, c.xLength, c.xOffset + dx, c.yMin,
                c.yMax, c.yLength, c.yOffset + dy, 0);
}

// "<r> <g> <b>" of a palette entry, bytes / 256.
std::string rgbOf(int colour) {
  // An index outside the table is pulled to its nearest end. Dividing by 256 makes 255 come out as
  // 0.996094, not 1.
  const int c = std::clamp(colour, 0, bromlet::kColorTableSize - 1);
  return cformat("%g %g %g", Vcolor[c][0] / 256.0f, Vcolor[c][1] / 256.0f, Vcolor[c][2] / 256.0f);
}

// A text made safe between PostScript parentheses (255 characters at most).
std::string psText(const char* text) {
  char buffer[256] = {};
  std::snprintf(buffer, sizeof buffer, "%s", text);
  bromlet::MkePSString(buffer, sizeof buffer);
  return buffer;
}

int pixelWidth(int index) {
  float page = 0;
  return bromlet::PixelLineWidth(index, &page);
}

// The block around each type's PostScript: opening and closing texts.
struct PSBlock {
  const char* open;
  std::string close;
};

// Every open text holds one gsave and every close text one grestore, and they must stay paired.
// Where close sets fill? and stroke?, it does so because grestore brings back the graphics state
// but not names set with def; without that, the object's flags would carry over to whatever is
// written next.
PSBlock psBlockOf(int type) {
  const auto closing = [](const char* name) {
    return cformat("grestore /fill? true def /stroke? false def %s 0 setgray\n%%%%PS-OBJECT: %s end\n",
                   psLineWidthName(1), name);
  };
  switch (type) {
    case GO_ANNOTATION:
      return {"\n%%PS-OBJECT: QEL_Annotation begin\ngsave /frame? false def\n",
              "grestore /lorg 0 def 0 setgray /fill? false def /stroke? false def\n0 0 0 setTextFrameColor 1 1 1 "
              "setTextFillColor\n%%PS-OBJECT: QEL_Annotation end\n"};
    case GO_SYMBOL: return {"\n%%PS-OBJECT: QEL_GOSymbol begin\ngsave /frame? false def\n", closing("QEL_GOSymbol")};
    case GO_SYMBOLSET:
      return {"\n%%PS-OBJECT: QEL_GOSymbolSet begin\ngsave /frame? false def\n", closing("QEL_GOSymbolSet")};
    case GO_LEGENDSET:
      return {"\n%%PS-OBJECT: QEL_GOLegendSet begin\ngsave /frame? false def\n", closing("QEL_GOLegendSet")};
    case GO_UNITARROW:
      return {"\n%%PS-OBJECT: QEL_GOUnitArrow begin\ngsave /frame? false def\n", closing("QEL_GOUnitArrow")};
    default:
      return {"\n%%PS-OBJECT: QEL_GOPath begin\ngsave /frame? false def\n",
              "grestore 0 setgray\n%%PS-OBJECT: QEL_GOPath end\n"};
  }
}

// The sizes the page sets the text of annotations and legends at, in the
// prolog's font units, against the sizes the objects hold.
constexpr float kAnnotationPageText = 0.89f;
constexpr float kLegendPageText = 0.84f;

// --- annotation ----------------------------------------------------------------

void drawAnnotation(QPainter* p, PostScriptStream* ps, const GOAnnotation& a, const ObjectWindow& w) {
  // placeObjectPoint changes these copies to the drawn position; the object keeps its own
  // coordinates.
  float x = a.x, y = a.y;
  placeObjectPoint(w, x, y);
  // Both outputs start from ptSize: 12 gives 10.68 on the page, printed as 10.7 by the format
  // below, while the canvas takes the plain 12 unless pageText is set.
  const float pageSize = static_cast<float>(a.ptSize) * kAnnotationPageText;
  if (p)
    DrawStringEx(p, nullptr, a.Text, x, y, a.Orientation, mCGSCanvas.pageText ? pageSize : static_cast<float>(a.ptSize),
                 a.textAlign, a.textColor, a.bckgrdColor, a.frameColor, a.frameWidth);
  if (!ps) return;
  std::string text = cformat("/lorg %d def %6.1f SetMyFont\n", a.textAlign, pageSize);
  text += a.bckgrdColor < 0 ? "/fill? false def\n" : "/fill? true def " + rgbOf(a.bckgrdColor) + " setTextFillColor\n";
  if (a.frameWidth < 1 || a.frameColor < 0)
    text += "/stroke? false def\n";
  else
    text += "/stroke? true def " + rgbOf(a.frameColor) + " setTextFrameColor " + psLineWidthName(a.frameWidth) + "\n";
  ps->write(text);
  PSSetColor(ps, a.textColor);
  ps->write(cformat("(%s)\n%g %g %g rotatedText\n", psText(a.Text).c_str(), a.Orientation, x, y));
}

// --- symbols ---------------------------------------------------------------------

struct SymbolStyle {
  int symbolNo, fillColor, borderColor, borderWidth;
  float size;  // mm
};

// The fill pass and the border pass of symbols at drawn (placed) positions.
void drawSymbolsOnScreen(QPainter* p, const SymbolStyle& s, const float* x, const float* y, int n) {
  // The fill comes first so that the border is drawn over its edge. A negative fill colour or a
  // border width of 0 leaves out its pass.
  if (s.fillColor >= 0) {
    SetColor(s.fillColor);
    mCGS.doFill = 1;
    mCGS.lineWidth = 1;
    DrawSymbols(p, nullptr, x, y, n, s.symbolNo, s.size * 0.1f);
  }
  if (s.borderWidth != 0) {
    SetColor(s.borderColor);
    mCGS.doFill = 0;
    mCGS.lineWidth = s.borderWidth;
    DrawSymbols(p, nullptr, x, y, n, s.symbolNo, s.size * 0.1f);
  }
  mCGS.lineWidth = 1;
}

void writeSymbols(PostScriptStream* ps, const SymbolStyle& s, const float* x, const float* y, int n) {
  // Symbol numbers run from 1, the table from 0: 3 takes entry 2, and numbers outside 1..8 use the
  // nearest of the eight.
  const char* name = bromlet::szPSsymbName[std::clamp(s.symbolNo, 1, 8) - 1];
  const auto points = [&] {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += cformat("%g %g %g %s\n", x[i], y[i], s.size * 1.2f, name);
    return lines;
  };
  if (s.fillColor >= 0) {
    PSSetColor(ps, s.fillColor);
    ps->write(cformat("/fill? true def /stroke? false def %s\n", psLineWidthName(0)) + points());
  }
  if (s.borderWidth != 0) {
    PSSetColor(ps, s.borderColor);
    // A negative width gets this far, since the test leaves out 0 alone, and is written as width
    // 0.
    ps->write(cformat("/fill? false def /stroke? true def %s\n", psLineWidthName(std::max(s.borderWidth, 0))) +
              points());
  }
}

void drawSymbol(QPainter* p, PostScriptStream* ps, const GOSymbol& s, const ObjectWindow& w) {
  float x = s.x, y = s.y;
  placeObjectPoint(w, x, y);
  const SymbolStyle style{s.symbolNo, s.FillColor, s.BorderColor, s.BorderWidth, s.symbolSize};
  if (p) drawSymbolsOnScreen(p, style, &x, &y, 1);
  if (ps) writeSymbols(ps, style, &x, &y, 1);
}

// --- paths -----------------------------------------------------------------------

// The points of a path as drawn: longitudes in the given mode on maps, then
// smoothed into a B-spline curve through them as control points.
void pathPoints(const GOPath& path, int n, const ObjectWindow& w, int lonMode, bool smooth, std::vector<float>& x,
                std::vector<float>& y) {
  x.assign(path.x.begin(), path.x.begin() + n);
  y.assign(path.y.begin(), path.y.begin() + n);
  if (w.isMap) bromlet::AdjustLongitude(x.data(), n, w.lonMin, w.lonMax, lonMode);
  if (!smooth) return;
  // The count comes from the whole path, even when n covers just its stroked part: 40 points give
  // 200, and from 200 points on the limit of 1000 holds.
  const int m = std::min(5 * static_cast<int>(path.nPts), kMaxSmoothPoints);
  std::vector<float> sx(static_cast<size_t>(m)), sy(static_cast<size_t>(m));
  // If no curve can be evaluated, x and y keep the unsmoothed points and the path is still drawn.
  if (bromlet::NURBSCurveEvalXYPoints(x.data(), y.data(), n, 3, sx.data(), sy.data(), m)) {
    x.swap(sx);
    y.swap(sy);
  }
}

// Fill and outline use separate point lists: the fill takes all nPts points, the outline the first
// nStrokePts, so a polygon can have filled edges without a stroke. The outline is drawn after the
// fill and lies over it. Either list is smoothed from four points on.
void drawGObjectPath(QPainter* p, PostScriptStream* ps, const GOPath& path, int type, const ObjectWindow& w,
                     int lonMode) {
  std::vector<float> x, y;
  const int nPts = std::min<int>(path.nPts, static_cast<int>(path.x.size()));
  if (type == GO_POLYGON && path.FillColor >= 0 && nPts > 0) {
    pathPoints(path, nPts, w, lonMode, path.doSmooth && nPts >= 4, x, y);
    DrawPoly(p, ps, x.data(), y.data(), static_cast<int>(x.size()), w.isMap, kPolyFill);
  }
  const int n = std::clamp<int>(path.nStrokePts, 0, nPts);
  if (n == 0) return;
  pathPoints(path, n, w, lonMode, path.doSmooth && n > 3, x, y);
  // Keeps the gaps of dashed lines from being painted in the background colour; drawPath switches
  // back to opaque at its end.
  if (p) p->setBackgroundMode(Qt::TransparentMode);
  if (ps) {
    PSSetColor(ps, path.LineColor);
    ps->write(cformat("%s %s\n", psLineWidthName(path.LineWidth), psLineStyleName(path.LineType)));
  }
  DrawPoly(p, ps, x.data(), y.data(), static_cast<int>(x.size()), w.isMap, kPolyOutline);
}

void drawPath(QPainter* p, PostScriptStream* ps, const GOPath& path, int type, const ObjectWindow& w) {
  if (p) {
    // SetColor changes one shared current colour, so the pen is made from the line colour before
    // the fill colour replaces it for the brush.
    SetColor(path.LineColor);
    SetLineStyle(path.LineType);
    p->setPen(currentPen(pixelWidth(path.LineWidth), static_cast<Qt::PenStyle>(mCGSCanvas.penStyle)));
    p->setBrush(Qt::NoBrush);
    if (path.FillColor >= 0) {
      SetColor(path.FillColor);
      p->setBrush(currentColor);
    }
  }
  if (ps && path.FillColor >= 0) PSSetColor(ps, path.FillColor);
  drawGObjectPath(p, ps, path, type, w, 0);
  // A path across the seam of a map starting west of 0 shows on both sides.
  if (w.isMap && w.westNeg) drawGObjectPath(p, ps, path, type, w, 3);
  if (p) p->setBackgroundMode(Qt::OpaqueMode);
}

// --- symbol sets -------------------------------------------------------------------

void drawSymbolSet(QPainter* p, PostScriptStream* ps, const GOSymbolSet& s, const ObjectWindow& w) {
  const int n = std::min<int>(s.nPts, static_cast<int>(s.x.size()));
  if (n <= 0) return;
  std::vector<float> x(s.x.begin(), s.x.begin() + n), y(s.y.begin(), s.y.begin() + n);
  for (int i = 0; i < n; ++i) placeObjectPoint(w, x[static_cast<size_t>(i)], y[static_cast<size_t>(i)]);
  const SymbolStyle style{s.symbolNo, s.FillColor, s.BorderColor, s.BorderWidth, s.symbolSize};
  if (p) {
    if (s.LineWidth != 0) {
      SetColor(s.LineColor);
      SetLineStyle(s.LineType);
      p->setPen(currentPen(pixelWidth(s.LineWidth), static_cast<Qt::PenStyle>(mCGSCanvas.penStyle)));
      p->setBrush(Qt::NoBrush);
      // The points are already placed, so the map flag is 0 here, where paths pass w.isMap. The
      // line goes under the symbols drawn next.
      DrawPoly(p, nullptr, x.data(), y.data(), n, 0, kPolyOutline);
    }
    drawSymbolsOnScreen(p, style, x.data(), y.data(), n);
  }
  if (ps) {
    if (s.LineWidth != 0) {
      PSSetColor(ps, s.LineColor);
      ps->write(cformat("%s %s\n", psLineWidthName(s.LineWidth), psLineStyleName(s.LineType)));
      DrawPoly(nullptr, ps, x.data(), y.data(), n, 0, kPolyOutline);
    }
    writeSymbols(ps, style, x.data(), y.data(), n);
  }
}

// --- legend sets and unit arrows ----------------------------------------------------

// The closed box from (left, top) over width and height in user units,
// filled in background and outlined in border (the background when none).
void drawBox(QPainter* p, PostScriptStream* ps, float left, float top, float width, float height, int background,
             int border, int borderWidth) {
  // Without a background there is no box at all, even if a border colour is set.
  if (background < 0) return;
  // The fifth point repeats the first to close the outline. height may be negative: the unit arrow
  // passes its top edge and a negative height.
  float x[5] = {left, left + width, left + width, left, left};
  float y[5] = {top, top, top + height, top + height, top};
  const int edge = border >= 0 ? border : background;
  if (p) {
    SetColor(background);
    p->setBrush(currentColor);
    SetColor(edge);
    p->setPen(currentPen(pixelWidth(borderWidth)));
    DrawPoly(p, nullptr, x, y, 5, 0, kPolyFillOutline);
  }
  if (ps) {
    PSSetColor(ps, background);
    DrawPoly(nullptr, ps, x, y, 5, 0, kPolyFill);
    ps->write(cformat("%s\n", psLineWidthName(borderWidth)));
    PSSetColor(ps, edge);
    DrawPoly(nullptr, ps, x, y, 5, 0, kPolyOutline);
  }
}

void drawLegendSet(QPainter* p, PostScriptStream* ps, const GOLegendSet& l, int printing) {
  if (l.entryCount == 0) return;
  // posX and posY are page distances from the start of the axes: with 0.5 user units per page unit
  // and umin 10, posX 4 gives left 12.
  const float left = VX.userPerPage * l.posX + VX.umin;
  const float top = VY.userPerPage * l.posY + VY.umin;
  drawBox(p, ps, left, top, l.boxWidth, l.boxHeight, l.BackgroundColor, l.BorderColor, l.BorderWidth);
  // The key column holds line and symbol, and the text starts behind it. For left 0 and keyWidth
  // 10 the line runs from 2 to 8, the symbol sits at 5 and the text begins at 10.
  const float textX = left + l.keyWidth, symbolX = left + 0.5f * l.keyWidth;
  const float lineStart = left + 0.2f * l.keyWidth, lineEnd = left + 0.8f * l.keyWidth;
  const int count = std::min(l.entryCount, kLegendEntries);
  const float pageSize = static_cast<float>(l.TextSize) * kLegendPageText;
  if (p) {
    SetLorgVal(p, 8);
    p->setBackgroundMode(Qt::TransparentMode);
    const float size = mCGSCanvas.pageText ? pageSize : printing ? fitLegendTextSize(p, l) : static_cast<float>(l.TextSize);
    for (int k = 0; k < count; ++k) {
      const GOSymbolSet& e = *l.entries[static_cast<size_t>(k)];
      float rowX[2] = {lineStart, lineEnd};
      float rowY[2];
      rowY[0] = rowY[1] = top + static_cast<float>(k + 1) * l.rowHeight;
      mCGS.doFill = 0;
      SetColor(l.TextColor);
      mCGS.lineWidth = 1;
      DrawString(p, nullptr, e.Text, textX, rowY[0], 0.0f, size);
      if (e.LineWidth != 0) {
        SetColor(e.LineColor);
        SetLineStyle(e.LineType);
        p->setPen(currentPen(pixelWidth(e.LineWidth), static_cast<Qt::PenStyle>(mCGSCanvas.penStyle)));
        DrawPoly(p, nullptr, rowX, rowY, 2, 0, kPolyOutline);
      }
      float sx = symbolX, sy = rowY[0];
      drawSymbolsOnScreen(p, {e.symbolNo, e.FillColor, e.BorderColor, e.BorderWidth, e.symbolSize}, &sx, &sy, 1);
    }
  }
  if (!ps) return;
  ps->write(cformat("/lorg TA_LC def %g SetMyFont\n", pageSize));
  for (int k = 0; k < count; ++k) {
    const GOSymbolSet& e = *l.entries[static_cast<size_t>(k)];
    float sx = symbolX, sy = top + static_cast<float>(k + 1) * l.rowHeight;
    PSSetColor(ps, l.TextColor);
    ps->write(
        cformat("/fill? false def /stroke? false def\n(%s) %g %g showString\n", psText(e.Text).c_str(), textX, sy));
    if (e.LineWidth != 0) {
      PSSetColor(ps, e.LineColor);
      ps->write(cformat("%s %s\n%g %g %g %g Line\n", psLineWidthName(e.LineWidth), psLineStyleName(e.LineType),
                        lineStart, sy, lineEnd, sy));
    }
    writeSymbols(ps, {e.symbolNo, e.FillColor, e.BorderColor, e.BorderWidth, e.symbolSize}, &sx, &sy, 1);
  }
}

void drawUnitArrow(QPainter* p, PostScriptStream* ps, const GOUnitArrow& u) {
  const float left = VX.userPerPage * u.posX + VX.umin;
  // posY gives the bottom edge here, but the top edge in a legend set. With bottom 2 and boxHeight
  // 1, top is 3, and arrow and text stand at 2.5.
  const float bottom = VY.userPerPage * u.posY + VY.umin;
  const float top = bottom + u.boxHeight;
  const float middle = top - 0.5f * u.boxHeight;
  float arrowX = left + 0.5f * u.arrowColumn;
  const float textX = left + u.arrowColumn;
  drawBox(p, ps, left, top, u.boxWidth, -u.boxHeight, u.BackgroundColor, u.BorderColor, u.BorderWidth);
  if (p) {
    mCGS.doFill = 0;
    SetColor(u.arrowColor);
    const int width = mCGS.lineWidth;
    mCGS.lineWidth = pixelWidth(2);
    float y = middle, length = u.arrowLength, angle = 0.0f;
    DrawArrows(p, 1, &arrowX, &y, &length, &angle);
    mCGS.lineWidth = width;
    SetColor(u.TextColor);
    SetLorgVal(p, 8);
    DrawString(p, nullptr, u.Text, textX, middle, 0.0f, static_cast<float>(u.TextSize));
  }
  if (!ps) return;
  ps->write(cformat("/lorg TA_LC def %d SetMyFont\n", u.TextSize));
  PSSetColor(ps, u.TextColor);
  ps->write(cformat("/fill? false def /stroke? false def\n(%s) %g %g showString\n", psText(u.Text).c_str(), textX,
                    middle));
  PSSetColor(ps, u.arrowColor);
  ps->write(cformat("%g 0 %g %g arrow\n", u.arrowLength, arrowX, middle));
}

// The saved pixels back onto the canvas, outside any clip.
void putBackSavedPixels(QPainter* p, const GObject& o) {
  ClipVWP(p, 0);
  const QPainter::CompositionMode mode = p->compositionMode();
  // Source mode replaces the canvas pixels, alpha included, where the default mode would blend the
  // saved ones over what is there.
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->drawImage(o.savedX, o.savedY, o.savedPixmap);
  p->setCompositionMode(mode);
  ClipVWP(p, 1);
}

// Erasing must undo drawing in reverse. If B was drawn over A, B's saved pixels show A and A's
// show the bare canvas; putting A's back first would let B's bring A's picture back.
template <typename Visit>
void forEachLastFirst(Visit visit) {
  GObjectTable& table = gobjectTable();
  for (int i = table.count() - 1; i >= 0; --i) visit(table.at(i));
}

}  // namespace

// The parent window decides: negative numbers take the default, 0 the map's palette, 1 to
// kMaxWindows the palette of that window. Higher numbers, and view modes below kViewStation for a
// window, fall back to the default.
std::string gobjectPaletteName(const GObject& object, const ViewModel& model, int viewMode) {
  const int parent = getGObjectProperty(object, GOPROP_PARENT);
  if (parent < 0) return kDefaultPalette;
  if (parent == 0) return model.map.palette;
  if (parent > kMaxWindows || viewMode < kViewStation) return kDefaultPalette;
  return model.window(viewMode, parent).palette;
}

// Coordinates come from the coordinate window but the palette from the parent, and the two can
// differ. Both are shared state, which drawWindowGObjects saves and restores around its loop.
// Without a palettePath the palette in use stays.
void selectGObjectWindow(const GObject& object, const GObjectScene& scene) {
  setWindowCoordinates(scene.model, scene.viewMode, getGObjectProperty(object, GOPROP_COORDS));
  if (scene.palettePath)
    LoadPaletteFile(scene.palettePath(gobjectPaletteName(object, scene.model, scene.viewMode)).c_str());
}

// Expects the object's coordinates and palette to be selected already, as renderGObject does.
// Either output may be null, and an empty legend set writes nothing, not even its block.
void drawGObject(QPainter* p, PostScriptStream* ps, GObject& o, const GObjectScene& scene) {
  if (o.type == GO_LEGENDSET && std::get<GOLegendSet>(o.body).entryCount == 0) return;
  const ObjectWindow w = objectWindowOf(o, scene);
  const int clip = getGObjectProperty(o, GOPROP_CLIP);
  if (p) {
    ClipVWP(p, clip);
    if (w.isMap && clip) clipMapOutline(p, nullptr, w, 0.0f, 0.0f);
  }
  const PSBlock block = psBlockOf(o.type);
  if (ps) {
    PSUsrSys(ps, block.open, VX.umin, VX.umax, VX.length, VX.offset + scene.pageOffsetX, VY.umin, VY.umax, VY.length,
             VY.offset + scene.pageOffsetY);
    if (clip) {
      if (w.isMap)
        clipMapOutline(nullptr, ps, w, scene.pageOffsetX, scene.pageOffsetY);
      else
        ps->write("dousrclip ");
    }
  }
  switch (o.type) {
    case GO_ANNOTATION: drawAnnotation(p, ps, std::get<GOAnnotation>(o.body), w); break;
    case GO_SYMBOL: drawSymbol(p, ps, std::get<GOSymbol>(o.body), w); break;
    case GO_LINE:
    case GO_POLYLINE:
    case GO_POLYGON:
    case GO_PATH13: drawPath(p, ps, std::get<GOPath>(o.body), o.type, w); break;
    case GO_SYMBOLSET: drawSymbolSet(p, ps, std::get<GOSymbolSet>(o.body), w); break;
    case GO_LEGENDSET: drawLegendSet(p, ps, std::get<GOLegendSet>(o.body), scene.printing); break;
    case GO_UNITARROW: drawUnitArrow(p, ps, std::get<GOUnitArrow>(o.body)); break;
    default: break;
  }
  if (ps) {
    ps->write(block.close);
    // After the grestore in the closing text, colour and line settings made inside the block no
    // longer hold, so nothing the stream remembers of them may be relied on.
    ps->forgetState();
  }
  if (p) {
    ClipVWP(p, 1);
    // Tells eraseGObject that the object is on the canvas; PostScript output alone does not set
    // it.
    o.drawn = 1;
  }
}

// The old picture has to leave the canvas before the outline is computed and the object drawn
// again. When printing, or with a saveFlag other than 1, this step is left out and the object is
// just drawn.
void renderGObject(QPainter* p, PostScriptStream* ps, GObject& o, int saveFlag, const GObjectScene& scene) {
  selectGObjectWindow(o, scene);
  if (p && saveFlag == 1 && !scene.printing) {
    eraseGObject(p, o);
    computeGObjectOutline(p, o, scene);
  }
  drawGObject(p, ps, o, scene);
}

// An object without saved pixels is left as it is. Without a painter, or if the object is not
// marked as drawn, the pixels are dropped and the canvas stays unchanged.
void eraseGObject(QPainter* p, GObject& o) {
  if (o.savedPixmap.isNull()) return;
  if (o.drawn && p) putBackSavedPixels(p, o);
  o.savedPixmap = QImage();
  o.drawn = 0;
}

void eraseWindowGObjects(QPainter* p, int window, int order) {
  forEachLastFirst([&](GObject& o) {
    if (getGObjectProperty(o, GOPROP_PARENT) == window && getGObjectProperty(o, GOPROP_ORDER) == order)
      eraseGObject(p, o);
  });
}

void eraseAllGObjects(QPainter* p) {
  forEachLastFirst([&](GObject& o) { eraseGObject(p, o); });
}

// Drops the saved pixels without putting them back, for a canvas whose contents they no longer
// match; a following erase then does nothing.
void forgetGObjectBackgrounds() {
  forEachLastFirst([](GObject& o) {
    o.savedPixmap = QImage();
    o.drawn = 0;
  });
}

bool hasWindowGObjects(int window, int order) {
  GObjectTable& table = gobjectTable();
  for (int i = 0; i < table.count(); ++i) {
    GObject& o = table.at(i);
    if (getGObjectProperty(o, GOPROP_PARENT) == window && getGObjectProperty(o, GOPROP_ORDER) == order) return true;
  }
  return false;
}

// Objects are drawn in table order, so a later one lies over an earlier one. The window's old
// pictures all go first; taking them off one by one inside the loop could put old pixels over
// objects just drawn.
void drawWindowGObjects(QPainter* p, PostScriptStream* ps, int window, int order, int saveFlag,
                        const GObjectScene& scene) {
  if (p && !scene.printing) eraseWindowGObjects(p, window, order);
  // The caller's user system and palette stay what they were.
  const bromlet::AxisSystem vx = VX, vy = VY;
  // Held as a copy, since loading the objects' palettes can change the current name. If it is
  // empty, no palette is loaded back.
  const std::string palette = mCGS.paletteName;
  GObjectTable& table = gobjectTable();
  for (int i = 0; i < table.count(); ++i) {
    GObject& o = table.at(i);
    if (getGObjectProperty(o, GOPROP_PARENT) == window && getGObjectProperty(o, GOPROP_ORDER) == order)
      renderGObject(p, ps, o, saveFlag, scene);
  }
  VX = vx;
  VY = vy;
  if (!palette.empty()) LoadPaletteFile(palette.c_str());
}

// Windows are drawn from 1 up, then the map as 0, then -1 on top. The erasing runs the other way
// and is finished before any drawing, because objects of different windows can overlap: two
// windows are erased as -1, 0, 2, 1 and drawn as 1, 2, 0, -1.
void drawAllGObjects(QPainter* p, PostScriptStream* ps, int order, int saveFlag, const GObjectScene& scene) {
  const int count = scene.viewMode >= kViewStation ? scene.model.windowCounts[scene.viewMode] : 0;
  if (p && saveFlag == 1 && !scene.printing) {
    eraseWindowGObjects(p, -1, order);
    eraseWindowGObjects(p, 0, order);
    for (int n = count; n >= 1; --n) eraseWindowGObjects(p, n, order);
  }
  for (int n = 1; n <= count; ++n) drawWindowGObjects(p, ps, n, order, saveFlag, scene);
  drawWindowGObjects(p, ps, 0, order, saveFlag, scene);
  drawWindowGObjects(p, ps, -1, order, saveFlag, scene);
}

// Puts the saved pixels back when asked, but does not redraw objects that overlap the deleted one.
// An index out of range gives 0, otherwise the result is that of the table's remove.
int deleteGObject(QPainter* p, int index, int restore) {
  GObjectTable& table = gobjectTable();
  if (index < 0 || index >= table.count()) return 0;
  GObject& o = table.at(index);
  if (!o.savedPixmap.isNull() && restore == 1 && p) putBackSavedPixels(p, o);
  return table.remove(index);
}

int deleteAllGObjects(QPainter* p, int restore) {
  int deleted = 0;
  // From the highest index down, so that a removal does not move an object still to be visited,
  // and overlapping pictures come off in reverse order.
  for (int i = gobjectTable().count() - 1; i >= 0; --i) deleted += deleteGObject(p, i, restore);
  return deleted;
}

int deleteAutoGObjects(QPainter* p, int window, int restore) {
  GObjectTable& table = gobjectTable();
  int deleted = 0;
  // Runs downwards as well, so that removing some objects and keeping others leaves the indices
  // still to be visited valid.
  for (int i = table.count() - 1; i >= 0; --i)
    if (isAutomaticGObjectOf(table.at(i), window)) deleted += deleteGObject(p, i, restore);
  return deleted;
}

}  // namespace qel
