#pragma once
// What the writers of a window's PostScript read besides the window record:
// the view model and collection, the view mode, where the map's files and the
// palettes are, and the page offset added to every window placement written.
#include <functional>
#include <string>

namespace qel {

class PickedStations;
class RCollection;
class RunStatus;
struct VariableSet;
struct ViewModel;

struct WindowOutput {
  ViewModel& model;
  RCollection& collection;
  const VariableSet& variables;  // the collection's
  PickedStations& picked;
  RunStatus& run;  // progress and the abort flag of a long write
  int viewMode = 0;
  std::string coastDataDir;  // folder of the coastline data sets, ending in '/'
  // Full path of a palette file by its name.
  std::function<std::string(const std::string&)> palettePath;
  std::string applicationName;  // stamped beside the windows
  float pageOffsetX = 0.0f;  // cm
  float pageOffsetY = 0.0f;
};

}  // namespace qel
