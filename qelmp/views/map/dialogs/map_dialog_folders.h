#pragma once
// Where the map dialogs find the files they list: the user's palettes, the
// coastline data sets and the installation's gazetteer databases.
#include <string>

namespace qel {

struct MapDialogFolders {
  std::string paletteDir;    // ending in '/'
  std::string coastDir;      // folder of the coastline data sets, ending in '/'
  std::string gazetteerDir;  // ending in '/'
};

}  // namespace qel
