#include "qelmp/mainwin/startarguments.h"

#include <QString>
#include <cstdio>

#include "qelmp/session/files/filepaths.h"

namespace qel {
namespace {

// Options begin with '-', so a file whose name merely contains "-q" or "-x"
// ("run-q1.var") is opened rather than taken for an option.
bool isOption(const std::string& arg, const char* option) {
  return !arg.empty() && arg[0] == '-' && arg.find(option) != std::string::npos;
}

}  // namespace

bool hasCommandFileOption(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i)
    if (isOption(args[i], "-x")) return true;
  return false;
}

StartupWalk walkStartupArguments(const std::vector<std::string>& args, StartupArgumentHandler& handler) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (isOption(arg, "-q")) {
      handler.closeMainWindow();
    } else if (isOption(arg, "-x")) {
      // An unattended run ends the program, also when the file name is missing.
      const bool done = ++i < args.size() && handler.runCommandFile(args[i]);
      if (i >= args.size()) std::fprintf(stderr, "%s: -x needs the name of a command file\n", args[0].c_str());
      return done ? StartupWalk::Closed : StartupWalk::CommandFileFailed;
    } else {
      std::string path = arg;
      if (archiveType(path) != kArchiveNone && !handler.prepareArchive(path)) continue;
      QString name = toQPath(path);
      appendDefaultExtension(&name, "(*.var)");
      handler.openFile(fromQPath(name));
    }
    if (handler.mainWindowClosed()) return StartupWalk::Closed;
  }
  return StartupWalk::Running;
}

}  // namespace qel
