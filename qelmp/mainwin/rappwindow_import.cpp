// The import commands of the main window: the file dialog of each command
// and the hand-over to the format's import.
#include <QFileInfo>

#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/file_importer.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/filepaths.h"
#include "qelmp/mainwin/rappwindow.h"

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
    {40324, "Select WHP Bottle File (exchange format) ...", "WHP Bottle Files (*.csv *.CSV);;All Files (*.* *)"},
    {40325, "Select WHP Bottle File List ...", "WHP Bottle File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40326, "Select WOCE CTD File ...", "WHP CTD Files (*.zip *.ZIP);;All Files (*.* *)"},
    {40327, "Select WHP CTD File List ...", "WHP CTD File Lists (*.lst *.LST);;All Files (*.* *)"},
    {40313, "Select SpreadSheet Data File ...", "QEL SpreadSheet Files (*.txt *.TXT);;All Files (*.* *)"},
    {40315, "Select .q4x Import Data File ...", "QEL4.x List Files (*.q4x *.Q4X);;All Files (*.* *)"},
};

}  // namespace

CollectionImport& RAppWindow::importRun() {
  if (!importRun_) {
    importRun_ = std::make_shared<CollectionImport>(collection);
    importRun_->showTextFile = [](const std::string& path) { showTextFile(path); };
    importRun_->repaint = [this] { repaintCanvas(); };
    importRun_->showHelpTopic = [](const std::string& topic) { showHelpTopic(topic); };
  }
  return *importRun_;
}

void RAppWindow::installImporter() {
  importer_ = std::make_shared<FileImporter>([this](RCollection&) -> CollectionImport& { return importRun(); });
  collection.setImporter(importer_.get());
}

void RAppWindow::importData(MenuCommandId id) {
  const ImportDialogRecord* record = nullptr;
  for (const ImportDialogRecord& r : kImportDialogTable)
    if (r.id == id) record = &r;
  if (!record) return;
  CollectionImport& run = importRun();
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
    else
      run.importWhpCtd(path, 1, currentStation, id);
  }
  collection.cruiseCount = collection.checkInventory(1);
  if (collection.isOpen) replotViews();
}

}  // namespace qel
