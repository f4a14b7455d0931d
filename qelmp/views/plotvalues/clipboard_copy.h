#pragma once
// Clipboard Copy: tab-separated text for pasting into another program,
// either the points of a data window (x, y, z where the window has a Z
// variable, and the station each point comes from) or the stations of the
// valid-station list with their header data.
#include <string>

class QWidget;

namespace qel {

class PickedStations;
class RCollection;
struct IsoSurfaceValues;
struct MapSettings;
struct ViewModel;
struct WindowSettings;

// The text of a window's points: the identifier line, the header line and
// one line per point the window reads. Points with a missing value are left
// out unless includeMissing is set (then written as -1e+10). points receives
// the number of points read; 0 gives an empty text. surfaces: the SURFACE
// mode's value table.
std::string windowClipboardText(RCollection& collection, PickedStations& picked, const IsoSurfaceValues& surfaces,
                                int viewMode, const WindowSettings& window, const std::string& id, int includeMissing,
                                int& points);

// The text of the valid-station list: the header line and one line per
// station; longitudes shown as the map shows them. stations receives the
// number of list entries read.
std::string stationListClipboardText(RCollection& collection, const MapSettings& map, int& stations);

// Window n (0 the station map, 1..20 a data window of viewMode) of the model to the
// clipboard: a data window after asking for the identifier. Shows the notice
// when something was copied; the number of points or stations read.
int copyToClipboard(RCollection& collection, PickedStations& picked, const ViewModel& model, int viewMode, int n,
                    QWidget* parent);

}  // namespace qel
