#pragma once
// The corridor of a section on the station map: the left and right band
// corners of every spine point and the line of every spine segment, worked
// out in map centimetres from the spine and the section's mean width.
namespace qel {

struct MapSettings;
struct SectionDefinition;

// Needs the map's projection set up (its layout of the last drawing).
void computeSectionBand(SectionDefinition& section, const MapSettings& map);

}  // namespace qel
