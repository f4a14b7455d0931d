#pragma once
// The stations of a section: those of the valid-station list whose map
// positions fall inside the band of a spine segment, each with its section
// coordinate (distance along the spine, longitude or latitude) and its
// bottom depth, sorted along the section.
#include <cstdint>
#include <vector>

#include "qelmp/collection/station_lists.h"

namespace qel {

class RCollection;
struct MapSettings;
struct SectionDefinition;

struct SectionStations {
  std::vector<SelListEntry> entries;  // position: the section coordinate
  int32_t sampleCount = 0;
  float coordinateMin = 100000.0f;
  float coordinateMax = -100000.0f;
};

// Searches the band of every segment of the section (its corners computed
// already) over the collection's valid-station list; a station inside the
// band of two segments is found twice. The map projection must be the
// station map's.
SectionStations findSectionStations(RCollection& collection, const SectionDefinition& section,
                                    const MapSettings& map);

// The entries in ascending order of their section coordinate.
void sortSectionStations(std::vector<SelListEntry>& entries);

}  // namespace qel
