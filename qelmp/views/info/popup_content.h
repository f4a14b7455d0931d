#pragma once
// What the popup information window shows, as rows of texts: the cruise of
// the current station, the selection criteria, the collection's variables
// with their availability, the values of the current sample, and the value
// text of one variable.
#include <string>
#include <vector>

namespace qel {

class RStation;
struct IsoSurfaceValues;
struct MapDomain;
struct StationCursor;
struct StationSelection;
struct VariableSet;

struct PopupRow {
  std::string label;
  std::string value;
  int colour = 0;  // colour index of the value
};

// Cruise information from a cruise's inventory line (tab-separated tokens:
// label, type, "(first:last)" station ids, longitude and latitude ranges,
// "(m/d/y:m/d/y)" dates, internal numbers, station count).
std::vector<PopupRow> cruiseInfoRows(const std::string& inventoryLine);

// The station selection criteria of the collection; the domain row names
// the map domain when the criteria's domain is the map's.
std::vector<PopupRow> selectionCriteriaRows(const StationSelection& selection, const VariableSet& variables,
                                           const MapDomain& map);

// One row per stored variable: its label and, when stations are selected,
// the percentage of samples holding it over the selected stations (Val),
// the current station's cruise (Cru) and the station (Sta), "-" for none.
struct AvailabilityRow {
  int variable = 0;
  std::string label;
  std::string selected, cruise, station;
};
std::vector<AvailabilityRow> availabilityRows(const StationSelection& selection, const VariableSet& variables,
                                             const RStation& s);

// The heading of the sample popup and one row per variable in display
// order (SURFACE: per iso-surface variable): label and value at the
// cursor's sample, coloured by its quality flag; a missing value is empty.
// surfaces: the SURFACE mode's value table.
std::string sampleHeading(const RStation& s, const StationCursor& cursor, int viewMode);
std::vector<PopupRow> sampleRows(const StationSelection& selection, const VariableSet& variables,
                                 const IsoSurfaceValues& surfaces, const RStation& s, const StationCursor& cursor,
                                 int viewMode);

// The value text of variable v at the cursor's sample: "v: label= value
// QF= flag word" ("no data" for a missing value); in the SURFACE mode of
// iso-surface variable v: "label: value" from surfaces. At most maxLength
// characters.
std::string formatValueText(const StationSelection& selection, const VariableSet& variables,
                            const IsoSurfaceValues& surfaces, const RStation& s, const StationCursor& cursor, int v,
                            int viewMode, size_t maxLength);

}  // namespace qel
