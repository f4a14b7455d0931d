#pragma once
// Stations gathered row by row from separated text (spreadsheets, JOA
// files): the rows of one station collect in a level grid, which becomes the
// station when a row of another station or the end of the data comes.
#include <cstdint>

namespace qel {

class CollectionImport;
class RStation;
namespace whp {
class LevelGrid;
}

// Rows a station may hold: its sample count is 16 bits. The rows beyond
// start the next station.
inline constexpr int kMaxStationRows = INT16_MAX;

// No variable present, header zeroed.
void startRowStation(RStation& station);

// Puts the gathered rows into the station; when the blocks would not fit the
// station, the variables from the first that does not fit on are dropped
// (told). Then the import conversions of the run are applied.
void finishRowStation(whp::LevelGrid& grid, RStation& station, CollectionImport& run);

}  // namespace qel
