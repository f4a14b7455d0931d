#pragma once
// The directories the main program works with, filled in by the installation
// set-up. Every directory text ends with '/'; guidePage is a file.
#include <string>

namespace qel {

// Ends the settings file name (".qel_lx") and the program folder name ("bin_lx").
inline const std::string gPlatformSuffix = "_lx";

// The program folder of an installation, without a trailing separator.
inline std::string programFolderName() { return "bin" + gPlatformSuffix; }

// The palette editor's program in the program folder.
inline constexpr char kPaletteEditorName[] = "Tintra";

struct AppPaths {
  std::string homeDir;          // the user's home directory
  std::string installDir;       // installation root; empty until the set-up found one
  std::string programDir;       // installDir + "bin_lx/": executables, prolog, logo
  std::string programDirShort;  // the same (no short path names here)
  std::string tempDir;          // temporary files
  std::string coastDir;         // installDir + "coast/"
  std::string includeDir;       // installDir + "include/"
  std::string localDir;         // homeDir + "qel_local/": the user's own tree
  std::string docDir;           // installDir + "doc/": the help pages
  std::string guidePage;        // docDir + "qelGuide.htm"
  std::string userName;         // at most 80 characters
  std::string computerName;     // at most 80 characters
};

}  // namespace qel
