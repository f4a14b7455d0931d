#pragma once
// The configuration list "<collection>.cfl": five text lines naming the
// collection's current configuration and its four working directories
// (PostScript output, import, export, graphics-object files), each relative
// to the collection's directory when it lies inside it. The configuration
// named is the view model's (its path without ".cfg").
#include <string>

namespace qel {

struct CollectionPaths;

inline constexpr int kConfigListLineCapacity = 255;  // 254 characters a line

// Writes the list; 1 when written, 0 when it cannot be. An empty
// configuration becomes the collection's base path first.
int saveConfigurationList(CollectionPaths& paths, std::string& configuration);

// Sets the configuration name to the collection's base path, then takes
// from the list whatever lines it has (a missing list or a short one keeps
// the rest). Returns the number of lines read.
int readConfigurationList(CollectionPaths& paths, std::string& configuration);

// The configuration directory: the directory part of the configuration name.
void setConfigurationDirectoryFromName(CollectionPaths& paths, const std::string& configuration);

}  // namespace qel
