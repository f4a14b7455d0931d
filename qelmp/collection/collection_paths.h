#pragma once
// Where a collection's files are: the family of the variable file, the
// folders its companion files, configurations and sections are looked for
// in, and the prefix of the open collection's temporary files.
#include <array>
#include <string>

namespace qel {

struct CollectionPaths {
  std::string name;        // base name of the file family
  std::string extension;   // ".var"
  std::string directory;   // ends in '/'
  std::string basePath;    // directory + name
  std::string tempPrefix;  // "QEL" + a random number, per open
  std::array<std::string, 4> companionPaths;
  std::string configDir;
  std::string sectionDir;

  // Sets basePath and derives directory, name and extension (".var").
  void setBasePath(const std::string& path);
  // Every companion, configuration and section folder becomes folder.
  void resetCompanionPaths(const std::string& folder);
};

}  // namespace qel
