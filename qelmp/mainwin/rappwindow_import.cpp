// The import commands of the main window: the file dialog of each command
// and the hand-over to the format's import.
#include <QFileInfo>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/dialogs/hvarassocdlg.h"
#include "qelmp/io/import/dialogs/spreadshpropertiesdlg.h"
#include "qelmp/io/import/file_importer.h"
#include "qelmp/io/import/import_formats.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/views.h"

namespace qel {
namespace {

// The collection's remembered directories: graphics, import, export, its own.
constexpr int kImportDirectory = 1;

constexpr char kSpreadsheetHelpTopic[] = "IDH_IMPDAT_SPREADSHT";

}  // namespace

void RAppWindow::installImportHooks(CollectionImport& run) {
  run.showTextFile = [](const std::string& path, const std::string& title) { showTextFile(path, title); };
  run.repaint = [this] { repaintCanvas(); };
  run.showInputLine = [this](const std::string& line) { txtWin_->showLine(line); };
  run.markStoredStation = [this](float lon, float lat) { views_->stationMap().markStationDot(lon, lat); };
  run.showHelpTopic = [](const std::string& topic) { showHelpTopic(topic); };
  run.editImportDomain = [this] { return editSelectionCriteria() != 0; };
  run.spreadsheetPropertiesDialog = runSpreadsheetPropertiesDialog;
  run.headerAssociationDialog = [](const std::vector<std::string>& labels, SpreadsheetImportSettings& settings) {
    return runHeaderAssociationDialog(labels, settings, kSpreadsheetHelpTopic);
  };
}

CollectionImport& RAppWindow::importRun() {
  if (!importRun_) {
    importRun_ = std::make_shared<CollectionImport>(session_.collection);
    installImportHooks(*importRun_);
  }
  return *importRun_;
}

void RAppWindow::installImporter() {
  session_.importer = std::make_shared<FileImporter>([this]() -> CollectionImport& { return importRun(); },
                                             [this](CollectionImport& run) { installImportHooks(run); });
  session_.collection.setImporter(session_.importer.get());
}

void RAppWindow::importData(MenuCommandId id) {
  const ImportFormat* format = importFormatOf(id);
  if (!format) return;
  const ImportCommand& command = format->file.id == id ? format->file : format->list;
  CollectionImport& run = importRun();
  if (!run.collectionTakesStations()) return;
  QString name;
  RCollection& collection = session_.collection;
  std::string& directory = collection.paths.companionPaths[kImportDirectory];
  const uint64_t changes = collection.changesCommitted();
  if (MyGetFileName(command.caption, kOpenEmpty, command.filter, toQPath(directory), &name)) {
    directory = fromQPath(QFileInfo(name).absolutePath() + "/");
    // Into a buffer of its own: the current station stays shown while the
    // import asks and reports.
    const auto work = std::make_unique<RStation>();
    if (format->import) format->import(run, fromQPath(name), *work, id);
  }
  // An import that stored nothing leaves the stations, their list and the
  // view as they were.
  if (!collection.isOpen || collection.changesCommitted() == changes) return;
  collection.cruiseCount = collection.checkInventory(1);
  // The new stations reach the valid-station list only through a full map
  // pass; the mode's windows follow it, the first ones of a collection
  // that had no stations too.
  views_->redraw({.map = true});
}

}  // namespace qel
