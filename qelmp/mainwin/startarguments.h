#pragma once
// The command line of the main program, walked in order after start-up:
//   -q         close the main window as File > Exit does
//   -x <file>  run a batch command file, then end the program (the rest of
//              the command line is not walked)
//   <file>     open it (an archive is unpacked first; no extension means ".var")
#include <string>
#include <vector>

namespace qel {

// What the walk asks the main window to do.
class StartupArgumentHandler {
 public:
  virtual ~StartupArgumentHandler() = default;
  // Closes the main window as File > Exit does (the user may keep it open
  // by cancelling a save question).
  virtual void closeMainWindow() = 0;
  // Whether the main window has closed, by the walk or by a command file.
  virtual bool mainWindowClosed() const = 0;
  // Runs the command file and closes the main window when it ends (the
  // window is gone afterwards, whatever the file did); false when the file
  // failed.
  virtual bool runCommandFile(const std::string& path) = 0;
  // Copies an archive into the temporary directory and unpacks it; path then
  // names the file to open. false when that failed.
  virtual bool prepareArchive(std::string& path) = 0;
  virtual void openFile(const std::string& path) = 0;
};

enum class StartupWalk {
  Running,            // the window is open for the user
  Closed,             // the main window has closed: nothing may use it any more
  CommandFileFailed,  // a line of a command file failed or was skipped; the main window has closed
};

// Whether args[1..] run a command file: the start-up then asks nothing either.
bool hasCommandFileOption(const std::vector<std::string>& args);

// Walks args[1..] (args[0] is the program), until the main window closes.
StartupWalk walkStartupArguments(const std::vector<std::string>& args, StartupArgumentHandler& handler);

}  // namespace qel
