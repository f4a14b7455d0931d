#pragma once
// The command line of the main program, walked in order after start-up:
//   -q         close the main window as File > Exit does
//   -x <file>  run a batch command file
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
  virtual void runCommandFile(const std::string& path) = 0;
  // Copies an archive into the temporary directory and unpacks it; path then
  // names the file to open. false when that failed.
  virtual bool prepareArchive(std::string& path) = 0;
  virtual void openFile(const std::string& path) = 0;
};

// Walks args[1..] (args[0] is the program). Returns false as soon as the
// main window has closed: nothing may use it after that.
bool walkStartupArguments(const std::vector<std::string>& args, StartupArgumentHandler& handler);

}  // namespace qel
