#pragma once
// The section file (".sec"): a text file of the section's name, its header
// line (coordinate kind, width, point count, bathymetry source, colour) and
// one line per spine point. Loading it moves the spine by whole turns of
// longitude toward the map domain, and its name follows the section's name.
#include <cstdio>
#include <string>

namespace qel {

struct CollectionPaths;
struct MapSettings;
struct SectionDefinition;

inline constexpr int kSectionRead = 1;
inline constexpr int kSectionWrite = 2;

// Mode kSectionRead reads a section from file into section, kSectionWrite
// writes it; 0 on success, 1 on a read failure or another mode. A failed
// read leaves section as it was. The caller opens and closes the file.
int sectionRecordIO(std::FILE* file, int mode, SectionDefinition& section);

// The section as the file holds it.
std::string sectionText(const SectionDefinition& section);
// Writes the section's file at path (replacing one that is there); false
// when it could not be written.
bool writeSectionFile(const std::string& path, const SectionDefinition& section);

// The file of the section: its path with ".sec".
std::string sectionFileName(const SectionDefinition& section);

// Moves every spine point by -360 or +360 degrees when more of the points
// that lie within the map's latitudes fall inside the map's longitudes so;
// the number of points inside the domain after the move.
int shiftSpineTowardDomain(SectionDefinition& section, const MapSettings& map);

// Loads the section's file (its path + ".sec") into section; true when a
// spine point lies in the map domain. opened tells whether the file could be
// opened. The name is empty unless the file names the section.
bool loadSectionFile(SectionDefinition& section, const MapSettings& map, bool& opened);

// The section's path: the collection's base path for an unnamed section,
// else the name (slashes, colons and blanks made underscores) in the
// configuration directory, which then becomes the section directory.
void makeSectionFilePath(SectionDefinition& section, CollectionPaths& paths);

}  // namespace qel
