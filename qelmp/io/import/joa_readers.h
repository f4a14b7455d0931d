#pragma once
// Reader of JOA spreadsheets: tab-separated text whose header line begins
// with "Section", eight station columns, then the variables, each
// optionally followed by its "_FLAG_I" quality column.
#include <cstdint>
#include <string>

#include "platform/textfile.h"
#include "qelmp/io/import/import_state.h"

namespace qel {

class CollectionImport;
class RStation;

// The source variables of the file's header into vars[1..n]; n, also stored
// in count (0: unreadable, empty, not a JOA spreadsheet (told) or without a
// variable column).
int readJoaHeader(const std::string& path, AssociationRecord* vars, int32_t& count);

// The cruise label prefix of a file: its name without directory, cut at its
// first "." and to 17 characters, trimmed.
std::string joaCruisePrefix(const std::string& path);

// The rows of the next station (those of one station label). > 0 the bytes
// its rows took; 0 end of data (end of file, a row of fewer than 10 fields,
// or an invalid date after its message).
int readJoaStation(platform::LineReader& in, const std::string& cruisePrefix, CollectionImport& run, RStation& station);

}  // namespace qel
