#pragma once
// Files beside the open collection that commands show or look for.
#include <string>

#include "qelmp/session/files/apppaths.h"

namespace qel {

struct CollectionPaths;
class RCollection;

// The collection's base path + extension (".log", ".inv", ".idv", ...).
std::string collectionFile(const CollectionPaths& paths, const char* extension);

// The collection's ".info" file (getInfoFilePath).
std::string collectionInfoFile(const AppPaths& paths, const RCollection& collection);

}  // namespace qel
