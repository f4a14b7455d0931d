#pragma once
// Readers of the WHP exchange formats: the bottle file (all stations of one
// or more cruises, one sample per row) and the CTD cast file (one station).
#include <array>
#include <string>

#include "platform/textfile.h"

namespace qel {

class CollectionImport;
class RStation;
struct ImportState;
struct StationHeader;

// Columns of the station identity in a bottle file; -1 when absent.
enum WhpMetaColumn { kWhpExpocode, kWhpSectId, kWhpStnnbr, kWhpDate, kWhpLatitude, kWhpLongitude, kWhpDepth, kWhpTime };
using WhpMetaColumns = std::array<int, 8>;

// WHP quality codes 0..9 to quality flags; other codes give flag 1.
uint8_t whpBottleFlag(int code);
uint8_t whpCtdFlag(int code);

// Reads the header of a bottle file into the source variables of the run;
// returns their number (0: not a bottle file, logged, or no parameter).
int readWhpBottleHeader(platform::LineReader& in, CollectionImport& run, WhpMetaColumns& meta);

// Reads the rows of the next station. > 0 a station (bytes read, at least 1),
// 0 end of data, -1 a station too large for the station object (logged),
// -2 an invalid date (logged). sectionId is kept by the caller per file.
int readWhpBottleStation(platform::LineReader& in, const WhpMetaColumns& meta, int salinityVariable,
                         CollectionImport& run, RStation& station, std::string& sectionId);

// Header of a cast file into the source variables of the state and the
// station header; returns the number of parameters (0: empty or not a CTD
// file, told in a message box).
int readWhpCtdHeader(platform::LineReader& in, ImportState& state, StationHeader& header);

// One cast file into the station; returns the bytes of its data lines, 0
// when it has none (or cannot be read).
int readWhpCtdStation(const std::string& path, int salinityVariable, int oxygenVariable, CollectionImport& run,
                      RStation& station);

}  // namespace qel
