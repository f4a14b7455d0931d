// The Export menu's commands that write the selected stations as a new
// collection, as exchange listings or as a spreadsheet.
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <string>

#include "qelmp/common/runstate.h"
#include "qelmp/io/export/exports.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/filepaths.h"
#include "qelmp/views/layout_output.h"
#include "qelmp/views/painter/data_window_painter.h"
#include "qelmp/views/plotvalues/plot_value_export.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/views.h"
#include <QLabel>

namespace qel {
namespace {

// The name every export proposes: the export directory, "data_from_" and
// the collection name.
QString proposedName(const RCollection& collection, const std::string& name, const char* extension) {
  return toQPath(collection.companionPaths[kExportDirectorySlot] + "data_from_" + name + extension);
}

}  // namespace

// Asks for the file, adds the extension to a name without one, runs the
// export and, when it exported something, remembers the file's directory.
void RAppWindow::runExport(QString file, const char* caption, const char* filter, const char* extension,
                           int (*exporter)(RCollection&, const std::string&, RStation*)) {
  if (!MyGetFileName(caption, kSaveNamed, filter, QString(), &file)) return;
  if (extension && QFileInfo(file).suffix().isEmpty()) file += extension;
  if (exporter(session_.collection, fromQPath(file), &session_.currentStation) != 0)
    session_.collection.companionPaths[kExportDirectorySlot] = fromQPath(QFileInfo(file).absolutePath() + "/");
}

void RAppWindow::expCollection() {
  std::string name = session_.collection.name;
  std::replace(name.begin(), name.end(), '.', '_');
  runExport(proposedName(session_.collection, name, ""), "Export to QEL Collection ...", "Collection Files (*.var)", nullptr,
            exportToCollection);
}

void RAppWindow::expQEL30List() {
  bool ask = true;
  if (!YesNoQuery("Note that data quality flags and time of observation (hour:min) are not recorded in .q3x "
                  "files.\nIf this information is crucial, use QEL SpreadSheet export instead.\n\nProceed with .q3x "
                  "export?",
                  "Exporting to .q3x file ...", &ask) ||
      !YesNoQuery("Only data that satisfy current selection criteria are exported!\n\nProceed?", "Exporting data ...",
                  &ask))
    return;
  runExport(proposedName(session_.collection, session_.collection.name, ".q3x"), "Export to QEL3.x File ...",
            "QEL3.x List Files (*.q3x)", ".q3x", exportQ3xListing);
}

void RAppWindow::expQEL4xList() {
  bool ask = true;
  if (!YesNoQuery("Note that time of observation (hour:min) is not recorded in .q4x files.\nIf this information is "
                  "crucial, use QEL SpreadSheet export instead.\n\nProceed with .q4x export?",
                  "Exporting to .q4x file ...", &ask))
    return;
  runExport(proposedName(session_.collection, session_.collection.name, ".q4x"), "Export to QEL4.x File ...",
            "QEL4.x List Files (*.q4x)", ".q4x", exportQ4xListing);
}

void RAppWindow::expSpreadSheet() {
  runExport(proposedName(session_.collection, session_.collection.name, ".txt"), "Export to QEL Spreadsheet File ...",
            "QEL Spreadsheet Files (*.txt)", ".txt", exportSpreadsheet);
}

void RAppWindow::expOA(int reference, int gridding) {
  if (!layoutOutput_) return;
  const int savedState = session_.runState;
  const QString savedText = statusParts_.messageLabel->text();
  setRunState(kRunLongOperation);
  setStatusText("Exporting Plot Values ...");
  PlotValueContext context{views_->dataWindows().windowOutput(), session_.paths.localDir,
                           session_.paths.programDir + "PSGraph.ps", layoutOutput_->windowRect(-1), this};
  context.output.pageOffsetX = context.output.pageOffsetY = 0.0f;
  context.sectionReady = views_->sections().ready();
  std::string dir;
  runPlotValueExport(context, reference, gridding, dir);
  repaintCanvas();
  setStatusText(savedText);
  setRunState(savedState);
}

}  // namespace qel
