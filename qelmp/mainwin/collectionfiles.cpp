#include "qelmp/mainwin/collectionfiles.h"

#include "qelmp/collection/rcollection.h"
#include "qelmp/session/files/filepaths.h"

namespace qel {

std::string collectionFile(const RCollection& collection, const char* extension) {
  return collection.basePath + extension;
}

std::string collectionInfoFile(const AppPaths& paths, const RCollection& collection) {
  InfoFileSource source;
  source.directory = collection.directory;
  source.name = collection.name;
  source.sourcePath = collection.basePath + collection.extension;
  source.randomTag = collection.tempPrefix;
  source.dataSource = collection.dataSource;
  return getInfoFilePath(paths, source);
}

}  // namespace qel
