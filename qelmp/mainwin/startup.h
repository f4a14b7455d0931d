#pragma once
// The program start after the main window was created: placing and showing
// it, the menus, the installation set-up, the defaults the program needs, the
// start logo and the command line.
#include <string>
#include <vector>

namespace qel {

class RAppWindow;

enum class StartupResult {
  Running,          // ready for the event loop
  Closed,             // the command line closed the window ("-q", "-x")
  CommandFileFailed,  // a line of a command file ("-x") failed or was skipped; the window has closed
  BadInstallation,    // the set-up failed; the window closed after telling so
};

// Runs the start-up on window. Unless the result is Running the window has
// closed and is about to be deleted: the caller must not use it any more.
StartupResult runStartup(RAppWindow& window, const std::vector<std::string>& args, const std::string& programPath);

}  // namespace qel
