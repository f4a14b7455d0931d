#pragma once
// Readers of the exchange listings written by the listing export: the
// self-describing header of a version-4 listing and the companion variable
// file of a version-3 listing, each into a table of variable records
// numbered from 1.
#include <string>

#include "platform/textfile.h"

namespace qel {

struct VariableDef;
class CollectionImport;
class RStation;

// The header of the listing path, read from in. 0 read; -1 not a
// version-4 listing (after a message box naming path); 1 the header is
// incomplete or a variable line does not parse. vars[k] gets label, width
// (at most 12), decimals (at most 4), and is fed by source k.
int readQ4xHeader(platform::LineReader& in, const std::string& path, VariableDef* vars, int& count,
                  std::string& type);

// The companion file basePath + ".var" of a version-3 listing: 0 read, 1 it
// cannot be opened or a line does not parse. vars[k] gets label, width and
// decimals; the association is left to the import options.
int readQ3xVarFile(const std::string& basePath, VariableDef* vars, int& count, std::string& type);

// One station block of a listing into the station, by the association of
// the run. > 0 the bytes of its lines; 0 end of file; -2 a bad station or
// column line; -3 a bad level line; -4 the user cancelled a clipping.
int readQ4xStation(platform::LineReader& in, CollectionImport& run, RStation& station);
int readQ3xStation(platform::LineReader& in, CollectionImport& run, RStation& station);

}  // namespace qel
