#pragma once
// Patch definition files (".ptc", one polygon drawn in a data window each)
// and the re-linking of patch definitions to the collection's variables.
#include <string>

namespace qel {

struct CollectionPaths;
class RCollection;
struct PatchDefinition;

// Fills the definition whose fileName is set from that file in the
// collection's folder: 0 read, 1 when the file cannot be opened or does not
// hold a sound polygon (the definition is then as it was).
int readPatchFile(const CollectionPaths& paths, PatchDefinition& patch);

// Writes path + ".ptc": the two variables (a negative number, a reversed
// axis, as its absolute value) with their labels, the point count and one
// line per point. 1 written, 0 when the file cannot be written.
int writePatchFile(const RCollection& collection, const std::string& path, int xVar, int yVar, int count,
                   const float* x, const float* y);

// Finds the derived variables of the first `count` definitions again by
// label (their numbers change when derived variables go) and sets each
// definition's valid flag.
void relinkPatchVariables(RCollection& collection, int count);

}  // namespace qel
