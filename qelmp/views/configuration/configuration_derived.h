#pragma once
// Loading a configuration together with the derived variables that need
// data from outside the collection: the reference sets of Difference from
// Reference variables and the neutral-density tables.
#include <string>

#include "qelmp/views/configuration/configuration_file.h"
#include "qelmp/views/model/configuration_context.h"

namespace qel {

class PickedStations;
class RCollection;
struct ViewModel;

// Clears the picked stations and loads "<base>.cfg" (loadConfiguration). With reinstall 0 nothing more
// happens. Otherwise the map's projection is set up again, every Difference
// variable gets its reference set back (one whose set is gone is reported
// and removed with its dependants, which marks the configuration changed),
// the neutral-density tables are loaded while a Neutral Density variable
// exists and freed otherwise, and the windows' variables are validated.
// 0 when loaded; otherwise the ConfigLoadCode, negated when the collection
// has no stations. What a reinstalling load leaves to be drawn (the map,
// the windows whose variables were fitted) is added to changed.
int loadConfigurationWithDerived(const std::string& base, ViewModel& model, RCollection& collection,
                                 PickedStations& picked, int reinstall, ViewFlags& flags,
                                 const ConfigurationContext& context, RedrawRequest& changed);

}  // namespace qel
