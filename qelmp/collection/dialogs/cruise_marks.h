#pragma once
// How the selection criteria dialog shows the stations of a chosen cruise on
// the station map (cruise k of the collection's cruise table; -1 takes the
// marks off). The main window installs the views' marking; without it
// nothing is marked.
#include <functional>

namespace qel {

void setCruiseMarker(std::function<void(int cruise)> marker);
void markCruiseOnMap(int cruise);

}  // namespace qel
