#pragma once
// The points a data window shows, gathered into a gridding set for drawing,
// gridding, statistics and the plot-value export: in the SCATTER mode the
// samples of the valid stations, in the STATION and SECTION modes those of
// the picked stations, in the SURFACE mode one point per valid station from
// the iso-surface value table given.
#include <cstdint>
#include <vector>

#include "bromlet/objective_analysis.h"

namespace qel {

class RCollection;
class PickedStations;
class RStation;
struct IsoSurfaceValues;
struct WindowSettings;

// Appends to set (allocated by the caller for RCollection::countSamples
// points) the points of window in viewMode: x, y, value (xmiss without a Z
// variable), error and weight 1.0 (an arrow window: the two arrow
// components), inUse 1 for a point that counts. stations, when given,
// receives the station number of each point. Stations are read into a work
// record of its own; the current station is left alone. Returns the number
// of points in use.
int readWindowFieldData(RCollection& collection, PickedStations& picked, const IsoSurfaceValues& surfaces, int viewMode,
                        const WindowSettings& window, bromlet::OASet& set, std::vector<int32_t>* stations = nullptr);

// Appends the points of one valid station (read with every variable) to a
// SCATTER window's set as readWindowFieldData would; returns how many of
// them are in use. For a pass that reads the stations anyway.
int addScatterStationPoints(const WindowSettings& window, const RStation& station, bromlet::OASet& set);

// Copies the window's ranges, lengths and the titles into the set and sets
// up its grid for the window's plot mode (1: even nodes with the window's
// scale lengths; 2 and 5: node spacing by data density, scaling, tiles and
// sorting). Returns the points in use, 0 when the set holds none.
int setupWindowGrid(bromlet::OASet& set, const WindowSettings& window, const char* xTitle, const char* yTitle,
                    const char* zTitle);

}  // namespace qel
