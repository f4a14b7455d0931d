/*
 * Exports the collection's stations to files of several formats. The export methods differ in the
 * name they propose, the questions they ask first and the exporter function they hand to
 * runExport, which does the asking and writing for all of them. They share the export directory
 * kept in the collection's companion paths: proposedName starts from it, and an export that
 * succeeds stores its own folder there, so the next proposal opens where the last file went.
 */
#include "qelmp/mainwin/commands/inputoutputcommands.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "qelmp/collection/collection_paths.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/export/exports.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {
namespace {

// The name every export proposes: the export directory, "data_from_" and
// the collection name.
QString proposedName(const CollectionPaths& paths, const std::string& name, const char* extension) {
  // The parts are joined without a separator, so the stored directory must end in a slash: /out/
  // with atl and .q4x gives /out/data_from_atl.q4x.
  return toQPath(paths.companionPaths[kExportDirectorySlot] + "data_from_" + name + extension);
}

}  // namespace

// Session, model and ui are held by reference and must outlive the group.
InputOutputCommands::InputOutputCommands(ProgramSession& session, ViewModel& model, CommandUi& ui,
                                         std::function<int(const std::string& path)> showText,
                                         CommandTable windowRoutines)
    : session_(session),
      model_(model),
      ui_(ui),
      showText_(std::move(showText)),
      commands_(std::move(windowRoutines)) {
  commands_.addRoutines(*this, {{cmd::ExportQ3xListing, &InputOutputCommands::exportAsQ3x},
                                {cmd::ExportQ4xListing, &InputOutputCommands::exportAsQ4x},
                                {cmd::ExportSpreadsheet, &InputOutputCommands::exportAsSpreadsheet},
                                {cmd::ExportCollection, &InputOutputCommands::exportAsCollection},
                                {cmd::GeostrophicFlows, &InputOutputCommands::exportGeostrophicFlows}});
}

// Asks for the file, adds the extension to a name without one, runs the
// export and, when it exported something, remembers the file's directory.
void InputOutputCommands::runExport(QString file, const char* caption, const char* filter, const char* extension,
                                    int (*exporter)(RCollection&, const std::string&, RStation*)) {
  // The variable file carries the proposal in and the chosen name out. Returning here leaves the
  // remembered directory as it was.
  if (!MyGetFileName(caption, kSaveNamed, filter, QString(), &file)) return;
  // The suffix is whatever follows the last dot: atl becomes atl.txt, but atl.v2 already has the
  // suffix v2 and stays as typed. A null extension turns this step off.
  if (extension && QFileInfo(file).suffix().isEmpty()) file += extension;
  // The export reads the stations into a buffer of its own: the current
  // station stays shown while the export asks and reports.
  const auto work = std::make_unique<RStation>();
  // An exporter returns 0 when it exported nothing, and the directory is then kept. absolutePath
  // gives the folder without a closing slash, which proposedName relies on, so it is added here:
  // /out/a.txt is remembered as /out/.
  if (exporter(session_.collection, fromQPath(file), work.get()) != 0)
    session_.collection.paths.companionPaths[kExportDirectorySlot] = fromQPath(QFileInfo(file).absolutePath() + "/");
}

void InputOutputCommands::exportAsCollection() {
  std::string name = session_.collection.paths.name;
  // A collection named atl.2004 is proposed as data_from_atl_2004, so no part of its name reads as
  // a file extension. Only this local copy changes, not the collection's own name.
  std::replace(name.begin(), name.end(), '.', '_');
  runExport(proposedName(session_.collection.paths, name, ""), "Export to QEL Collection ...",
            "Collection Files (*.var)", nullptr, exportToCollection);
}

void InputOutputCommands::exportAsQ3x() {
  bool ask = true;
  // The second question comes only after a yes to the first, and a no to either ends the export
  // before a file is asked for.
  if (!YesNoQuery("Note that data quality flags and time of observation (hour:min) are not recorded in .q3x "
                  "files.\nIf this information is crucial, use QEL SpreadSheet export instead.\n\nProceed with .q3x "
                  "export?",
                  "Exporting to .q3x file ...", &ask) ||
      !YesNoQuery("Only data that satisfy current selection criteria are exported!\n\nProceed?", "Exporting data ...",
                  &ask))
    return;
  runExport(proposedName(session_.collection.paths, session_.collection.paths.name, ".q3x"),
            "Export to QEL3.x File ...", "QEL3.x List Files (*.q3x)", ".q3x", exportQ3xListing);
}

void InputOutputCommands::exportAsQ4x() {
  bool ask = true;
  if (!YesNoQuery("Note that time of observation (hour:min) is not recorded in .q4x files.\nIf this information is "
                  "crucial, use QEL SpreadSheet export instead.\n\nProceed with .q4x export?",
                  "Exporting to .q4x file ...", &ask))
    return;
  runExport(proposedName(session_.collection.paths, session_.collection.paths.name, ".q4x"),
            "Export to QEL4.x File ...", "QEL4.x List Files (*.q4x)", ".q4x", exportQ4xListing);
}

void InputOutputCommands::exportAsSpreadsheet() {
  runExport(proposedName(session_.collection.paths, session_.collection.paths.name, ".txt"),
            "Export to QEL Spreadsheet File ...", "QEL Spreadsheet Files (*.txt)", ".txt", exportSpreadsheet);
}

}  // namespace qel
