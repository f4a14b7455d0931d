/*
 * Builds the annotations and unit arrows that are placed without user input. Each add function
 * creates an entry in the shared object table, stops if the table returns none, and then fills the
 * body in place. The arrow's label is put together from the window's arrow scale and the unit
 * found in a variable's label.
 */
#include "qelmp/views/objects/program_objects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "platform/cnumeric.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

template <size_t N>
void copyText(char (&field)[N], const std::string& text) {
  // Cuts a text that is too long for the field to N - 1 characters and still ends it with a zero.
  std::snprintf(field, N, "%s", text.c_str());
}

// The label of the variable that a window axis variable stands for.
std::string variableLabel(const VariableSet& variables, int viewMode, int var) {
  var = std::abs(var);
  // On surfaces the axis number is a slot in isoVars, which names the real variable; a slot past
  // the end becomes -1 and yields an empty label.
  if (viewMode == kViewSurface)
    var = var < kIsoSurfaceSlots ? variables.isoVars[static_cast<size_t>(var)].variable : -1;
  if (var < 0 || var >= kVariableSlots) return {};
  return variables.vars[static_cast<size_t>(var)].label;
}

}  // namespace

int addProgramAnnotation(int owner, int parentWin, int coordsWin, const std::string& text, int textColor, int ptSize,
                         float orientation, float x, float y, int textAlign, int boxFlag, int frameFlag) {
  if (text.empty()) return 0;
  GObject* o = gobjectTable().create(GO_ANNOTATION, owner, parentWin, coordsWin, 0, 1, 0);
  if (!o) return 0;
  auto& a = std::get<GOAnnotation>(o->body);
  copyText(a.Text, text);
  a.ptSize = ptSize;
  a.Orientation = orientation;
  a.x = x;
  a.y = y;
  a.textAlign = textAlign;
  a.textColor = textColor;
  a.iOrder = 1;
  a.clip = 0;
  a.frameWidth = 1;
  a.frameColor = frameFlag ? textColor : -1;
  a.bckgrdColor = boxFlag ? 15 : -1;
  if (owner == 2) a.isFixed = 0;
  return 1;
}

std::string unitArrowText(const VariableSet& variables, int viewMode, const WindowSettings& w) {
  // An arrow scale of 10 and the label "Velocity [m/s]" give "10 m/s"; without a "[" the text is
  // just the number and a blank.
  std::string text = platform::cformat("%g ", w.arrowScale);
  const std::string label = variableLabel(variables, viewMode, w.arrowXComponent);
  const size_t open = label.find('[');
  if (open != std::string::npos) {
    std::string unit = label.substr(open + 1);
    unit.erase(std::remove(unit.begin(), unit.end(), ']'), unit.end());
    text += unit;
  }
  return text;
}

void addUnitArrow(const VariableSet& variables, int viewMode, const WindowSettings& w, int n, int textSize) {
  GObject* o = gobjectTable().create(GO_UNITARROW, 0, n, n, 1, 0, 1);
  if (!o) return;
  auto& u = std::get<GOUnitArrow>(o->body);
  u.clip = 0;
  u.TextSize = textSize;
  u.TextColor = 0;
  u.BorderWidth = 1;
  u.BorderColor = 0;
  u.BackgroundColor = 7;
  u.arrowLength = 1.0f;
  // Two below the window's arrow colour but not below 0: 5 becomes 3 and 1 becomes 0.
  u.arrowColor = std::max(static_cast<int>(w.arrowColor) - 2, 0);
  copyText(u.Text, unitArrowText(variables, viewMode, w));
}

}  // namespace qel
