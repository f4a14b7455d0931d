// The sea floor under a section window, on the canvas and in PostScript.
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "bromlet/seawater.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/draw/symbols.h"
#include "qelmp/views/postscript/window_decorations.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

constexpr float kBottomReach = 10.0f;  // window extents the polygon may reach beyond the window

enum class BottomAxis { None, Depth, Pressure };

// What the y axis of the window shows, read from its variable's label.
BottomAxis bottomAxis(const VariableSet& variables, const WindowSettings* w) {
  // The sign of yVar is dropped, so -3 and 3 name the same variable; without a window variable 1
  // stands in.
  const int var = w ? std::abs(w->yVar) : 1;
  if (var < 0 || var >= kVariableSlots) return BottomAxis::None;
  std::string label = variables.vars[static_cast<size_t>(var)].label;
  std::transform(label.begin(), label.end(), label.begin(), [](unsigned char ch) { return std::tolower(ch); });
  const auto has = [&](const char* text) { return label.find(text) != std::string::npos; };
  // Both the quantity and its unit must occur in the lowercased label, and pressure is tested
  // first. A label such as "Depth [km]" matches neither and leaves the choice to the variable
  // number.
  if (has("press") && has("[db]")) return BottomAxis::Pressure;
  if (has("depth") && has("[m]")) return BottomAxis::Depth;
  return var == 1 ? BottomAxis::Depth : BottomAxis::None;
}

float bottomHeldWithin(float v, float min, float max) {
  // The position is taken as a fraction of the window span, so a reversed axis works too. With
  // limits 0 and 100, a value of 5000 gives 50, is held to 10 and returns 1000.
  const float f = std::clamp((v - min) / (max - min), -kBottomReach, kBottomReach);
  return min + f * (max - min);
}

}  // namespace

void writePSSectionTopography(QPainter* p, PostScriptStream* ps, const VariableSet& variables,
                              const SectionDefinition& s, const WindowSettings* w) {
  const int n = std::min(s.topographyCount, kSectionTopographyPoints);
  const BottomAxis axis = bottomAxis(variables, w);
  if (n < 2 || axis == BottomAxis::None) return;
  // Copies, since the conversion and the clamping below change the values while the section keeps
  // its own.
  std::vector<float> x(s.topographyX, s.topographyX + n), y(s.topographyY, s.topographyY + n);
  // Converted before the clamping, because the window's y limits are in the unit of its axis.
  if (axis == BottomAxis::Pressure)
    for (float& v : y) v = static_cast<float>(bromlet::calPress(v, 0.0f));
  if (w)
    for (int k = 0; k < n; ++k) {
      x[static_cast<size_t>(k)] = bottomHeldWithin(x[static_cast<size_t>(k)], w->xMin, w->xMax);
      y[static_cast<size_t>(k)] = bottomHeldWithin(y[static_cast<size_t>(k)], w->yMin, w->yMax);
    }
  if (p) {
    SetColor(s.colour);
    p->setBrush(currentColor);
    p->setPen(QPen(currentColor, 1, Qt::SolidLine));
    ClipVWP(p, 1);
    DrawPoly(p, nullptr, x.data(), y.data(), n, 0, kPolyFillOutline);
  }
  if (ps) {
    ps->write("\n%%PS-OBJECT: QEL_SectionTopography begin\ngsave dousrclip\n");
    PSSetColor(ps, s.colour);
    // The path is left open after the last point; fill closes it.
    std::string path = platform::cformat("np\n%g %g M\n", x[0], y[0]);
    for (int k = 1; k < n; ++k) path += platform::cformat("%g %g L\n", x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]);
    ps->write(path + "fill grestore\n%%PS-OBJECT: QEL_SectionTopography end\n");
    // The grestore brought back the colour from before the polygon, so the stream must not go on
    // assuming the section colour.
    ps->forgetColour();
  }
}

}  // namespace qel
