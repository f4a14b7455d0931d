// Export > Geostrophic Flows: the pair spreadsheet of the current section in
// the collection's results folder, its messages, and a second session of
// the program on the pairs when the user wants one.
#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bromlet/paths.h"
#include "platform/prompter.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/export/geostrophic_export.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/commands/commandui.h"
#include "qelmp/mainwin/commands/inputoutputcommands.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/model/view_model.h"

namespace qel {

void InputOutputCommands::exportGeostrophicFlows() {
  const std::string results = session_.collection.paths.directory + kGeostrophicResults;
  std::error_code ec;
  std::filesystem::create_directories(results, ec);
  const std::string configuration = bromlet::splitPath(model_.configuration).base;
  QString name = toQPath(results + "/" + (configuration.empty() ? session_.collection.paths.name : configuration));
  if (!MyGetFileName(kGeostrophicCaption, kSaveNamed, "QEL Spreadsheet Files (*.txt)", QString(), &name)) return;
  ui_.clearCanvas();
  const std::string sheet = fromQPath(name);
  // The export reads the section's stations into a buffer of its own: the
  // current station stays shown while the export asks and reports.
  const auto work = std::make_unique<RStation>();
  const GeostrophicExportResult done = exportGeostrophicVelocities(session_.collection, model_, sheet, *work);
  if (!done.calculated) return;
  bool ask = true;
  const std::string view = "Geostrophic velocities successfully calculated.\n\nFor details see file:\n " +
                           done.messagesFile + ".\n\nView .msg file now?";
  if (YesNoQuery(view.c_str(), kGeostrophicCaption, &ask)) showText_(done.messagesFile);
  if (YesNoQuery("Start new QEL session on station-pair data?", kGeostrophicCaption, &ask))
    startDetachedProcess({toQPath(session_.paths.programDir + "qelmp"), name}, QString());
}

}  // namespace qel
