// The command dispatcher of the main window: every menu command id runs in
// the group that handles it, once the command rules let it.
#include <memory>
#include <string>

#include <algorithm>

#include <QString>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/nested_events.h"
#include "platform/prompter.h"
#include "qelmp/mainwin/collectionfiles.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/filepaths.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"

namespace qel {
namespace {

using platform::MessageIcon;

constexpr char kCollectionTargetCaption[] = "Select Target Collection Name ...";
constexpr char kCollectionTargetFilter[] = "Collection Name (*.var)";

}  // namespace

CommandState RAppWindow::commandState() const {
  CommandState state;
  state.runState = session_.runState;
  state.viewMode = session_.viewMode;
  state.canvasCleared = display_.canvasCleared;
  state.collection = &session_.collection;
  state.station = &session_.currentStation;
  state.paths = &session_.paths;
  state.windowCount = session_.viewMode >= 0 ? viewHooks_.dataWindowCount(session_.viewMode) : 0;
  state.graphicsObjectCount = viewHooks_.graphicsObjectCount();
  state.viewUndoLevel = views_->viewUndo().level();
  state.sectionReady = views_->sections().ready();
  state.window = viewHooks_.dataWindowState;
  return state;
}

void RAppWindow::processMenuItem() {
  if (menuState_.selectedId <= 0 || menuState_.contextMenuActive == 1) return;
  // A command chosen while another one lets events through is refused:
  // nested, it would act on a state the first one is still changing.
  if (platform::insideNestedEvents()) return;
  // The window under the pointer when it was last over the canvas, else the
  // variable of the text-strip field under it.
  const int context = pointer_.hoverKey == 2 ? pointer_.hitWindow : pointer_.hoverVariable;
  if (!isCommandEnabled(commandState(), menuState_.selectedId, context)) return;
  {
    // Whatever the command reads, its damaged stations are told once, at its end.
    RCollection::DamagePass damage(session_.collection);
    runCommand(menuState_.selectedId);
  }
  menuState_.selectedId = kNoCommand;
}

void RAppWindow::commandNotYetImplemented(MenuCommandId id) {
  platform::showMessage(MessageIcon::Information, platform::fromQString(gAppName),
                        platform::cformat("Option %d not yet implemented!", id));
}

// Every id no group handles (those of parts still to come) goes to
// commandNotYetImplemented.
void RAppWindow::runCommand(MenuCommandId id) {
  for (const std::unique_ptr<CommandGroup>& group : commandGroups_) {
    if (group->handles(id)) {
      group->run(id);
      return;
    }
  }
  commandNotYetImplemented(id);
}

void RAppWindow::chooseCommandFile() {
  QString name;
  if (MyGetFileName("Select QEL Command File...", kOpenEmpty, "QEL Command Files (*.cmd);;All Files (*.*)",
                    toQPath(session_.paths.localDir + "cmd_files"), &name))
    executeCommandFile(name);
}

void RAppWindow::copyCollectionAs() {
  QString target = toQPath(session_.collection.directory + "copy_of_" + session_.collection.name);
  if (!MyGetFileName(kCollectionTargetCaption, kSaveNamed, kCollectionTargetFilter, QString(), &target)) return;
  // The copy is made of the closed files; the source is kept before closing,
  // so that nothing the close resets can change what is copied.
  const std::string source = session_.collection.basePath;
  const ConfigChange configChange = viewModel().configChange;
  const bool sectionChanged = views_->sections().changed();
  viewModel().configChange = ConfigChange::None;
  views_->sections().setChanged(false);
  closeAppFile(true);
  viewModel().configChange = configChange;
  views_->sections().setChanged(sectionChanged);
  session_.collection.setBasePath(source);
  session_.collection.copyCollection(fromQPath(target));
}

void RAppWindow::renameCollectionAs() {
  QString target = toQPath(session_.collection.basePath);
  if (!MyGetFileName(kCollectionTargetCaption, kSaveNamed, kCollectionTargetFilter, QString(), &target)) return;
  session_.collection.renameCollection(fromQPath(target));
}

void RAppWindow::deleteCollectionFiles() {
  const std::string file = collectionFile(session_.collection, ".var");
  bool ask = true;
  if (!YesNoQuery("Really want to delete current collection?", "Confirm Deletion ...", &ask)) return;
  viewModel().configChange = ConfigChange::None;
  views_->sections().setChanged(false);
  closeAppFile(true);
  if (session_.collection.deleteCollection(1, 1, 1) == 0) session_.collection.openFile(file);
}

void RAppWindow::deleteStations(MenuCommandId id) {
  // The station behind the deleted one takes its number.
  const int following = session_.currentStation.number;
  int deleted = 0;
  switch (id) {
    case 40106: deleted = session_.collection.deleteSelectedStations(); break;
    case 40107: deleted = session_.collection.deleteEmptyStations(); break;
    default: deleted = session_.collection.deleteCurrentStation(&session_.currentStation); break;
  }
  if (deleted == 0) return;
  if (id == 40106) session_.collection.resetSelectionCriteria(session_.collection.criteria);
  session_.collection.host().pickedStations().clear();
  if (session_.collection.stationCount == 0) session_.collection.sortAndCondense(&session_.currentStation);
  // The full map pass renumbers the valid stations after the header file.
  finishViewCommand(1, {.map = true});
  if (id == 40108 && session_.collection.stationCount > 0) makeStationCurrent(std::min(following, session_.collection.stationCount));
}

// The sort works in the current station's buffer. Once the collection is
// written anew its stations have other numbers: the picked stations go, as
// after a deletion, and a full map pass lists the valid ones again.
// Otherwise the current station is read back into the buffer.
void RAppWindow::sortAndCondense() {
  if (session_.collection.sortAndCondense(&session_.currentStation) == 0) {
    session_.collection.reloadCurrentStation();
    return;
  }
  session_.collection.host().pickedStations().clear();
  finishViewCommand(1, {.map = true});
}

void RAppWindow::replotViews() {
  if (CollectionViews* views = session_.collection.views())
    views->replotWindows(session_.collection, session_.currentStation);
  else
    collectionHost().showCurrentStation(session_.collection);
}

void RAppWindow::makeStationCurrent(int number) {
  const int k = session_.collection.validListPosition(number);
  if (k > 0 && k != session_.stationCursor.index) session_.collection.loadStation(k, 0);
}

void RAppWindow::showReference() {
  platform::showMessage(MessageIcon::Information, "QEL Reference ...",
                        platform::fromQString(gAppName + " " + gAppVersion) +
                            "\n\nExploring, checking and presenting oceanographic station data:\n"
                            "collections of profiles and time series, derived variables,\n"
                            "station maps, property plots, sections and surfaces.\n\n"
                            "When you publish results made with it, please name the program and its version.");
}

}  // namespace qel
