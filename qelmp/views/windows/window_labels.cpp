/*
 * Builds the texts for iso-surface variables and window axes, and works out which variables the
 * user's iso-surface definitions depend on. Labels are composed once into the ISOSURVAR fields,
 * and the window label functions later just look them up by mode and index. The values 9999 and
 * -9999 stand for bottom and top both in the label text and in the dependency marks.
 */
#include "qelmp/views/windows/window_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bromlet/rounding.h"
#include "bromlet/strings.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

// Both arrays given to markIsoSurfaceVariables are cleared over this full length, so they need at
// least this many entries.
constexpr int kNeededSlots = 51;

// A value rounded to decimals, printed with "%g" and trimmed.
std::string numberText(float value, int decimals) {
  char text[64];
  // "%g" keeps six significant digits, so 1234567 prints as 1.23457e+06 whatever decimals says.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(bromlet::roundf(value, decimals)));
  bromlet::Tstrip(text);
  return text;
}

void setText(char* field, size_t size, const std::string& text) {
  // Text too long for the field is cut, and the terminator still fits.
  std::snprintf(field, size, "%s", text.c_str());
}

}  // namespace

void makeIsoSurfaceVarLabel(ISOSURVAR& iso, const VariableDef* vars) {
  static const char* const kFixed[4] = {"Projected Longitude", "Projected Latitude", "Time [yr]", "Day of Year"};
  if (iso.kind >= 0 && iso.kind < 4) {
    setText(iso.label, sizeof iso.label, kFixed[iso.kind]);
    setText(iso.plainLabel, sizeof iso.plainLabel, kFixed[iso.kind]);
    setText(iso.name, sizeof iso.name, kFixed[iso.kind]);
    return;
  }
  // Clamping keeps a bad index inside vars, which must hold kVariableSlots entries.
  const VariableDef& shown = vars[std::clamp(iso.variable, 0, kVariableSlots - 1)];
  const VariableDef& surface = vars[std::clamp(iso.surfaceVariable, 0, kVariableSlots - 1)];
  std::string value;
  if (iso.isoValue == 9999.0f) {
    value = "Bottom";
  } else if (iso.isoValue == -9999.0f) {
    value = "Top";
  } else {
    // The rounded value is stored back so that the surface used and the label agree: 27.456 with 2
    // decimals becomes 27.46 in both. The two markers above skip this and stay exact for later
    // comparisons.
    iso.isoValue = static_cast<float>(bromlet::roundf(iso.isoValue, surface.decimals));
    value = numberText(iso.isoValue, surface.decimals);
  }
  setText(iso.label, sizeof iso.label, std::string(shown.label) + " on " + surface.label + "=" + value);
  setText(iso.plainLabel, sizeof iso.plainLabel, std::string(shown.plainLabel) + " on " + surface.plainLabel + "=" + value);
  setText(iso.name, sizeof iso.name, std::string(shown.name) + " on " + surface.name + "=" + value);
}

void markIsoSurfaceVariables(const VariableSet& variables, int* needed, int* neededOffSurface, int levelVar) {
  std::fill(needed, needed + kNeededSlots, 0);
  std::fill(neededOffSurface, neededOffSurface + kNeededSlots, 0);
  for (int i = 4; i < std::min<int>(variables.isoVarCount, kIsoSurfaceSlots); ++i) {
    const ISOSURVAR& iso = variables.isoVars[i];
    const bool shownOk = iso.variable >= 0 && iso.variable < kNeededSlots;
    const bool surfaceOk = iso.surfaceVariable >= 0 && iso.surfaceVariable < kNeededSlots;
    if (shownOk) needed[iso.variable] = 1;
    if (surfaceOk) needed[iso.surfaceVariable] = 1;
    // Skips only the second array; needed was set above. A variable shown solely at the bottom of
    // levelVar is thus needed but not needed off the surface, while another definition at value
    // 100 would still mark it in both.
    if (iso.surfaceVariable == levelVar && std::fabs(iso.isoValue) == 9999.0f) continue;
    if (shownOk) neededOffSurface[iso.variable] = 1;
    if (surfaceOk) neededOffSurface[iso.surfaceVariable] = 1;
  }
}

std::string windowVariableLabel(const VariableSet& variables, int viewMode, int var) {
  var = std::abs(var);
  // The sign of an axis variable plays no part in its label, and an index past the slots gives an
  // empty text.
  if (viewMode == kViewSurface) return var < kIsoSurfaceSlots ? variables.isoVars[var].label : "";
  return var < kVariableSlots ? variables.vars[var].label : "";
}

std::string getWindowZLabel(const VariableSet& variables, int viewMode, const WindowSettings& window) {
  // Without this test, 0 would fetch the label of variable 0.
  return window.zVar == 0 ? std::string() : windowVariableLabel(variables, viewMode, window.zVar);
}

}  // namespace qel
