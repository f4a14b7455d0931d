/*
 * Builds the editor's start-up paths: takes a palette path out of a command line and fills
 * theEditor with the install root, help page and home directory, using fallbacks where the system
 * supplies nothing.
 */
#include "tintra/install_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstdlib>

#include "platform/registry.h"
#include "tintra/editor_state.h"

namespace tintra {

namespace {

std::string withSeparator(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

std::string commandLinePath(const std::string& commandLine) {
  const size_t open = commandLine.find('"');
  if (open == std::string::npos) return commandLine;
  const size_t close = commandLine.find('"', open + 1);
  return commandLine.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::string homeDirectoryFromEnvironment() {
  for (const char* name : {"HOME", "USERPROFILE", "HOMEDRIVE", "HOMEPATH"}) {
    // A variable that is set but empty still wins, and withSeparator turns it into "/".
    if (const char* value = std::getenv(name)) return withSeparator(value);
  }
  return "/";
}

void ReadInstallPaths(const std::string& programDir) {
  const auto root =
      qel::platform::registryQueryValue(qel::platform::RegistryRoot::LocalMachine, "Software\\Quelmar", "Install Root");
  theEditor.installRoot = root.value_or(std::string());
  std::string base = theEditor.installRoot;
  if (base.empty()) {
    // QDir drops a trailing slash first, so "/opt/q/bin/" and "/opt/q/bin" both give "/opt/q";
    // with the slash left on, QFileInfo would return the folder itself.
    const QString above = QFileInfo(QDir(QString::fromLocal8Bit(programDir.c_str())).absolutePath()).absolutePath();
    base = QDir::cleanPath(above).toLocal8Bit().toStdString();
  }
  theEditor.helpFilePath = withSeparator(base) + kHelpPage;
  theEditor.homeDirectory = homeDirectoryFromEnvironment();
}

}  // namespace tintra
