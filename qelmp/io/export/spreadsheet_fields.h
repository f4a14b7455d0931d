#pragma once
// The station's fields that open every line of a spreadsheet (the
// spreadsheet export and the station-pair sheet of the geostrophic export):
// cruise, station, type, date, time, position and bottom depth.
#include <string>

#include "qelmp/collection/station_header.h"

namespace qel::exporting {

// "%s\t%s\t%s\t%d/%d/%d\t%02d:%02d\t" with the cruise, the header's station
// label and type and its date, then the longitude and latitude with every
// digit they are stored with, and the bottom depth truncated to an integer.
std::string spreadsheetStationFields(const std::string& cruise, const StationHeader& header);
// The same with the header's own cruise label.
std::string spreadsheetStationFields(const StationHeader& header);

}  // namespace qel::exporting
