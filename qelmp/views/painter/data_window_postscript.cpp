// The data windows of the view mode as PostScript: the loops that write every
// window marked for redraw, the profiles of the STATION windows among them.
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/painter/data_window_painter.h"

namespace qel {

void DataWindowPainter::writePSDataWindows(PostScriptStream* ps) {
  const int mode = host_.viewMode();
  if (mode < kViewScatter || mode > kViewSurface) return;
  for (int i = 0; i < model_.windowCounts[mode] && !collection_.host().abortFlag(); ++i) {
    WindowSettings& w = model_.window(mode, i + 1);
    if (!w.valid || !w.redraw) continue;
    beginDataWindow(nullptr, ps, i, w);
    plotDataWindow(nullptr, ps, i, w, model_.griddingOf(mode, i + 1), model_.levelsOf(mode, i + 1));
    drawWindowFrame(nullptr, ps, i, w, 0);
  }
}

void DataWindowPainter::writePSProfiles(PostScriptStream* ps) {
  for (int i = 0; i < model_.windowCounts[kViewStation]; ++i) {
    WindowSettings& w = model_.window(kViewStation, i + 1);
    if (!w.valid || !w.redraw) continue;
    beginDataWindow(nullptr, ps, i, w);
    ps->write("\n%%PS-OBJECT: Profiles begin\ngsave dousrclip\n");
    drawProfiles(nullptr, ps, w);
    ps->write("\ngrestore\n%%PS-OBJECT: Profiles end\n\n");
    ps->forgetState();
    drawWindowFrame(nullptr, ps, i, w, 0);
  }
}

}  // namespace qel
