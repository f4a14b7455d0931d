#pragma once
// The geostrophic velocities of the current section's station pairs as a
// spreadsheet of pair stations (one line per level: the collection's
// variables at the pair's mid-point, the velocity across the pair, its north
// and east components and the level's area), with a messages file beside it
// and a copy of the section file in the results directory.
#include <string>

namespace qel {

class RCollection;
class RStation;
struct ViewModel;

inline constexpr char kGeostrophicCaption[] = "Exporting Geostr. Velocities ...";
// Folder below the collection's directory that the results go to.
inline constexpr char kGeostrophicResults[] = "GeoVel";

struct GeostrophicExportResult {
  bool calculated = false;   // the pairs were computed and the sheet written
  std::string messagesFile;  // beside the sheet, ".msg"
};

// Writes the pair spreadsheet at file for the stations of the section
// (the picked-station list) whose temperature and salinity cover their
// depths well; asks for the variables of depth, temperature and salinity
// and for the reference level. station is the working station; model gives
// the section file copied beside the results and the map the pairs lie on.
GeostrophicExportResult exportGeostrophicVelocities(RCollection& collection, const ViewModel& model,
                                                    const std::string& file, RStation& station);

}  // namespace qel
