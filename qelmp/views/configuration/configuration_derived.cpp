/*
 * Loads a configuration and, on request, brings the derived variables back in line with it.
 * Difference variables are bound to their reference sets first, because a failure there deletes
 * variables; only then are the windows checked against the variables that remain. The redraws this
 * calls for are added to the caller's request.
 */
#include "qelmp/views/configuration/configuration_derived.h"

#include <algorithm>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/dialogs/reference_sets.h"
#include "qelmp/collection/gamma_n_package.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_set_key.h"
#include "qelmp/views/model/configuration_context.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/windows/window_management.h"

namespace qel {
namespace {

constexpr int kDifferenceKind = static_cast<int>(DerivedKind::DifferenceFromReference);
constexpr int kNeutralDensityKind = static_cast<int>(DerivedKind::NeutralDensity);

// Binds every Difference variable to its reference set again; a variable
// whose set cannot be loaded goes with its dependants. True when a Neutral
// Density variable is left.
bool reinstallDerivedVariables(ViewModel& model, RCollection& c, const std::string& referenceDir, VariableSetKey key) {
  VariableSet& set = c.variablesToWrite(key);
  set.differenceVarCount = 0;
  bool neutralDensity = false;
  // Derived variables are numbered after the stored ones: with 10 stored, the scan starts at 11.
  // The loop condition reads varCount anew each time, since a deletion can lower it.
  int v = c.variables().storedVarCount + 1;
  while (v <= std::min(c.variables().varCount, kMaxVariables)) {
    VariableDef& def = set.vars[static_cast<size_t>(v)];
    if (def.kind == kNeutralDensityKind) neutralDensity = true;
    // Copied because def itself is handed to the setup call, while the message still needs both
    // texts afterwards.
    const std::string source = def.source, label = def.plainLabel;
    // A result of 0 means the reference set was bound. Variables of other kinds are passed over
    // without a setup call.
    if (def.kind != kDifferenceKind || setupDifferenceVariable(c, referenceDir, source, def, 0) == 0) {
      ++v;
      continue;
    }
    platform::showMessage(platform::MessageIcon::Information, "Error setting up difference variable ...",
                          platform::cformat("Could not load reference dataset\n%s.\n\nDifference variable %s not "
                                            "installed!",
                                            source.c_str(), label.c_str()));
    // The scan goes on at the first variable after the removed ones before v.
    v -= c.deleteDerivedVariable(v - c.variables().storedVarCount);
    // With 10 stored variables and v = 13, the deletion gets 3; if it returns 1, v becomes 13 - 1
    // + 1 = 13 and that number is looked at again.
    ++v;
    // The variables now differ from the loaded configuration, so askSaveConfiguration will offer
    // to save it.
    model.configChange = ConfigChange::Unsaved;
  }
  return neutralDensity;
}

}  // namespace

int loadConfigurationWithDerived(const std::string& base, ViewModel& model, RCollection& c, PickedStations& picked,
                                 int reinstall, ViewFlags& flags, const ConfigurationContext& context,
                                 RedrawRequest& changed) {
  // Earlier picks are gone even when the load fails.
  picked.clear();
  const int code = loadConfiguration(base, model, c, picked, flags, context);
  // A failure code is negated when the collection has no stations: 3 would come back as -3.
  if (code != kConfigLoaded) return c.stationCount == 0 ? -code : code;
  if (!reinstall) return kConfigLoaded;

  changed.map = true;
  setupWindowProjection(model, c, flags.viewMode, 0, true);
  const bool neutralDensity = reinstallDerivedVariables(model, c, context.referenceDir, {});
  checkGammaNPackage(c.variables().derived.neutralDensity, context.includeDir, neutralDensity ? 1 : 0);

  c.setVariablesToLoad(0, nullptr, nullptr);
  // Every window counts as not yet painted after a reinstall.
  for (WindowSettings& w : model.windows) w.painted = 0;
  // Must follow the reinstall, which may have deleted variables that windows use; |= keeps the map
  // request set above.
  changed |= validateWindowVariables(model, c.variables());
  return kConfigLoaded;
}

}  // namespace qel
