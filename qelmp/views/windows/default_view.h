#pragma once
// The default station map, window layouts and map layer sets of a view
// that has no configuration yet.
#include <string>

#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class PickedStations;
class RCollection;

// Menu command id of the collection's default layout template: "STATION 2
// Win" for a netCDF emulation, else "STATION 6 Win".
int defaultLayoutTemplate(const RCollection& collection);

// The default content of map layer set 0..6.
void setDefaultBathymetry(ViewModel& model, int set);

// Every part of the view state to its defaults for a collection without a
// configuration: no section, no derived variables, unset ranges, the default
// map and windows, default selection criteria, no graphics objects, no
// picked stations. The
// caller sets the STATION mode and drops the section's set-up. Returns what
// is to be drawn: the map and the windows whose variables changed.
[[nodiscard]] RedrawRequest setDefaultView(ViewModel& model, RCollection& collection, PickedStations& picked,
                                          const std::string& coastDataDir);

// full 1: the whole map record, its domain and layer sets as well; full 0:
// only the map's layout lengths and the window tables; the picked stations
// are dropped either way. coastDataDir is the
// folder of the coastline data sets, ending in '/'; mode the current view
// mode, whose map placement is set up. The map is to be drawn anew.
[[nodiscard]] RedrawRequest setDefaultMap(ViewModel& model, RCollection& collection, PickedStations& picked, int mode,
                                          int full, const std::string& coastDataDir);

}  // namespace qel
