#pragma once
// The working folder of importers that unpack archives or must not touch
// their input in place: "import/" in the temporary directory.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class CollectionHost;

struct StagedFile {
  std::string destination;  // the copy
  std::string folder;       // where it went, ending with '/'
  std::string name;         // file name of the source
};

// Empties the import folder (creating it when needed) and copies source
// into it. 0 copied; when the copy fails, 1 the user answered "&OK", 2 "&Cancel".
int copyImportFiles(CollectionHost& host, const std::string& source, StagedFile& staged);

// Names in folder whose name ends with suffix (case ignored), sorted by name
// ignoring case, and their total size.
std::vector<std::string> matchingFiles(const std::string& folder, const std::string& suffix, int64_t* totalSize);

// Deletes every file of the folder.
void emptyFolder(const std::string& folder);

}  // namespace qel
