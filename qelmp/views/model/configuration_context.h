#pragma once
// Where reading a configuration finds the data outside the view model.
#include <string>

namespace qel {

// What reading needs from outside the model (folders ending in '/'): the
// coastline data sets, where the coastline layer's file is looked for; the
// user's reference sets and the program's include directory, where the
// derived variables find their outside data.
struct ConfigurationContext {
  std::string coastDataDir{};
  std::string referenceDir{};
  std::string includeDir{};
  // Whether a file saved for other stored variables is refused; the view
  // undo reads its own snapshots without the check.
  bool checkStoredLabels = true;
};

}  // namespace qel
