/*
 * Builds the paths of two companion files: one by appending an extension to the base path, the
 * other by letting getInfoFilePath work from the collection's paths and data source.
 */
#include "qelmp/mainwin/collectionfiles.h"

#include "qelmp/collection/collection_paths.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/session/files/filepaths.h"

namespace qel {

// The extension brings its own dot, as nothing is put between.
std::string collectionFile(const CollectionPaths& paths, const char* extension) { return paths.basePath + extension; }

std::string collectionInfoFile(const AppPaths& paths, const RCollection& collection) {
  InfoFileSource source;
  source.directory = collection.paths.directory;
  source.name = collection.paths.name;
  source.sourcePath = collection.paths.basePath + collection.paths.extension;
  source.randomTag = collection.paths.tempPrefix;
  source.dataSource = collection.dataSource;
  return getInfoFilePath(paths, source);
}

}  // namespace qel
