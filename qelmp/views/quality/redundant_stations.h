#pragma once
// Find Redundant Stations: stations of the whole collection that repeat an
// earlier one within tolerances of time and position (one cast stored
// twice), listed in groups in a file the user names.
#include <functional>
#include <string>
#include <vector>

#include "qelmp/views/quality/redundancy_search.h"

namespace qel {

class CurrentStation;
class RCollection;
class RunStatus;
struct StationHeader;
struct UtilityServices;

inline constexpr char kRedundancyCaption[] = "Identifying redundant stations ...";

// Days since the start of the calendar of the header's date and time.
double stationDayNumber(const StationHeader& header);

// The places of stations 1..N of the collection, read in one pass; a station
// whose header cannot be read gets no place. keepGoing as for the search.
std::vector<StationPlace> readStationPlaces(RCollection& c, const std::function<bool(int index)>& keepGoing);

// The listing of the groups: the title and column line, then per group an
// empty line, the reference station and its redundant stations. Returns the
// number of redundant stations.
int writeRedundancyListing(RCollection& c, const std::vector<RedundantGroup>& groups, const std::string& path,
                           bool* written);

// The whole command: tolerances, listing file, search, the answer.
void findRedundantStations(RCollection& c, CurrentStation& current, RunStatus& run, const UtilityServices& services);

}  // namespace qel
