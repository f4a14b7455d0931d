#pragma once
// The help browser and text viewer of the main window, as the collection
// store's dialogs reach them: the main window installs its own; without them
// the Help buttons and listing views do nothing.
#include <functional>
#include <string>

namespace qel {

struct DialogViewers {
  std::function<int(const std::string& topic)> showHelpTopic;
  std::function<int(const std::string& path)> showTextFile;
};

// Installs the viewers for the whole program (empty functions remove them).
void setDialogViewers(DialogViewers viewers);

// Help page of a dialog; 1 (nothing happens without an installed viewer).
int showDialogHelp(const std::string& topic);
// A text file in the viewer; 1 (nothing happens without one).
int showDialogTextFile(const std::string& path);

}  // namespace qel
