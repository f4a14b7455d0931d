// The File menu's collection commands and batch command files.
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <string>

#include "platform/network_address.h"
#include "platform/prompter.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/mainwin/archiveinput.h"
#include "qelmp/mainwin/batchcommands.h"
#include "qelmp/mainwin/batchprompter.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/windowbatchtarget.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsettings.h"

namespace qel {
namespace {

constexpr char kOpenCaption[] = "Open Collection ...";
constexpr char kCollectionFilter[] = "Collection Files (*.var)";
constexpr char kDefaultExtension[] = "(*.var)";

// The filters of Open by which kind of file comes first.
QString openFilter(int which) {
  switch (which) {
    case 0: return "Collection Files (*.var);;netCDF Files (*.nc *.cdf);;zipped netCDF Files (*.gz *.zip)";
    case 1: return "netCDF Files (*.nc *.cdf);;zipped netCDF Files (*.gz *.zip);;Collection Files (*.var)";
    default: return {};
  }
}

}  // namespace

QString RAppWindow::lastFileDirectory(const std::string& otherwise) const {
  const std::string& last = session_.settings.recentFiles[0];
  // A network address has no folder of the user's.
  if (last.empty() || platform::isNetworkAddress(last)) return toQPath(otherwise);
  QString directory = QFileInfo(toQPath(last)).absolutePath() + "/";
  directory.replace("//", "/");
  return directory;
}

void RAppWindow::newAppFile() {
  const QString directory = lastFileDirectory(session_.paths.homeDir);
  QString name = "NewCol";
  if (!MyGetFileName("Create New Collection ...", kSaveNamed, kCollectionFilter, directory, &name)) return;
  appendDefaultExtension(&name, kDefaultExtension);
  session_.collection.openFile(fromQPath(name));
}

int RAppWindow::openUserFile(const std::string& path) {
  if (archiveType(path) == kArchiveNone) return session_.collection.openFile(path);
  std::string unpacked = path;
  int temporaryInput = 0;
  if (prepareArchiveInput(session_.paths, statusText(), unpacked, temporaryInput) != 1) return 1;
  return session_.collection.openFile(unpacked, path);
}

void RAppWindow::openAppFile(int which) {
  QString name;
  // A recent-file item names its file by its slot (the menu skips empty slots).
  const int slot = menuState_.selectedId - cmd::RecentFile;
  if (slot >= 0 && slot < kRecentFileCount && !session_.settings.recentFiles[slot].empty()) {
    name = toQPath(session_.settings.recentFiles[slot]);
    appendDefaultExtension(&name, kDefaultExtension);
  } else {
    QString directory = toQPath(session_.paths.localDir + "data/");
    if (!session_.settings.recentFiles[0].empty()) {
      directory.clear();
      name = toQPath(session_.settings.recentFiles[0]);
      appendDefaultExtension(&name, kDefaultExtension);
    }
    if (!MyGetFileName(kOpenCaption, kOpenNamed, openFilter(which), directory, &name, true)) return;
  }
  openUserFile(fromQPath(name));
}

void RAppWindow::openAppFileNCDODS() {
  // A netCDF path or a network address goes to the netCDF library as typed:
  // no extension added, no archive unpacked.
  const QString directory = lastFileDirectory(session_.paths.installDir);
  QString name;
  if (!MyGetFileName(kOpenCaption, kOpenEmpty, "netCDF Files (*.nc *.cdf)", directory, &name, true)) return;
  session_.collection.openFile(fromQPath(name));
}

BatchRun RAppWindow::runBatchFile(const QString& file, bool quitAtEnd) {
  // Only an Escape pressed during this file's own commands may end it.
  session_.runStatus.setAbortFlag(false);
  WindowBatchTarget target(*this, session_);
  const std::string path = fromQPath(file);
  const BatchRun run = runCommandFile(path, target, quitAtEnd);
  for (const std::string& warning : batchWarningLines(path, run))
    std::fprintf(stderr, "%s\n", terminalText(warning).c_str());
  if (run.failed) std::fprintf(stderr, "%s\n", terminalText(batchFailureLine(path, run)).c_str());
  return run;
}

void RAppWindow::executeCommandFile(const QString& file) {
  const BatchRun run = runBatchFile(file, false);
  // Started from the menu, the user is there once the file has ended; a
  // Cancel of the user's own is told as such.
  if (run.failed && !run.quit)
    platform::showMessage(run.cancelled ? platform::MessageIcon::Information : platform::MessageIcon::Warning,
                          "Command File ...", "The command file stopped:\n\n" + batchFailureLine(fromQPath(file), run));
}

bool RAppWindow::executeCommandFileAndExit(const QString& file) { return runBatchFile(file, true).succeeded(); }

}  // namespace qel
