/*
 * Draws a window's data points as symbols, numbers or arrows on a painter, and as PostScript when
 * a stream is given. plotWindowSymbols chooses the passes, colours and sizes from the window
 * settings, and plotWindowPoints runs one pass over the points in blocks. Within a pass, PointPass
 * tests and draws each point and appends its PostScript to a buffer that plotWindowPoints writes
 * out. Colour, line width and the axes VX and VY are shared global state, so a plain colour has to
 * be set before its pass starts.
 */
#include "qelmp/views/windows/window_symbols.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/constants.h"
#include "bromlet/drawing_state.h"
#include "bromlet/geometry.h"
#include "bromlet/projection.h"
#include "bromlet/rounding.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/colour_bar.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/point_marks.h"

namespace qel {
namespace {

using platform::cformat;

// Values of plotMode handled here; plotWindowSymbols draws nothing for any other value.
constexpr int kSymbols = 0, kNumbers = 4, kArrows = 6;
constexpr size_t kPostScriptChunk = 1 << 16;

// The pixel radius of a mark of size tenths of a cm.
int markRadius(float size) {
  // The product is cut to whole pixels: at 40 pixels per cm a size of 1 gives 2.4, so radius 2,
  // and a size of 0.4 gives 0.96, so radius 0.
  const float pixelsPerCm = mCGS.sizeScale * VX.pixPerPage;
  return std::max(0, static_cast<int>(pixelsPerCm * size * 0.06f));
}

// Rounds first and prints afterwards: with 2 decimals 3.14159 becomes 3.14 and is printed as
// 3.1400, padded with blanks, before Tstrip. The format limits the text to four decimals whatever
// is asked for.
std::string pointNumberText(float z, int decimals) {
  std::string text = cformat("%20.4f", bromlet::roundf(z, decimals));
  return bromlet::Tstrip(text.data());
}

// Length (cm) and direction (degrees) of an arrow at (x, y), turned into the
// map projection in a map-type window; false without both components.
bool arrowOf(const WindowPointContext& context, const WindowSettings& w, float x, float y, float u, float v,
             float& length, float& direction) {
  // The division below needs a nonzero arrowScale; plotWindowSymbols lets arrows through only when
  // it is positive.
  if (u == bromlet::xmiss || v == bromlet::xmiss) return false;
  float du = u / w.arrowScale, dv = v / w.arrowScale;
  // Taken before the projection, so the map changes an arrow's direction but not its length.
  length = std::sqrt(du * du + dv * dv);
  if (context.mapWindow) {
    float lon = x, lat = y;
    bromlet::UnProject(&lon, &lat);
    const auto projectedDistance = [&](float plon, float plat) {
      bromlet::Project(&plon, &plat);
      return std::max(std::hypot(plon - x, plat - y), 1.0e-6f);
    };
    // Compares how far 0.1 degree of longitude and of latitude reach on the projected page, and
    // shortens the step of the longer one. With d1 = 0.05 and d2 = 0.1, q1 is 1 and q2 is 0.5, so
    // equal u and v cover about equal distances. The floor in projectedDistance keeps the ratios
    // finite.
    const float d1 = projectedDistance(lon + 0.1f, lat), d2 = projectedDistance(lon, lat + 0.1f);
    const float q1 = d2 < d1 ? d2 / d1 : 1.0f, q2 = d2 < d1 ? 1.0f : d1 / d2;
    float ex = lon + du * 0.1f * q1, ey = lat + dv * 0.1f * q2;
    bromlet::Project(&ex, &ey);
    du = ex - x;
    dv = ey - y;
  }
  direction = static_cast<float>(bromlet::angle(0.0f, 0.0f, du, dv, 1000.0f, 1000.0f));
  return true;
}

// Works for reversed axes too, as both differences change sign: for an axis from 10 to 0, x = 4
// gives -6 / -10 = 0.6. Points up to 1 % outside still count, and an axis of zero length accepts
// none.
bool insideWindow(const WindowSettings& w, float x, float y) {
  const float fx = (x - w.xMin) / (w.xMax - w.xMin), fy = (y - w.yMin) / (w.yMax - w.yMin);
  return fx > -0.01f && fx < 1.01f && fy > -0.01f && fy < 1.01f;
}

// Opens the gsave that plotWindowPoints closes, and defines the operators point() writes: d and A
// take a colour index as their last operand, e and a take none. Changing an operand order here
// means changing it there.
std::string scatterObjectHead(int plotMode, float size, int arrowWidth) {
  std::string head = cformat(
      "\n%%%%PS-OBJECT: QEL_ScatterData begin\ngsave\n/d { C %5.3f dotr } bind def /e { %5.3f dotr } bind def\n"
      "/A { C arrow } bind def /a { arrow } bind def\n/stroke? false def /fill? true def\n",
      size * 0.8f, size * 0.8f);
  // Numbers return before dousrclip is added, unlike marks and arrows.
  if (plotMode == kNumbers) return head + cformat("%g SetMyFont /lorg 0 def /fill? false def 0 setgray\n", size * 7.5f) +
                                    "0.01 smul setlinewidth\n";
  head += "dousrclip\n";
  if (plotMode == kArrows) return head + bromlet::szPSlWidth[std::clamp(arrowWidth, 0, 5)] + std::string("\n");
  return head + "0.01 smul setlinewidth\n";
}

// Draws the points of one pass on the screen and collects their PostScript.
class PointPass {
 public:
  // Without a painter, or for numbers, marks_ stays null and the mark calls do nothing. The
  // context and the window settings are held by reference and must outlive the pass.
  PointPass(QPainter* p, const WindowPointContext& context, const WindowSettings& w, int plotMode, int sizePx,
            float size, int colored)
      : p_(p), context_(context), w_(w), plotMode_(plotMode), size_(size), colored_(colored),
        decimals_(variableDecimals(context.variables, context.viewMode, w.zVar)),
        marks_(p && plotMode != kNumbers ? std::make_unique<PointMarks>(p, sizePx) : nullptr) {
    float pageWidth = 0;
    lineWidth_ = plotMode == kArrows ? bromlet::PixelLineWidth(w.arrowLineWidth, &pageWidth) : 1;
    takeColour();
    if (drawsPlainMarks()) marks_->skipRepeats();
  }

  // The marks of points first..last-1 of a pass of plain symbols on the
  // screen, as point() draws each, with the window and the axes held in
  // locals: a store into the image could otherwise alias them.
  bool drawsPlainMarks() const { return marks_ && !colored_ && plotMode_ == kSymbols; }
  // Call only when drawsPlainMarks() holds, as marks_ is used unchecked. Missing coordinates are
  // tested here because this path bypasses the point loop of plotWindowPoints.
  void plainMarks(const bromlet::OASet& set, int first, int last) {
    const WindowSettings window = w_;
    const bromlet::AxisSystem ax = VX, ay = VY;
    const float* xs = set.x.data();
    const float* ys = set.y.data();
    for (int i = first; i < last; ++i) {
      const float x = xs[i], y = ys[i];
      if (x == bromlet::xmiss || y == bromlet::xmiss || !insideWindow(window, x, y)) continue;
      marks_->draw(ax.pixel(x), ay.pixel(y));
    }
  }

  // The drawing colour as it stands now for the marks.
  void takeColour() {
    if (marks_) marks_->setColour(currentColor);
  }

  // Draws the point on the painter and, with psText, appends its PostScript.
  void point(float x, float y, float z, float u, float v, std::string* psText) {
    // In a coloured pass a point without z is left out; a plain pass ignores z and draws it.
    float length = 0, direction = 0;
    const bool arrow = plotMode_ == kArrows && arrowOf(context_, w_, x, y, u, v, length, direction);
    if (!insideWindow(w_, x, y)) return;
    if (colored_) {
      if (z == bromlet::xmiss) return;
      if (plotMode_ == kNumbers) {
        const std::string text = pointNumberText(z, decimals_);
        if (p_) DrawString(p_, nullptr, text.c_str(), x, y, 0.0f, size_ * 7.5f);
        if (psText) *psText += cformat("(%s) %g %g showstring\n", text.c_str(), x, y);
        return;
      }
      const int k = bromlet::CMapCalColor(z);
      // Runs of points with the same colour index set the screen colour once, while the PostScript
      // carries the index with every point.
      if (p_ && k != lastColour_) {
        SetColor(k);
        takeColour();
        lastColour_ = k;
      }
      if (plotMode_ == kArrows) {
        if (!arrow) return;
        drawArrow(x, y, length, direction);
        if (psText) *psText += cformat("%g %g %g %g %d A\n", length, direction, x, y, k);
      } else {
        drawMark(x, y);
        if (psText) *psText += cformat("%g %g %3d d\n", x, y, k);
      }
      return;
    }
    if (plotMode_ == kArrows) {
      if (!arrow) return;
      drawArrow(x, y, length, direction);
      if (psText) *psText += cformat("%g %g %g %g a\n", length, direction, x, y);
    } else if (plotMode_ != kNumbers) {
      drawMark(x, y);
      if (psText) *psText += cformat("%g %g e\n", x, y);
    }
  }

 private:
  void drawMark(float x, float y) {
    if (marks_) marks_->draw(VX.pixel(x), VY.pixel(y));
  }
  // DrawArrows gets its line width through the global mCGS, so the old width is put back for later
  // drawing.
  void drawArrow(float x, float y, float length, float direction) {
    if (!p_) return;
    const int savedWidth = mCGS.lineWidth;
    mCGS.lineWidth = lineWidth_;
    DrawArrows(p_, 1, &x, &y, &length, &direction);
    mCGS.lineWidth = savedWidth;
  }

  QPainter* p_;
  const WindowPointContext& context_;
  const WindowSettings& w_;
  int plotMode_;
  float size_;
  int colored_;
  int decimals_;
  int lineWidth_ = 1;
  // Colour index point() set last; -1 until the first coloured mark or arrow.
  int lastColour_ = -1;
  std::unique_ptr<PointMarks> marks_;
};

// For numbers this replaces the colour the caller has set with colour 0, as the PostScript head
// does with 0 setgray.
void prepareScreen(QPainter* p, int plotMode) {
  ClipVWP(p, 1);
  if (plotMode != kNumbers) return;
  SetLorgVal(p, 0);
  SetDoFill(p, 0);
  mCGS.frameText = 0;
  SetColor(0);
  ClipVWP(p, 0);
}

}  // namespace

void plotWindowPoints(QPainter* p, PostScriptStream* ps, const WindowPointContext& context, const bromlet::OASet& set,
                      const WindowSettings& w, int plotMode, int sizePx, float size, int colored) {
  const int n = set.nPoints;
  // Gives at most 20 blocks: 1000 points make blocks of 51, and fewer than 20 points make blocks
  // of one.
  const int step = n / 20 + 1;
  context.run.startProgress("Plotting ...     ESC aborts");
  if (p) prepareScreen(p, plotMode);
  std::string psText;
  if (ps) psText = scatterObjectHead(plotMode, size, w.arrowLineWidth);
  PointPass pass(p, context, w, plotMode, sizePx, size, colored);
  EventPacer events(context.host, n);
  for (int first = 0; first < n; first += step) {
    events.step(first);
    // Leaves the loop instead of returning, so that the progress display ends and the closing
    // grestore is still written.
    if (context.run.abortFlag()) break;
    pass.takeColour();
    // plainMarks produces no PostScript, so this path is open only without a stream.
    if (!ps && pass.drawsPlainMarks()) {
      pass.plainMarks(set, first, std::min(n, first + step));
      continue;
    }
    for (int i = first; i < std::min(n, first + step); ++i) {
      const auto k = static_cast<size_t>(i);
      if (set.x[k] == bromlet::xmiss || set.y[k] == bromlet::xmiss) continue;
      // For arrows the error and weight arrays of the set carry the u and v components.
      pass.point(set.x[k], set.y[k], set.value[k], set.error[k], set.weight[k], ps ? &psText : nullptr);
      // Passing the text on in pieces of about 64 KB keeps the buffer small however many points
      // there are.
      if (ps && psText.size() > kPostScriptChunk) {
        ps->write(psText);
        psText.clear();
      }
    }
  }
  context.run.endProgress();
  if (p) ClipVWP(p, 1);
  if (ps) ps->write(psText + "grestore\n%%PS-OBJECT: QEL_ScatterData end\n");
}

// Numbers never get a bar, nor do arrows with an arrowColor of 2 or more, which are drawn in one
// plain colour.
bool pointsShowColourBar(const WindowSettings& w) {
  const bool symbols = w.plotMode == kSymbols && w.symbolSize != 0.0f;
  const bool arrows = w.plotMode == kArrows && w.arrowScale > 0.0f && w.arrowColor < 2;
  return (symbols || arrows) && w.zVar != 0 && w.drawColorBar;
}

void plotWindowSymbols(QPainter* p, PostScriptStream* ps, const WindowPointContext& context, const bromlet::OASet& set,
                       const WindowSettings& w, const GriddingProperties& grid) {
  const int m = w.plotMode;
  const bool arrows = m == kArrows;
  const int zv = std::abs(w.zVar);
  if (m != kSymbols && m != kNumbers && m != kArrows) return;
  if ((m == kSymbols || m == kNumbers) && w.symbolSize == 0.0f) return;
  if (arrows && !(w.arrowScale > 0.0f)) return;
  // Arrow colours from 2 up stand for plain colour arrowColor - 2, so 5 selects colour 3.
  const int plain = arrows ? w.arrowColor - 2 : w.dotColor;
  const float fontSize = static_cast<float>(DfltFontSize(w.xLengthCm, w.yLengthCm));
  // Coloured by z, unless the arrows have a plain colour of their own; these go on to the plain
  // pass below even when a z variable is set.
  if (zv > 0 && !(arrows && w.arrowColor >= 2)) {
    if (pointsShowColourBar(w)) {
      bromlet::CMapInitialize(w.zMin, w.zMax, w.colorStretchLow, w.colorStretchHigh);
      DrawColorBar(p, ps, nullptr, fontSize, w.axisColor, VX.umin, VX.umax, VX.length, VY.umin, VY.umax, w.zMin,
                   w.zMax, w.colorStretchLow, w.colorStretchHigh);
    }
    // The plain marks go first, so that the coloured symbols, numbers or arrows lie on top of
    // them.
    if (grid.markDataPoints) {
      SetColor(grid.markColor);
      PSSetColor(ps, grid.markColor);
      plotWindowPoints(p, ps, context, set, w, kSymbols, markRadius(grid.markSize), grid.markSize, 0);
    }
    // An abort during the marks also leaves out the second pass.
    if (!context.run.abortFlag())
      plotWindowPoints(p, ps, context, set, w, m, markRadius(w.symbolSize), w.symbolSize, 1);
    return;
  }
  SetColor(plain);
  PSSetColor(ps, plain);
  // Without a z variable there is no value to write as a number.
  if (m == kNumbers && zv == 0) return;
  plotWindowPoints(p, ps, context, set, w, m, markRadius(w.dotSize), w.dotSize, 0);
}

}  // namespace qel
