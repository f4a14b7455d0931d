#pragma once
// Readers of the WHP exchange formats: the bottle file (all stations of one
// or more cruises, one sample per row) and the CTD cast file (one station).
#include <array>
#include <cstdint>
#include <string>

#include "platform/textfile.h"

namespace qel {

class CollectionImport;
class RStation;
struct ImportState;
struct StationHeader;

// Columns of the station identity in a bottle file (-1 when absent), and
// the number of fields of a complete row (that of the column names).
enum WhpMetaColumn { kWhpExpocode, kWhpSectId, kWhpStnnbr, kWhpDate, kWhpLatitude, kWhpLongitude, kWhpDepth, kWhpTime };
struct WhpMetaColumns {
  std::array<int, 8> columns{};
  int fieldCount = 0;
  int& operator[](size_t k) { return columns[k]; }
  int operator[](size_t k) const { return columns[k]; }
};

// WHP quality codes 0..9 to quality flags; other codes give flag 1.
uint8_t whpBottleFlag(int code);
uint8_t whpCtdFlag(int code);

// Reads the header of a bottle file into the source variables of the run;
// returns their number (0: not a bottle file, logged, an empty file, told,
// or no parameter).
int readWhpBottleHeader(platform::LineReader& in, CollectionImport& run, WhpMetaColumns& meta);

// Reads the rows of the next station. > 0 a station (bytes read, at least 1),
// 0 end of data, -1 a station too large for the station object (logged),
// -2 an invalid date (logged). sectionId is kept by the caller per file.
// Rows with fewer fields than the column names are logged and left out; at
// the end of the file without END_DATA the run's line buffer is empty.
int readWhpBottleStation(platform::LineReader& in, const WhpMetaColumns& meta, int salinityVariable,
                         CollectionImport& run, RStation& station, std::string& sectionId);

// Header of a cast file into the source variables of the run and the
// station header, and the number of fields of a complete data row; returns
// the number of parameters (0: empty or not a CTD file, told in a message
// box).
int readWhpCtdHeader(platform::LineReader& in, CollectionImport& run, StationHeader& header, int& fieldCount);

// One cast file into the station; returns the bytes of its data lines, 0
// when it has none (or cannot be read). Rows with fewer fields than the
// column names are left out, and a cast without END_DATA is reported as
// cut short; both in the problem log.
int readWhpCtdStation(const std::string& path, int salinityVariable, int oxygenVariable, CollectionImport& run,
                      RStation& station);

}  // namespace qel
