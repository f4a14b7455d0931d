// The File menu's collection commands and batch command files.
#include <QFileInfo>

#include "qelmp/io/export/exports.h"
#include "qelmp/mainwin/archiveinput.h"
#include "qelmp/mainwin/batchcommands.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/filepaths.h"
#include "qelmp/mainwin/rappwindow.h"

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

// A command file acts on the main window; the commands of the views that do
// not exist yet say so and end the file.
class WindowBatchTarget final : public BatchTarget {
 public:
  explicit WindowBatchTarget(RAppWindow& window) : window_(window) {}

  void setBatchMode(int mode) override { window_.batchMode = mode; }
  bool commandAllowed(MenuCommandId id) override { return isCommandEnabled(window_.commandState(), id, 0); }
  int openCollection(const std::string& file) override { return window_.collection.openFile(file); }
  int loadConfiguration(const std::string& file) override {
    return window_.loadCFG(window_.collection, toQPath(file));
  }
  int exportGraphics(const GraphicsExport& request) override {
    return window_.saveGraphicsFile(toQPath(request.file), request.window, request.resolution);
  }
  int exportData(const std::string& file) override {
    return exportSpreadsheet(window_.collection, file, &window_.currentStation);
  }
  void quit() override { window_.close(); }
  bool abortRequested() override { return window_.abortFlag; }

 private:
  int notYetImplemented(MenuCommandId id) {
    window_.commandNotYetImplemented(id);
    return 0;
  }
  RAppWindow& window_;
};

}  // namespace

QString RAppWindow::lastFileDirectory() const {
  const std::string& last = settings.recentFiles[0];
  if (last.empty()) return {};
  QString directory = QFileInfo(toQPath(last)).absolutePath() + "/";
  directory.replace("//", "/");
  return directory;
}

void RAppWindow::newAppFile() {
  const QString directory = settings.recentFiles[0].empty() ? toQPath(paths.homeDir) : lastFileDirectory();
  QString name = "NewCol";
  if (!MyGetFileName("Create New Collection ...", kSaveNamed, kCollectionFilter, directory, &name)) return;
  appendDefaultExtension(&name, kDefaultExtension);
  collection.openFile(fromQPath(name));
}

void RAppWindow::openAppFile(int which) {
  QString name;
  // A recent-file item names its file by its slot (the menu skips empty slots).
  const int slot = selectedId - kCmdRecentFile0;
  if (slot >= 0 && slot < kRecentFileCount && !settings.recentFiles[slot].empty()) {
    name = toQPath(settings.recentFiles[slot]);
    appendDefaultExtension(&name, kDefaultExtension);
  } else {
    QString directory = toQPath(paths.localDir + "data/");
    if (!settings.recentFiles[0].empty()) {
      directory.clear();
      name = toQPath(settings.recentFiles[0]);
      appendDefaultExtension(&name, kDefaultExtension);
    }
    if (!MyGetFileName(kOpenCaption, kOpenNamed, openFilter(which), directory, &name)) return;
    std::string path = fromQPath(name);
    if (archiveType(path) != kArchiveNone) {
      int temporaryInput = 0;
      if (prepareArchiveInput(paths, statusText(), path, temporaryInput) != 1) return;
    }
    name = toQPath(path);
  }
  collection.openFile(fromQPath(name));
}

void RAppWindow::openAppFileNCDODS() {
  // A netCDF path or a network address goes to the netCDF library as typed:
  // no extension added, no archive unpacked.
  const QString directory = settings.recentFiles[0].empty() ? toQPath(paths.installDir) : lastFileDirectory();
  QString name;
  if (!MyGetFileName(kOpenCaption, kOpenEmpty, "netCDF Files (*.nc *.cdf)", directory, &name)) return;
  collection.openFile(fromQPath(name));
}

void RAppWindow::executeCommandFile(const QString& file) {
  // Only an Escape pressed during this file's own commands may end it.
  abortFlag = false;
  WindowBatchTarget target(*this);
  runCommandFile(fromQPath(file), target);
}

}  // namespace qel
