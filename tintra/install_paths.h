#pragma once
// Where the editor finds its help page and starts its file dialogs, and the
// palette path its command line names.
#include <string>

namespace tintra {

// The help page below the installation root.
inline constexpr char kHelpPage[] = "doc/Tintra.htm";

// The palette path of a command line: the text after its first double
// quote up to the next one (or to the end); without a double quote the
// whole line.
std::string commandLinePath(const std::string& commandLine);

// The user's home directory with a trailing '/': the first of HOME,
// USERPROFILE, HOMEDRIVE and HOMEPATH that is set, else the root "/".
std::string homeDirectoryFromEnvironment();

// Fills the install root (the registry value "Install Root" of
// "Software\Quelmar", empty when absent), the help-page path (below that
// root, or below the folder above programDir when there is none) and the
// home directory of the editor state.
void ReadInstallPaths(const std::string& programDir);

}  // namespace tintra
