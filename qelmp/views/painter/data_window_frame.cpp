// The end of every data window on the canvas and in PostScript: its
// decorations over the data, frame, axes with their tick labels, the map
// overlays of a map-type window, and the window's end marker.
#include <QPainter>
#include <cstdlib>
#include <string>

#include "bromlet/autoscale.h"
#include "bromlet/axes.h"
#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/axes.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/objects/program_objects.h"
#include "qelmp/views/postscript/window_blocks.h"
#include "qelmp/views/postscript/window_decorations.h"
#include "qelmp/views/postscript/window_output.h"
#include "qelmp/views/postscript/window_reference_lines.h"
#include "qelmp/draw/stamps.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/geometry/decoration_room.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/painter/data_window_painter.h"
#include "qelmp/views/windows/window_labels.h"

namespace qel {
namespace {

using platform::cformat;

struct AxisTicks {
  float start = 0, minor = 0, major = 0;
  // Where the page labels ticks: every major, thinned as the screen's axes
  // thin it on an axis of that length, to about one label per cm.
  float labelled = 0;
};

AxisTicks ticksOf(float a, float b, float lengthCm) {
  AxisTicks t;
  float min = 0, max = 0;
  bromlet::AutoScale(a, b, &min, &max, &t.start, &t.minor, &t.major);
  t.labelled = t.major;
  int first = 0, last = -1;
  bromlet::SetAxisAnnotationPos(&first, &last, &t.labelled, t.start, a, b, lengthCm);
  return t;
}

// The frame and the labelled axes of a window that is not a map, the x
// axis showing longitudes (referenceKind 1) or latitudes (2) of a section;
// the distance in cm from the y axis to where its title goes.
float drawFrameAndAxes(QPainter* p, PostScriptStream* ps, const WindowSettings& w, int frameColour, bool axes,
                       int referenceKind, float fontSize) {
  mCGS.gridLines = w.gridOn;
  const AxisTicks x = ticksOf(w.xMin, w.xMax, w.xLengthCm), y = ticksOf(w.yMin, w.yMax, w.yLengthCm);
  float yTitleDistance = 0.0f;
  if (p) {
    SetColor(frameColour);
    SetDoFill(p, 0);
    FrameVWP(p, frameColour);
    if (axes) {
      if (referenceKind > 0)
        drawWindowReferenceLines(p, nullptr, w, w.yMin, referenceKind, "", fontSize);
      else
        XAxLabels(p, w.yMin, x.start, x.minor, x.major, "", "");
      SetColor(frameColour);
      yTitleDistance = YAxLabels(p, w.xMin, y.start, y.minor, y.major, "");
    }
  }
  if (!ps) return yTitleDistance;
  std::string text = "%%PS-OBJECT: WindowFrame start\n";
  // The frame and axes as heavy as the screen's, against its hairline grid.
  text += cformat("%s usrsys /fill? false def /stroke? false def\n%g SetMyFont\n", bromlet::szPSlWidth[1],
                  0.9f * fontSize);
  text += w.gridOn ? "/grid? true def\n" : "/grid? false def\n";
  ps->write(text);
  PSSetColor(ps, frameColour);
  text = "dousrframe\n";
  if (axes) {
    if (referenceKind > 0) {
      ps->write(text);
      drawWindowReferenceLines(nullptr, ps, w, w.yMin, referenceKind, "", fontSize);
      PSSetColor(ps, frameColour);
      text.clear();
    } else {
      text += cformat("%g SetMyFont\n/xtitle [()] def /title [()] def\n%g %g %g xaxlabl\n", 0.9f * fontSize,
                      x.start, x.minor, x.labelled);
    }
    text += cformat("%g SetMyFont\n/ytitle [()] def %g %g %g yaxlabl\n", 0.9f * fontSize, y.start, y.minor,
                    y.labelled);
  }
  ps->write(text + "%%PS-OBJECT: WindowFrame end\n\n");
  ps->forgetState();
  return yTitleDistance;
}

// The axis titles and the Z label of a window as automatic annotations in
// page cm; titleDistance places the y title left of the y tick labels.
void annotateWindowAxes(const VariableSet& variables, int mode, int n, const WindowSettings& w, int colour, float s,
                        float titleDistance, bool frameDrawn) {
  const float middleX = w.xLengthCm / 2.0f + w.xOffsetCm;
  if (w.zVar != 0) {
    const std::string title = getWindowZLabel(variables, mode, w);
    addProgramAnnotation(2, n, -1, title, colour, zTitleSize(w, title.c_str(), static_cast<int>(1.4f * s)), 0.0f,
                         middleX, 1.03f * w.yLengthCm + w.yOffsetCm, 2, 0, 0);
  }
  if (!frameDrawn) return;
  addProgramAnnotation(0, n, -1, windowVariableLabel(variables, mode, w.xVar), colour, static_cast<int>(1.3f * s), 0.0f,
                       middleX, w.yOffsetCm - 1.75f * s / 28.35f, 1, 0, 0);
  addProgramAnnotation(1, n, -1, windowVariableLabel(variables, mode, w.yVar), colour, static_cast<int>(1.3f * s),
                       90.0f, w.xOffsetCm - titleDistance, w.yLengthCm / 2.0f + w.yOffsetCm, 2, 0, 0);
}

}  // namespace

void DataWindowPainter::drawSurfaceBathymetry(QPainter* p, PostScriptStream* ps, int n, const WindowSettings& w) {
  const int z = std::abs(w.zVar);
  if (z <= 0 || z >= kIsoSurfaceSlots) return;
  // A surface of depth: the sea floor shallower than it is greyed over it.
  const ISOSURVAR& surface = variables_.isoVars[static_cast<size_t>(z)];
  if (surface.surfaceVariable != 1) return;
  MapDrawContext context = map_.mapContext();
  context.psOriginX = pageOrigin_.x;
  context.psOriginY = pageOrigin_.y;
  writePSBathyOverlay(p, ps, context, n, surface.isoValue);
}

void DataWindowPainter::drawWindowFrame(QPainter* p, PostScriptStream* ps, int index, WindowSettings& w, int annotate) {
  const int mode = run_.viewMode();
  const int n = index + 1;
  const float s = static_cast<float>(DfltFontSize(w.xLengthCm, w.yLengthCm));
  mCGS.dfltFontSize = s;
  const bool axes = w.axisColor >= 0;
  const int frameColour = axes ? w.axisColor : 0;
  const WindowOutput out = windowOutput();
  const SectionDefinition& section = model_.section;
  const bool alongSection = mode == kViewSection && w.xVar == 0;
  const bool gridded = w.plotMode == 1 || w.plotMode == 2;
  // The section's bottom and the sea floor lie within the data area, which
  // a drawing of the extents fills.
  if (alongSection && gridded && !extentsOnly_) writePSSectionTopography(p, ps, variables_, section, &w);
  if (gridded && isMapWindow(model_, mode, n) && !extentsOnly_) drawSurfaceBathymetry(p, ps, n, w);
  if (w.isopycnalsOn) writePSIsopycnals(p, ps, variables_, mode, w);
  writePSStamp(p, ps, out.applicationName.c_str(), 0.65f * s, frameColour);
  const bool annotateAxes = p && annotate && axes && !w.manualAxisLabels;
  if (!isMapWindow(model_, mode, n)) {
    // Along a section of longitude or latitude the x axis shows those.
    const bool referenceAxis = alongSection && w.zVar != 0 && current_.picked().count() > 0;
    const float titleDistance =
        drawFrameAndAxes(p, ps, w, frameColour, axes, referenceAxis ? section.coordinateKind : 0, s);
    if (annotateAxes) annotateWindowAxes(variables_, mode, n, w, frameColour, s, titleDistance, true);
  } else {
    if (annotateAxes) annotateWindowAxes(variables_, mode, n, w, frameColour, s, 0.0f, false);
    if (p) {
      if (!extentsOnly_) map_.drawMapOverlays(p, n, 0);
      map_.drawMapDecorations(p, n, extentsOnly_);
    }
    if (ps) {
      writePSBaseMap2(ps, out, n, 0);
      writePSClippedOverlays(ps, out, n, 1);
    }
  }
  if (annotate && drawsArrows(w)) addUnitArrow(variables_, mode, w, n, static_cast<int>(s));
  if (p) drawWindowGObjects(p, nullptr, n, 1, 1, objects_.objectScene());
  // A map-type window's clipped overlays wrote its objects already.
  if (ps && !isMapWindow(model_, mode, n)) drawWindowGObjects(nullptr, ps, n, 1, 0, objects_.objectScene());
  if (p) {
    if (!host_.drawingForOutput()) host_.canvas().repaint();
    w.redraw = 0;
  }
  if (ps) ps->write(cformat("\n%%%%PS-WINDOW: QEL_Window_%d end\n\n", n));
}

}  // namespace qel
