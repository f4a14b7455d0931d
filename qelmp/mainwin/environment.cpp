#include "qelmp/mainwin/environment.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstring>

#include "bromlet/filelists.h"
#include "platform/prompter.h"
#include "platform/registry.h"
#include "platform/userinfo.h"
#include "qelmp/mainwin/dialogs/quickinstalldlg.h"
#include "qelmp/mainwin/installationcheck.h"
#include "qelmp/session/files/configfile.h"
#include "qelmp/session/files/fileops.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsettings.h"

namespace qel {
namespace {

constexpr size_t kNameLength = 80;
const char* const kUnknownHome = "_unknown_";

// A directory text with exactly one trailing separator.
std::string asDirectory(std::string dir) {
  addTrailingBackslash(dir);
  return dir;
}

std::string cut(const std::string& name) { return name.substr(0, kNameLength); }

bool holdsFiles(const std::string& dir, const std::string& pattern) {
  return bromlet::GenerateFileList((dir + pattern).c_str(), nullptr, 0) > 0;
}

void deriveDirectories(AppPaths& paths) {
  paths.docDir = paths.installDir + "doc/";
  paths.programDir = paths.installDir + programFolderName() + "/";
  paths.programDirShort = paths.programDir;
  paths.coastDir = paths.installDir + "coast/";
  paths.includeDir = paths.installDir + "include/";
  paths.localDir = paths.homeDir + "qel_local/";
  paths.guidePage = paths.docDir + "qelGuide.htm";
}

// The user's tree on a first start: folders, gazetteers and saved configurations.
void createLocalTree(const AppPaths& paths, StatusText& status) {
  ScopedStatusText shown(status, "Copying files ...");
  QDir().mkdir(toQPath(paths.localDir));
  QDir local(toQPath(paths.localDir));
  local.mkdir("data");
  local.mkdir("cmd_files");
  // In this order, so each destination's parent already exists.
  for (const char* folder : {"data/gazetteer/", "data/gazetteer/CFGs/", "data/SAVE/", "data/SAVE/CFGs/"})
    copyMatchingFiles(paths.installDir + folder, paths.localDir + folder, "*.*", kAttrNormal);
}

// Palettes and macros come again whenever the user's folder holds none.
void copyStarterFiles(const AppPaths& paths) {
  const std::string palettes = getPaletteFilePath(paths, "");
  if (!holdsFiles(palettes, "*.pal")) copyMatchingFiles(paths.includeDir + "palettes/", palettes, "*.pal", kAttrNormal);
  const std::string macros = getMacroPath(paths, "");
  if (!holdsFiles(macros, "*.mac")) copyMatchingFiles(paths.includeDir + "macros/", macros, "*.mac", kAttrNormal);
}

// The quick-installation dialog, proposing what is known so far; false when
// the user cancelled. On OK paths holds the entries.
bool runQuickInstallation(AppPaths& paths, const std::string& programPath) {
  QuickInstallParams params;
  params.installDir = paths.installDir.empty() ? installDirFromProgramPath(programPath) : paths.installDir;
  params.tempDir = paths.tempDir;
  params.computerName = paths.computerName;
  params.userName = paths.userName;
  quickinstallDlg dialog(params);
  platform::prompter().runDialog(dialog);
  if (params.result == 0) return false;
  removeTrailingSeparator(params.tempDir);
  paths.tempDir = params.tempDir + "/";
  removeTrailingSeparator(params.installDir);
  paths.installDir = params.installDir + "/";
  paths.computerName = cut(params.computerName);
  paths.userName = cut(params.userName);
  return true;
}

}  // namespace

void showTempDirProblem(const std::string& dir, int error) {
  platform::showMessage(platform::MessageIcon::Information, "Bad temp Directory!",
                        "QEL temp directory\n\n" + dir + "\n\ncannot be written: " + std::strerror(error) + ".");
}

std::string installDirFromProgramPath(const std::string& programPath) {
  if (programPath.empty()) return {};
  const QFileInfo program(QDir::current(), toQPath(programPath));
  const QDir programFolder = program.absoluteDir();
  if (!programFolder.dirName().startsWith("bin_")) return {};
  QString root = QFileInfo(programFolder.absolutePath()).absolutePath();
  if (!root.endsWith('/')) root += '/';
  return fromQPath(QDir::toNativeSeparators(root));
}

int setupEnvironment(AppPaths& paths, const std::string& programPath, StatusText& status) {
  paths.installDir.clear();
  paths.tempDir = getSystemTempDir();
  paths.userName = cut(platform::loginName());
  paths.computerName = cut(platform::hostName());

  if (const auto root =
          platform::registryQueryValue(platform::RegistryRoot::LocalMachine, "Software\\Quelmar (mp)", "Install Root"))
    paths.installDir = asDirectory(*root);

  // Read only: a start that finds its set-up leaves the file as it is (a
  // command file's run must not touch the user's settings).
  const QString settingsFile = toQPath(settingsFilePath(paths.homeDir));
  RConfigFile config(settingsFile, RConfigFile::Access::ReadOnly);
  config.setGroup("Setup");
  std::string home = fromQPath(config.readEntry("QELMPHOME", kUnknownHome));
  bool verified = false;
  bool tempDirUnusable = false;
  if (home.find(kUnknownHome) == std::string::npos) {
    paths.installDir = asDirectory(home);
    std::string temp = fromQPath(config.readEntry("QELMPTEMP"));
    removeTrailingSeparator(temp);
    // An empty setting means the system's temporary directory, never the root.
    paths.tempDir = temp.empty() ? getSystemTempDir() : temp + "/";
    // A setting names the user and the host; without one (absent or empty)
    // the login's names stand, so that no log line goes without its author.
    const std::string user = cut(fromQPath(config.readEntry("QELMPUSER")));
    const std::string host = cut(fromQPath(config.readEntry("QELMPHOST")));
    if (!user.empty()) paths.userName = user;
    if (!host.empty()) paths.computerName = host;
    const int failed = checkInstallation(paths.installDir, paths.tempDir, false, "");
    verified = failed == 0;
    // The installation stands but for its temporary directory: that is
    // what the user must hear, not that the installation is bad.
    if (failed == kTempDirFailed) {
      tempDirUnusable = true;
      showTempDirProblem(paths.tempDir, dirWriteError(paths.tempDir));
    }
  }
  if (!verified) {
    if (!runQuickInstallation(paths, programPath)) return tempDirUnusable ? kTempDirUnusable : 0;
    if (checkInstallation(paths.installDir, paths.tempDir, false, "") != 0) return 0;
    RConfigFile setup(settingsFile);
    setup.setGroup("Setup");
    setup.writeEntry("QELMPHOME", toQPath(paths.installDir));
    setup.writeEntry("QELMPTEMP", toQPath(paths.tempDir));
    setup.writeEntry("QELMPUSER", toQPath(paths.userName));
    setup.writeEntry("QELMPHOST", toQPath(paths.computerName));
  }

  deriveDirectories(paths);
  if (!QFileInfo::exists(toQPath(paths.localDir))) createLocalTree(paths, status);
  copyStarterFiles(paths);
  return 1;
}

}  // namespace qel
