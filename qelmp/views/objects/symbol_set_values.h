#pragma once
// The points a station gives a symbol set of a window: its position on the
// station map, or the values of the window's X and Y variables at each of
// its samples in a data window of the view mode.
#include <unordered_map>
#include <vector>

namespace qel {

class PickedStations;
class RCollection;
class RStation;
struct ViewModel;

// Where the points go: two arrays of a fixed capacity and the count filled.
struct SymbolSetPoints {
  float* x = nullptr;
  float* y = nullptr;
  int capacity = 0;
  int count = 0;
};
// A point after the others; nothing when the arrays are full.
void appendPoint(SymbolSetPoints& points, float x, float y);

// Where each station stands in the valid-station list (0-based, -1 when
// absent) and the section distances of the picked stations, read once.
struct SymbolSetLookup {
  std::vector<int> position;  // by station number
  std::unordered_map<int, float> distance;
};
SymbolSetLookup makeSymbolSetLookup(RCollection& collection, PickedStations& picked);

// Reads station n into station and appends its points for window (0 the
// map, 1..20 a data window of viewMode) at points.count, up to the capacity.
void getStationWindowValues(RCollection& collection, const SymbolSetLookup& lookup, const ViewModel& model,
                            int viewMode, RStation& station, int n, int window, SymbolSetPoints& points);

// Whether a station (header and counts loaded) has values for the window;
// it reads no sample values.
bool stationHasWindowValues(const RCollection& collection, const SymbolSetLookup& lookup, const ViewModel& model,
                            int viewMode, const RStation& station, int window);

}  // namespace qel
