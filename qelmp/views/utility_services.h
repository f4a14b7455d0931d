#pragma once
// What the Utilities commands of the views (outliers, redundant stations,
// temporal distribution) need of the main window beyond what the collection
// reaches through its host: the parent of their dialogs, the run state, the
// status text, the text viewer, the question box, the save-file dialog, the
// PostScript preamble, the program's name and version and the names the
// collection stamp shows. The main window
// fills it for each command.
#include <functional>
#include <string>

class QWidget;

namespace qel {

struct UtilityServices {
  QWidget* parent = nullptr;
  std::function<int()> runState = [] { return 0; };
  // The status bar's message as it stands.
  std::function<std::string()> statusText = [] { return std::string(); };
  std::function<void(int)> setRunState = [](int) {};
  // Shows a text file in the text viewer; title says what it is where the
  // file is one of the program's own (empty: the path names it).
  std::function<void(const std::string& path, const std::string& title)> showTextFile =
      [](const std::string&, const std::string&) {};
  // A Yes/No/Cancel question; true for Yes.
  std::function<bool(const std::string& text, const std::string& caption)> yesNoQuery =
      [](const std::string&, const std::string&) { return false; };
  // Asks for a file to write, starting with proposal; the overwrite question
  // included. Empty when the user cancelled.
  std::function<std::string(const std::string& caption, const std::string& filter, const std::string& proposal)>
      chooseSaveFile = [](const std::string&, const std::string&, const std::string&) { return std::string(); };
  std::string preamblePath;  // the PostScript preamble of the program folder
  std::string appName;       // "Quelmar"
  std::string versionText;   // the version line of the start logo
  std::string userName;
  // For the collection stamp: the configuration's path without ".cfg" and
  // the section's name.
  std::string configuration;
  std::string sectionName;
};

}  // namespace qel
