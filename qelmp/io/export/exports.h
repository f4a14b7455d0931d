#pragma once
// The exports of the open collection: a new collection, the version-4 and
// version-3 exchange listings and the spreadsheet. Each works on the
// valid-station list in list order, reads every station into the given
// working station, changes the collection's load flags and selection
// criteria only for its own duration, reloads the current station at the
// end and returns the number of list entries processed (0: nothing
// exported, or the user declined). The collection store stays free of the
// io layer, so they take the collection as their first argument.
#include <string>

namespace qel {

class RCollection;
class RStation;

// Index of the export directory among CollectionPaths::companionPaths.
inline constexpr int kExportDirectorySlot = 2;

// Copies the chosen variables of the selected stations into a new collection
// at file (its extension cut off); chosen derived variables become stored ones.
int exportToCollection(RCollection& collection, const std::string& file, RStation* station);

// Version-4 listing: self-describing header, values and quality flags.
int exportQ4xListing(RCollection& collection, const std::string& file, RStation* station);

// Version-3 listing (values only) and its companion variable file beside it.
int exportQ3xListing(RCollection& collection, const std::string& file, RStation* station);

// Tab-separated spreadsheet, one line per sample. In batch mode it asks
// nothing, shows nothing and writes the stored variables only.
int exportSpreadsheet(RCollection& collection, const std::string& file, RStation* station);

}  // namespace qel
