#pragma once
// Reference gridding sets exported into folders below the user's reference
// folder, and binding one to a Difference from Reference variable.
#include <string>
#include <vector>

namespace qel {

class RCollection;
struct VariableDef;

// The first whitespace-delimited word of an "ExportID.txt"; empty when the
// file cannot be read.
std::string readExportId(const std::string& path);

// The sets of a folder (ending with '/') whose layout has a title: the
// names of its ".oal" files (any case) without extension, sorted.
std::vector<std::string> listReferenceSets(const std::string& folder);

// Loads the set at `relative` (below `referenceFolder`, without extension)
// into a free reference slot, identifies the variables of its three roles
// (compared value first, then x, then y) and fills the definition: label
// "<value label> -{<export id>}", source, inputs x, y, value and the slot.
// isNew 0 re-installs a stored definition. 0 on success (the difference
// count has grown by one), 1 when anything fails or is cancelled.
int setupDifferenceVariable(RCollection& collection, const std::string& referenceFolder, const std::string& relative,
                            VariableDef& def, int isNew);

}  // namespace qel
