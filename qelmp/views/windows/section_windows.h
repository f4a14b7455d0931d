#pragma once
// The x and y ranges of the SECTION windows along the section coordinate
// (variable 0) when the section changes.
namespace qel {

struct ViewModel;

// Axes along the section coordinate become unset, so that the next drawing
// fits them to the section.
void freeSectionCoordinateRanges(ViewModel& model);

// Windows plotted along the section whose x range shows nothing of min..max
// take that range; the others keep theirs.
void fitSectionWindows(ViewModel& model, float min, float max);

}  // namespace qel
