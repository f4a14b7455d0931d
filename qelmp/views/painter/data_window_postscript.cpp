// The data windows of the view mode as PostScript: the loops that write every
// window marked for redraw, the profiles of the STATION windows among them;
// and what of the page those windows cover.
#include <QPainter>

#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/colour_bar.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/painter/data_window_painter.h"
#include "qelmp/views/windows/window_symbols.h"

namespace qel {

void DataWindowPainter::writePSDataWindows(PostScriptStream* ps) {
  const int mode = run_.viewMode();
  // STATION windows drop out here; writePSProfiles writes those.
  if (mode < kViewScatter || mode > kViewSurface) return;
  for (int i = 0; i < model_.windowCounts[mode] && !run_.abortFlag(); ++i) {
    WindowSettings& w = model_.window(mode, i + 1);
    if (!w.valid || !w.redraw) continue;
    beginDataWindow(nullptr, ps, i, w);
    plotDataWindow(nullptr, ps, i, w, model_.griddingOf(mode, i + 1), model_.levelsOf(mode, i + 1));
    // Must come last for the window: it clears the redraw flag, so a second call writes nothing
    // until the window is marked again.
    drawWindowFrame(nullptr, ps, i, w, 0);
  }
}

// The loop is fixed to STATION windows, but beginDataWindow opens windows of the current view
// mode, so the caller must be in that mode.
void DataWindowPainter::writePSProfiles(PostScriptStream* ps) {
  for (int i = 0; i < model_.windowCounts[kViewStation]; ++i) {
    WindowSettings& w = model_.window(kViewStation, i + 1);
    if (!w.valid || !w.redraw) continue;
    beginDataWindow(nullptr, ps, i, w);
    ps->write("\n%%PS-OBJECT: Profiles begin\ngsave dousrclip\n");
    drawProfiles(nullptr, ps, w);
    ps->write("\ngrestore\n%%PS-OBJECT: Profiles end\n\n");
    // grestore has put back the graphics state from before gsave, so the colour or line settings
    // the stream remembers may no longer hold and must be written anew.
    ps->forgetState();
    drawWindowFrame(nullptr, ps, i, w, 0);
  }
}

void DataWindowPainter::drawWindowExtents(QPainter* p) {
  const int mode = run_.viewMode();
  if (mode < kViewStation || mode > kViewSurface) return;
  // Holds for the whole loop and must be reset on every way out, or later drawings would fill
  // their data areas instead of plotting them.
  extentsOnly_ = true;
  for (int i = 0; i < model_.windowCounts[mode]; ++i) {
    WindowSettings& w = model_.window(mode, i + 1);
    if (!w.valid || !w.redraw) continue;
    beginDataWindow(p, nullptr, i, w);
    if (mode >= kViewScatter) drawColourBarExtent(p, i, w);
    drawWindowFrame(p, nullptr, i, w, 0);
  }
  extentsOnly_ = false;
}

void DataWindowPainter::drawColourBarExtent(QPainter* p, int index, const WindowSettings& w) {
  // Plot modes 1 and 2 are the gridded ones. Their bar needs both the shading and the window's own
  // switch; in other modes pointsShowColourBar decides.
  const bool gridded = w.plotMode == 1 || w.plotMode == 2;
  const GriddingProperties& grid = model_.griddingOf(run_.viewMode(), index + 1);
  if (gridded ? !(grid.colorShading && w.drawColorBar) : !pointsShowColourBar(w)) return;
  // The size the gridded field and the points give their bars.
  const float fontSize = static_cast<float>(gridded ? DfltFontSize(VX.length, VY.length)
                                                    : DfltFontSize(w.xLengthCm, w.yLengthCm));
  // VX and VY describe the window opened last, so beginDataWindow must have run for this same
  // window.
  DrawColorBar(p, nullptr, nullptr, fontSize, w.axisColor, VX.umin, VX.umax, VX.length, VY.umin, VY.umax, w.zMin,
               w.zMax, w.colorStretchLow, w.colorStretchHigh);
}

}  // namespace qel
