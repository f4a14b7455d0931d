#include "qelmp/mainwin/startarguments.h"

#include "qelmp/mainwin/filepaths.h"

namespace qel {
namespace {

// Options begin with '-', so a file whose name merely contains "-q" or "-x"
// ("run-q1.var") is opened rather than taken for an option.
bool isOption(const std::string& arg, const char* option) {
  return !arg.empty() && arg[0] == '-' && arg.find(option) != std::string::npos;
}

}  // namespace

bool walkStartupArguments(const std::vector<std::string>& args, StartupArgumentHandler& handler) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (isOption(arg, "-q")) {
      handler.closeMainWindow();
    } else if (isOption(arg, "-x")) {
      if (++i < args.size()) handler.runCommandFile(args[i]);
    } else {
      std::string path = arg;
      if (archiveType(path) != kArchiveNone && !handler.prepareArchive(path)) continue;
      QString name = toQPath(path);
      appendDefaultExtension(&name, "(*.var)");
      handler.openFile(fromQPath(name));
    }
    if (handler.mainWindowClosed()) return false;
  }
  return true;
}

}  // namespace qel
