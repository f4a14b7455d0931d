#pragma once
// Values of the iso-surface variables at the valid stations: the value of a
// variable where a surface variable crosses a value (or at the bottom or the
// first sample), one per iso-surface variable and valid station, kept in the
// collection's table for the SURFACE windows.
namespace qel {

class RCollection;
class RStation;
struct ViewModel;

// Fills the collection's iso-surface value table (station is the work
// record; the current station is loaded again at the end).
void calcIsoSurfaceVars(RCollection& collection, ViewModel& model, RStation& station);

}  // namespace qel
