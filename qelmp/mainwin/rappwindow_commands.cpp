// The command dispatcher of the main window: every menu command id runs its
// command here, once the command rules let it.
#include <string>
#include <sys/stat.h>

#include <algorithm>

#include <QString>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/nested_events.h"
#include "platform/prompter.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/mainwin/childprocess.h"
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

// What tells a file written anew from the one that was there: each write
// replaces the file by a new one.
struct FileStamp {
  bool exists = false;
  ino_t inode = 0;
  timespec modified{};
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

FileStamp stampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {true, info.st_ino, info.st_mtim};
}

}  // namespace

CommandState RAppWindow::commandState() const {
  CommandState state;
  state.runState = session_.runState;
  state.viewMode = session_.viewMode;
  state.canvasCleared = canvasCleared;
  state.collection = &session_.collection;
  state.station = &session_.currentStation;
  state.paths = &session_.paths;
  state.windowCount = session_.viewMode >= 0 ? dataWindowCount(session_.viewMode) : 0;
  state.graphicsObjectCount = graphicsObjectCount();
  state.viewUndoLevel = views_->viewUndo().level();
  state.sectionReady = views_->sections().ready();
  state.window = dataWindowState;
  return state;
}

void RAppWindow::processMenuItem() {
  if (selectedId <= 0 || contextMenuActive == 1) return;
  // A command chosen while another one lets events through is refused:
  // nested, it would act on a state the first one is still changing.
  if (platform::insideNestedEvents()) return;
  // The window under the pointer when it was last over the canvas, else the
  // variable of the text-strip field under it.
  const int context = hoverKey == 2 ? hitWindow : hoverVariable;
  if (!isCommandEnabled(commandState(), selectedId, context)) return;
  {
    // Whatever the command reads, its damaged stations are told once, at its end.
    RCollection::DamagePass damage(session_.collection);
    runCommand(selectedId);
  }
  selectedId = kNoCommand;
}

void RAppWindow::commandNotYetImplemented(MenuCommandId id) {
  platform::showMessage(MessageIcon::Information, platform::fromQString(gAppName),
                        platform::cformat("Option %d not yet implemented!", id));
}

// Every id not named here (those of the views, the drawing layer, import and
// export, and the dialogs still to come) goes to commandNotYetImplemented.
void RAppWindow::runCommand(MenuCommandId id) {
  switch (id) {
    case 40001: newAppFile(); break;
    case 40002: openAppFile(0); break;
    case 40003: openAppFile(1); break;
    case 40004: openAppFileNCDODS(); break;
    case 40005: closeAppFile(false); break;
    case 40006: printScreen(); break;
    case 40007: saveScreenAs(); break;
    case 40008: case 40009: case 40010: case 40011:
    case 40012: case 40013: case 40014: case 40015: openAppFile(0); break;
    case 40016: break;  // Exit closes every window without the dispatcher
    case 40101: copyCollectionAs(); break;
    case 40102: renameCollectionAs(); break;
    case 40103: deleteCollectionFiles(); break;
    case 40104: sortAndCondense(); break;
    case 40105:
      addDeleteVariables();
      break;
    case 40106: case 40107: case 40108: deleteStations(id); break;
    case 40202: defineDerivedVariables(); break;
    case 40203: editIsoSurfaceVariables(); break;
    case 40205: editVariableSettings(); break;
    case 40206: resetVariableIds(session_.collection); break;
    case 40207: generalSettings(); break;
    case 40208: saveConfigurationAs(); break;
    case 40209: loadConfigurationCommand(); break;
    case 40324: case 40325: case 40326: case 40327: importData(id); break;
    case 40305: case 40306: case 40307: case 40308: case 40309: case 40310:
    case 40311:
    case 40312:
    case 40313:
    case 40314:
    case 40315:
    case 40320:
    case 40321:
    case 40316: case 40317: case 40318: case 40319: case 40322: case 40323:
    case 40328: case 40329: case 40330: case 40331: case 40332: case 40333: case 40334: case 40335:
      importData(id);
      break;
    case 40401: expQEL30List(); break;
    case 40402: expQEL4xList(); break;
    case 40403: expSpreadSheet(); break;
    case 40404: expCollection(); break;
    case 40405: expOA(0, 1); break;
    case 40501: writeInventoryTable(); break;
    case 40502: case 40503: case 40504: case 40510: runUtilityTool(id); break;
    case 40505: addLogComment(); break;
    case 40506: showTextFile(collectionFile(session_.collection, ".log")); break;
    case 40507: showTextFile(collectionFile(session_.collection, ".inv")); break;
    case 40509: expOA(1, 0); break;
    case 40511: showTextFile(collectionInfoFile(session_.paths, session_.collection)); break;
    case 40512: chooseCommandFile(); break;
    case 40601: helpBrowser->showHelpTopic(""); break;
    case 40602: showReference(); break;
    case 40603: showVersion(); break;
    case 40929: selectStationByName(); break;
    case 40930: selectStationByNumber(); break;
    case 40969: editStationHeader(); break;
    case 40970: editStationData(); break;
    case 40918: fullRangeCommand(); break;
    case 40916: case 40937: case 40919: zoomCommand(id); break;
    case 40201: selectionCriteriaCommand(); break;
    case 40980: definePatchCommand(); break;
    case 40994: showWindowStatistics(); break;
    case 40962: copyWindowToClipboard(); break;
    case 40250: mapDisplayOptionsCommand(); break;
    case 40995: gazetteerCommand(); break;
    case 40917: setAxisRangesCommand(); break;
    case 40921: case 40944: case 40945: selectAxisVariableCommand(id); break;
    case 40959: colourMappingCommand(); break;
    case 40960: displayOptionsCommand(hitWindow); break;
    case 40251: case 40252: case 40253: case 40254: case 40255: case 40256: case 40257: case 40258: case 40259:
    case 40260: case 40261: case 40262: case 40263: case 40264: case 40265: case 40266: case 40267: case 40268:
    case 40269: case 40270:
      displayOptionsCommand(id - 40250);
      break;
    case 40986: isopycnalsCommand(); break;
    case 40997: invokeMacroEditor(); break;
    case 40998: invokePaletteEditor(); break;
    case 40940: case 40999: case 40981: case 40936: case 40961: case 40932:
    case 40700: case 40701: case 40702: case 40703: case 40704:
      runViewCommand(id);
      break;
    case 40508: expGeostrophicFlows(); break;
    case 40851: defineSectionSpine(); break;
    case 40852: changeSectionCharacteristics(); break;
    case 40853: loadSectionCommand(); break;
    case 40854: saveSectionAsCommand(); break;
    case 40855: views_->sections().undefine(); break;
    case 40220: case 40221: case 40222: case 40223: case 40224: case 40225: case 40226:
    case 40227: case 40228: case 40229: case 40230: case 40231: case 40232: case 40233:
      applyLayoutTemplateCommand(id);
      break;
    case 40801: case 40802: case 40803: case 40804: case 40805: case 40806: case 40807: case 40809:
    case 40811: case 40821: case 40822: case 40823: case 40824:
      runObjectCommand(id);
      break;
    case 40204: case 40922: case 40923: case 40924: case 40946: case 40947: runLayoutCommand(id); break;
    default: commandNotYetImplemented(id); break;
  }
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
    host_.showCurrentStation(session_.collection);
}

void RAppWindow::makeStationCurrent(int number) {
  const int k = session_.collection.validListPosition(number);
  if (k > 0 && k != session_.stationCursor.index) session_.collection.loadStation(k, 0);
}

// Tells where the table went, or that it could not be written there (a
// write-protected collection keeps the table it had).
void RAppWindow::writeInventoryTable() {
  const std::string file = collectionFile(session_.collection, ".inv");
  const FileStamp before = stampOf(file);
  session_.collection.cruiseCount = session_.collection.checkInventory(1);
  const bool written = stampOf(file).exists && !(stampOf(file) == before);
  platform::showMessage(MessageIcon::Information, "Writing Inventory File ...",
                        platform::cformat(written ? "Inventory table written to: %s.inv"
                                                  : "Inventory table could not be written to: %s.inv",
                                          session_.collection.basePath.c_str()));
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
