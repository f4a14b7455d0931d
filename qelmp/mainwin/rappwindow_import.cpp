// The import commands of the main window: the file dialog of each command
// and the hand-over to the format's import.
#include <QFileInfo>

#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/dialogs/hvarassocdlg.h"
#include "qelmp/io/import/dialogs/spreadshpropertiesdlg.h"
#include "qelmp/io/import/file_importer.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/filepaths.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/views.h"

namespace qel {
namespace {

// The collection's remembered directories: graphics, import, export, its own.
constexpr int kImportDirectory = 1;

struct ImportDialogRecord {
  MenuCommandId id;
  const char* caption;
  const char* filter;
};

constexpr ImportDialogRecord kImportDialogTable[] = {
    {40305, "Select WOA94 Data File ...", "WOA94 Data Files (*.ol *.OL);;All Files (*.* *)"},
    {40306, "Select WOA94 File List ...", "WOA94 File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40307, "Select World Ocean Database File ...", "WOD Data Files (*.gz *.GZ);;All Files (*.* *)"},
    {40308, "Select World Ocean Database File List ...", "WOD File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40309, "Select SD2 Data File ...", "SD2 Data Files (*.sd2 *.SD2);;All Files (*.* *)"},
    {40310, "Select SD2 File List ...", "SD2 File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40324, "Select WHP Bottle File (exchange format) ...", "WHP Bottle Files (*.csv *.CSV);;All Files (*.* *)"},
    {40325, "Select WHP Bottle File List ...", "WHP Bottle File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40326, "Select WOCE CTD File ...", "WHP CTD Files (*.zip *.ZIP);;All Files (*.* *)"},
    {40327, "Select WHP CTD File List ...", "WHP CTD File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40316, "Select WOCE CM File ...", "WOCE CM Files (*.zip *.ZIP);;All Files (*.* *)"},
    {40317, "Select WOCE CM File List ...", "WOCE CM File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40318, "Select WOCE SL-fast File ...", "WOCE SL-fast Files (*.nc *.NC);;All Files (*.* *)"},
    {40319, "Select WOCE SL-fast File List ...", "WOCE SL-fast File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40332, "Select WOCE SL-delayed File ...", "WOCE SL-delayed Files (*.zip *.ZIP);;All Files (*.* *)"},
    {40333, "Select WOCE SL-delayed File List ...", "WOCE SL-delayed File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40322, "Select WOCE SVP File ...", "WOCE SVP Files (*.zip *.ZIP);;All Files (*.* *)"},
    {40323, "Select SVP File List ...", "SVP File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40328, "Select WOCE Float File ...", "WOCE Float Files (*.zip *.ZIP);;All Files (*.* *)"},
    {40329, "Select WOCE Float File List ...", "WOCE Float File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40330, "Select WOCE ADCP File ...", "WOCE ADCP Files (*.nc *.NC);;All Files (*.* *)"},
    {40331, "Select WOCE ADCP File List ...", "WOCE ADCP File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40334, "Select WOCE Profiling Float File ...", "WOCE Profiling Float Files (*.gz *.GZ);;All Files (*.* *)"},
    {40335, "Select WOCE Profiling Float File List ...",
     "WOCE Profiling Float File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40320, "Select WOCE UOT File ...", "WOCE UOT Files (*.tgz *.TGZ);;All Files (*.* *)"},
    {40321, "Select UOT File List ...", "UOT File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40311, "Select JOA SpreadSheet File ...", "JOA SpreadSheet Files (*.jos *.JOS);;All Files (*.* *)"},
    {40312, "Select JOA File List ...", "JOA File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40313, "Select SpreadSheet Data File ...", "QEL SpreadSheet Files (*.txt *.TXT);;All Files (*.* *)"},
    {40314, "Select .q3x Data File ...", "QEL3.0 Data Files (*.q3x *.Q3X);;All Files (*.* *)"},
    {40315, "Select .q4x Import Data File ...", "QEL4.x List Files (*.q4x *.Q4X);;All Files (*.* *)"},
};

constexpr char kSpreadsheetHelpTopic[] = "IDH_IMPDAT_SPREADSHT";

}  // namespace

void RAppWindow::installImportHooks(CollectionImport& run) {
  run.showTextFile = [](const std::string& path) { showTextFile(path); };
  run.repaint = [this] { repaintCanvas(); };
  run.showInputLine = [this](const std::string& line) { txtWin->showLine(line); };
  run.markStoredStation = [this](float lon, float lat) { views_->stationMap().markStationDot(lon, lat); };
  run.showHelpTopic = [](const std::string& topic) { showHelpTopic(topic); };
  run.editImportDomain = [this] { return editSelectionCriteria(collection) != 0; };
  run.spreadsheetPropertiesDialog = runSpreadsheetPropertiesDialog;
  run.headerAssociationDialog = [](const std::vector<std::string>& labels, SpreadsheetImportSettings& settings) {
    return runHeaderAssociationDialog(labels, settings, kSpreadsheetHelpTopic);
  };
}

CollectionImport& RAppWindow::importRun() {
  if (!importRun_) {
    importRun_ = std::make_shared<CollectionImport>(collection);
    installImportHooks(*importRun_);
  }
  return *importRun_;
}

void RAppWindow::installImporter() {
  importer_ = std::make_shared<FileImporter>([this]() -> CollectionImport& { return importRun(); },
                                             [this](CollectionImport& run) { installImportHooks(run); });
  collection.setImporter(importer_.get());
}

void RAppWindow::importData(MenuCommandId id) {
  const ImportDialogRecord* record = nullptr;
  for (const ImportDialogRecord& r : kImportDialogTable)
    if (r.id == id) record = &r;
  if (!record) return;
  CollectionImport& run = importRun();
  if (!run.collectionTakesStations()) return;
  const bool hadStations = collection.validCount > 0;
  QString name;
  std::string& directory = collection.companionPaths[kImportDirectory];
  if (MyGetFileName(record->caption, kOpenEmpty, record->filter, toQPath(directory), &name)) {
    directory = fromQPath(QFileInfo(name).absolutePath() + "/");
    const std::string path = fromQPath(name);
    if (id == 40324 || id == 40325)
      run.importWhpBottle(path, 1, currentStation, id);
    else if (id == kImportSpreadsheet)
      run.importSpreadsheet(path, 1, 1, currentStation);
    else if (id == kImportQ4xListing)
      run.importQ4xListing(path, 1, currentStation);
    else if (id == kImportQ3xListing)
      run.importQ3xListing(path, currentStation);
    else if (id == kImportJoaSpreadsheet)
      run.importJoaSpreadsheet(path, 1, currentStation, id);
    else if (id == kImportWoceUotFile || id == kImportWoceUotList)
      run.importWoceUot(path, 1, currentStation, id);
    else if (id == 40305 || id == 40306)
      run.importWoa94(path, 1, currentStation, id);
    else if (id == 40307 || id == 40308)
      run.importWod(path, 1, currentStation, id);
    else if (id == 40309 || id == 40310)
      run.importNodcSd2(path, 1, currentStation, id);
    else if (id == 40326 || id == 40327)
      run.importWhpCtd(path, 1, currentStation, id);
    else if (id == 40316 || id == 40317)
      run.importWoceCurrentMeter(path, 1, currentStation, id);
    else if (id == 40318 || id == 40319)
      run.importWoceSeaLevelFast(path, 1, currentStation, id);
    else if (id == 40332 || id == 40333)
      run.importWoceSeaLevelDelayed(path, 1, currentStation, id);
    else if (id == 40322 || id == 40323)
      run.importWoceSvp(path, 1, currentStation, id);
    else if (id == 40328 || id == 40329)
      run.importWoceSubsurfaceFloats(path, 1, currentStation, id);
    else if (id == 40330 || id == 40331)
      run.importWoceAdcp(path, 1, currentStation, id);
    else if (id == 40334 || id == 40335)
      run.importWoceProfilingFloats(path, 1, currentStation, id);
  }
  collection.cruiseCount = collection.checkInventory(1);
  if (!collection.isOpen) return;
  // The new stations reach the valid-station list only through a full map
  // pass. A collection that had none showed no data window before: the
  // mode's windows come with its first stations.
  if (hadStations) {
    redrawStationMap();
  } else {
    viewModel().map.redraw = 1;
    views_->replotMapAndWindows();
  }
}

}  // namespace qel
