/*
 * Splits a collection's path into its parts and points the companion folders at one folder;
 * setBasePath leaves those folders as they are.
 */
#include "qelmp/collection/collection_paths.h"

#include "bromlet/paths.h"

namespace qel {

void CollectionPaths::setBasePath(const std::string& path) {
  basePath = path;
  const bromlet::PathParts parts = bromlet::splitPath(path);
  directory = parts.drive + parts.dir;
  name = parts.base;
  extension = ".var";
}

void CollectionPaths::resetCompanionPaths(const std::string& folder) {
  companionPaths.fill(folder);
  configDir = folder;
  sectionDir = folder;
}

}  // namespace qel
