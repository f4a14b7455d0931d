/*
 * Paints window backgrounds, erases data windows and contours isopycnals, using the shared drawing
 * state (current colour, axis systems, clipping) that must already fit the window. Background and
 * isopycnals go to a painter, a PostScript stream or both, while erasing concerns the canvas
 * alone. For the isopycnals, a grid over the window's ranges is turned into densities, their
 * extremes give the contour levels, and the label is added last.
 */
#include "qelmp/views/postscript/window_decorations.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bromlet/autoscale.h"
#include "bromlet/seawater.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/contours.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

using platform::cformat;

constexpr int kIsopycnalNodes = 25;
constexpr int kMaxIsopycnals = 50;

// The reference pressure of the temperature on the window's y axis.
float temperatureReferencePressure(const VariableSet& variables, int viewMode, const WindowSettings& w) {
  int var = std::abs(w.yVar);
  // In surface mode yVar counts iso-surface slots, and the slot names the variable whose refValue
  // is wanted. A slot out of range falls back to variable 0, a variable out of range to pressure
  // 0.
  if (viewMode == kViewSurface)
    var = var < kIsoSurfaceSlots ? variables.isoVars[static_cast<size_t>(var)].variable : 0;
  return var >= 0 && var < kVariableSlots ? variables.vars[static_cast<size_t>(var)].refValue : 0.0f;
}

}  // namespace

void writePSWindowBackground(QPainter* p, PostScriptStream* ps, int colour) {
  if (colour < 0) return;
  if (p) {
    SetColor(colour);
    // Pixel y runs downward, so pix1, the upper end of the y axis, is the top of the rectangle.
    p->fillRect(QRect(VX.pix0, VY.pix1, VX.pix1 - VX.pix0, VY.pix0 - VY.pix1), currentColor);
  }
  if (ps) {
    ps->write("\n%%PS-OBJECT: QEL_WindowBackground begin\n");
    PSSetColor(ps, colour);
    ps->write("np xmin ymin M xmax ymin L\nxmax ymax L xmin ymax L xmin ymin L fill 0 setgray\n"
              "%%PS-OBJECT: QEL_WindowBackground end\n\n");
    // The text above ends with 0 setgray, so the colour set through PSSetColor is no longer the
    // current one.
    ps->forgetColour();
  }
}

void drawWindowRect(QPainter* p, WindowSettings& w, int n, const QRect& rect, int printing) {
  if (!w.painted || printing || !p) return;
  GObjectTable& table = gobjectTable();
  // Runs from the last entry down, so deleting entry i cannot make the loop skip another. All
  // objects of the window are erased, but only automatic ones leave the table.
  for (int i = table.count() - 1; i >= 0; --i) {
    GObject& o = table.at(i);
    if (getGObjectProperty(o, GOPROP_PARENT) != n) continue;
    eraseGObject(p, o);
    if (isAutomaticGObject(o)) deleteGObject(p, i, 1);
  }
  // Clipping is off while erasing, because the rectangle includes labels outside the viewport.
  ClipVWP(p, 0);
  SetColor(15);
  // QRect's right is left + width - 1, hence the + 1: left 10 and right 109 give a width of 100.
  p->fillRect(QRect(rect.left(), rect.top(), rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1),
              currentColor);
  if (mCGS.clipToViewport == 1) ClipVWP(p, 1);
  w.redraw = 1;
}

std::string isopycnalLabel(float referencePressure) {
  std::string label = "~$s~#";
  // Each character gets its own subscript code, so 1000 becomes ~_1~_0~_0~_0 after the sigma.
  for (const char c : cformat("%g", referencePressure)) label += std::string("~_") + c;
  return label;
}

void writePSIsopycnals(QPainter* p, PostScriptStream* ps, const VariableSet& variables, int viewMode,
                       const WindowSettings& w) {
  const float s = static_cast<float>(DfltFontSize(w.xLengthCm, w.yLengthCm)) * 0.92f;
  if (ps) ps->write("\n%%PS-OBJECT: QEL_Isopycnals begin\n");
  float xs[kIsopycnalNodes], ys[kIsopycnalNodes];
  for (int i = 0; i < kIsopycnalNodes; ++i) {
    // The factor is 1/24, as 25 nodes span 24 steps: for 34 to 36.4 the step is 0.1 and the last
    // node falls on 36.4.
    xs[i] = w.xMin + static_cast<float>(i) * (w.xMax - w.xMin) * 0.041666668f;
    ys[i] = w.yMin + static_cast<float>(i) * (w.yMax - w.yMin) * 0.041666668f;
  }
  const float p0 = temperatureReferencePressure(variables, viewMode, w);
  const float pr = w.isopycnalRefPressure;
  std::vector<float> field(kIsopycnalNodes * kIsopycnalNodes);
  float min = 10000.0f, max = -10000.0f;
  for (int j = 0; j < kIsopycnalNodes; ++j)
    for (int i = 0; i < kIsopycnalNodes; ++i) {
      // The y values are temperatures referred to p0, so they are first brought to the isopycnals'
      // pressure pr and only then turned into density. Rows follow temperature, columns salinity.
      const float t = static_cast<float>(bromlet::theta(p0, ys[j], xs[i], pr));
      const float z = static_cast<float>(bromlet::sigma(pr, t, xs[i]));
      field[static_cast<size_t>(j) * kIsopycnalNodes + i] = z;
      min = std::min(min, z);
      max = std::max(max, z);
    }
  float low = 0, high = 0, start = 0, minor = 0, major = 0;
  bromlet::AutoScale(min, max, &low, &high, &start, &minor, &major);
  // Both ends count as levels: 20 to 28 in steps of 0.5 gives 17. A zero step gives none, and the
  // cap keeps the number at 50 or below.
  const int count = minor != 0.0f ? std::min(static_cast<int>((high - low) / minor) + 1, kMaxIsopycnals) : 0;
  std::vector<ContourLevelDef> levels(static_cast<size_t>(std::max(count, 0)));
  for (int k = 0; k < count; ++k)
    levels[static_cast<size_t>(k)] = {low + static_cast<float>(k) * minor, w.isopycnalColor, 0, 1, 1, w.isopycnalColor,
                                      static_cast<int32_t>(s), 0};
  ContourField(p, ps, field.data(), xs, kIsopycnalNodes, ys, kIsopycnalNodes, levels.data(), count);
  const std::string label = isopycnalLabel(pr);
  if (p) {
    SetLorgVal(p, 5);
    SetDoFill(p, 0);
    SetColor(w.isopycnalColor);
    // Range over length is user units per cm, so the label is shifted by 0.02 * s cm: with s 10
    // and a range of 2.4 over 12 cm, 0.04 units.
    DrawString(p, nullptr, label.c_str(), VX.umin + (w.xMax - w.xMin) * s * 0.02f / w.xLengthCm,
               VY.umax + (w.yMax - w.yMin) * s * 0.02f / w.yLengthCm, 0.0f, 2.0f * s);
  }
  if (ps) {
    PSSetColor(ps, w.isopycnalColor);
    ps->write("\n/fill? false def /stroke? false def\n" + cformat("%g SetMyFont /lorg 5 def\n", 2.0f * s) +
              cformat("(%s) xmin ymax showstring\n", label.c_str()) + "%%PS-OBJECT: QEL_Isopycnals end\n\n");
    ps->forgetState();
  }
}

}  // namespace qel
