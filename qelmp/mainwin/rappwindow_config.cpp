// The Configuration menu's load and save commands and the batch file's
// load_cfg: the view state of the collection from and to ".cfg" files.
#include <QString>
#include <string>

#include "bromlet/strings.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/views/configuration/configuration_file.h"
#include "qelmp/views/model/configuration_context.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/views.h"

namespace qel {
namespace {

// Moves the view state between the window and a configuration file. The menu's load command only
// asks for a name and hands it to loadCFG, which reads into the collection it is given; saving
// works on the session's own collection. Both directions store the name without its extension in
// model_.configuration, and the next file dialog offers that name with ".cfg" added. View mode and
// gazetteer flag travel in a ViewFlags beside the view model.
constexpr char kLoadCaption[] = "Loading Configuration ...";
constexpr char kConfigFilter[] = "QEL Configuration Files (*.cfg)";

// The name without its extension, as the configuration routines take it.
std::string withoutExtension(const std::string& name) {
  // std::string::copy writes no terminator, so the zero-filled buffer and the byte held back from
  // the copy keep the text terminated for rmext.
  char buffer[256] = {};
  name.copy(buffer, sizeof buffer - 1);
  bromlet::rmext(buffer);
  return buffer;
}

}  // namespace

ConfigurationContext RAppWindow::configurationContext() const {
  return {session_.paths.coastDir, getReferencePath(session_.paths), session_.paths.includeDir};
}

// Returns 1 once the new layout is in place, and 0 when the save question answers 1 or the load
// reports an error.
int RAppWindow::loadCFG(RCollection& c, const QString& fileName) {
  if (CollectionViews* views = c.views())
    if (views->askSaveConfiguration(c) == 1) return 0;
  c.freeReferenceDatasets();
  const std::string base = withoutExtension(fromQPath(fileName));
  // Starts from the present state; the view mode is taken back from here after the load.
  ViewFlags flags{session_.runStatus.viewMode(), display_.gazetteerShown};
  RedrawRequest what{.map = true, .allWindows = true};
  if (loadConfigurationChecked(base, views_->model(), c, session_.currentStation.picked(), flags,
                               configurationContext(), kLoadCaption, true, what) != 0)
    return 0;
  session_.runStatus.setViewMode(flags.viewMode);
  // The section comes from the configuration's section file now.
  views_->sections().setChanged(false);
  // Set only after a successful load, so a failed one keeps the old name.
  model_.configuration = base;
  updateCollectionLabel();
  // The new layout is seen from the page's corner; the STATION windows show
  // the current station before any is picked.
  views_->showFromPageOrigin();
  views_->redraw(what);
  return 1;
}

void RAppWindow::loadConfigurationCommand() {
  QString name = toQPath(model_.configuration + ".cfg");
  if (!MyGetFileName(kLoadCaption, kOpenNamed, kConfigFilter, QString(), &name)) return;
  loadCFG(session_.collection, name);
}

bool RAppWindow::saveConfigurationAs() {
  QString name = toQPath(model_.configuration + ".cfg");
  if (!MyGetFileName("Save Configuration As ...", kSaveNamed, kConfigFilter, QString(), &name)) return false;
  const std::string base = withoutExtension(fromQPath(name));
  model_.configuration = base;
  QString directory;
  QString file;
  dcmpnam(toQPath(base), &directory, &file);
  // A name without a folder part falls back to the collection's own directory.
  session_.collection.paths.configDir =
      directory.isEmpty() ? session_.collection.paths.directory : fromQPath(directory);
  if (session_.runStatus.viewMode() == kViewSection) saveSectionWithConfiguration();
  if (session_.collection.dataSource == 2) writeEmulationFile(session_.collection, base);
  const ViewFlags flags{session_.runStatus.viewMode(), display_.gazetteerShown};
  // Zero means success here, as it does for loading.
  if (saveConfiguration(base, views_->model(), session_.collection, session_.currentStation.picked(), flags, 0) != 0) {
    platform::showMessage(platform::MessageIcon::Information, "Write Error!",
                          "cfg file could not be saved!\n\n Check whether file is read-only?");
    return false;
  }
  // Reached only after a good write, so a failed save leaves the change mark standing.
  model_.configChange = ConfigChange::None;
  updateCollectionLabel();
  return true;
}

}  // namespace qel
