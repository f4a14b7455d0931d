/*
 * Runs the commands that act on the open collection as a whole. run offers an id to the file
 * commands first, then to its own switch, and passes what is left to the window's routines. A
 * command returns the redraw it needs, or nullopt when there is nothing to draw or it has drawn
 * already. The session's collection and current station are shared by the commands, so one that
 * renumbers stations must also clear the picked stations and have the map pass list the valid ones
 * again.
 */
#include "qelmp/mainwin/commands/collectioncommands.h"

#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/prompter.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/collectionfiles.h"
#include "qelmp/mainwin/commands/commandui.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/views.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"

namespace qel {
namespace {

constexpr char kCollectionTargetCaption[] = "Select Target Collection Name ...";
constexpr char kCollectionTargetFilter[] = "Collection Name (*.var)";

// The first test takes in the whole id range from CopyCollection to DeleteCurrentStation, so an id
// added between them is claimed here too. Keep this in step with the switch in run: an id without
// a case there goes to the window's routines.
bool isOwnCommand(MenuCommandId id) {
  return (id >= cmd::CopyCollection && id <= cmd::DeleteCurrentStation) || id == cmd::DerivedVariables ||
         id == cmd::IsoSurfaceVariables || id == cmd::VariableSettings || id == cmd::AddLogComment ||
         id == cmd::EditHeader || id == cmd::EditData;
}

}  // namespace

// The session, views, model and ui are kept as references and must outlive this object; the
// function and the table are moved in.
CollectionCommands::CollectionCommands(ProgramSession& session, Views& views, ViewModel& model, CommandUi& ui,
                                       std::function<int(const std::string& path)> showText,
                                       CommandTable windowRoutines)
    : session_(session),
      views_(views),
      model_(model),
      ui_(ui),
      files_(session, std::move(showText)),
      windowRoutines_(std::move(windowRoutines)) {}

bool CollectionCommands::handles(MenuCommandId id) const {
  return isOwnCommand(id) || files_.handles(id) || windowRoutines_.handles(id);
}

std::optional<RedrawRequest> CollectionCommands::run(MenuCommandId id) {
  // Asked first, so an id that files_ also handles does not reach the switch.
  if (files_.handles(id)) return files_.run(id);
  switch (id) {
    case cmd::CopyCollection: copyCollectionAs(); return std::nullopt;
    case cmd::RenameCollection: renameCollectionAs(); return std::nullopt;
    case cmd::DeleteCollection: deleteCollectionFiles(); return std::nullopt;
    case cmd::SortAndCondense: return sortAndCondense();
    case cmd::AddDeleteVariables: return addDeleteVariables();
    case cmd::DeleteStationSubset:
    case cmd::DeleteEmptyStations:
    case cmd::DeleteCurrentStation: return deleteStations(id);
    case cmd::DerivedVariables: return defineDerivedVariables();
    case cmd::IsoSurfaceVariables: return editIsoSurfaceVariables();
    case cmd::VariableSettings: return editVariableSettings();
    case cmd::AddLogComment: addLogComment(); return std::nullopt;
    case cmd::EditHeader: return editStationHeader();
    case cmd::EditData: return editStationData();
    default: return windowRoutines_.run(id);
  }
}

// Asks for the target, closes the collection and copies its files. Cancelling the file dialog
// returns before anything is closed.
void CollectionCommands::copyCollectionAs() {
  RCollection& collection = session_.collection;
  QString target = toQPath(collection.paths.directory + "copy_of_" + collection.paths.name);
  if (!MyGetFileName(kCollectionTargetCaption, kSaveNamed, kCollectionTargetFilter, QString(), &target)) return;
  // The copy is made of the closed files; the source is kept before closing,
  // so that nothing the close resets can change what is copied.
  const std::string source = collection.paths.basePath;
  // The marks for unsaved changes are set aside so that the close finds none, and put back
  // afterwards so that the changes still count as unsaved.
  const ConfigChange configChange = model_.configChange;
  const bool sectionChanged = views_.sections().changed();
  model_.configChange = ConfigChange::None;
  views_.sections().setChanged(false);
  ui_.closeCollection(true);
  model_.configChange = configChange;
  views_.sections().setChanged(sectionChanged);
  collection.paths.setBasePath(source);
  collection.copyCollection(fromQPath(target));
}

// Unlike the copy, this does not close the collection first, and it offers the present base path
// as the name.
void CollectionCommands::renameCollectionAs() {
  QString target = toQPath(session_.collection.paths.basePath);
  if (!MyGetFileName(kCollectionTargetCaption, kSaveNamed, kCollectionTargetFilter, QString(), &target)) return;
  session_.collection.renameCollection(fromQPath(target));
}

void CollectionCommands::deleteCollectionFiles() {
  // Built before the close, because it is needed at the end to open the collection again.
  const std::string file = collectionFile(session_.collection.paths, ".var");
  bool ask = true;
  if (!YesNoQuery("Really want to delete current collection?", "Confirm Deletion ...", &ask)) return;
  // The marks are dropped for good here, not put back as in copyCollectionAs: changes to a
  // collection about to be deleted need no saving.
  model_.configChange = ConfigChange::None;
  views_.sections().setChanged(false);
  ui_.closeCollection(true);
  // A result of 0 brings the collection back by opening its .var file again.
  if (session_.collection.deleteCollection(1, 1, 1) == 0) session_.collection.openFile(file);
}

std::optional<RedrawRequest> CollectionCommands::deleteStations(MenuCommandId id) {
  RCollection& collection = session_.collection;
  // The station behind the deleted one takes its number.
  const int following = session_.currentStation.station().number;
  // The count decides what follows: at 0 the picked stations, the criteria and the views are left
  // as they were.
  int deleted = 0;
  switch (id) {
    case cmd::DeleteStationSubset: deleted = collection.deleteSelectedStations(); break;
    case cmd::DeleteEmptyStations: deleted = collection.deleteEmptyStations(); break;
    default: deleted = collection.deleteCurrentStation(&session_.currentStation.station()); break;
  }
  if (deleted == 0) return std::nullopt;
  // The criteria that picked out the deleted subset are reset, so that the stations left can pass.
  if (id == cmd::DeleteStationSubset) collection.resetSelectionCriteria(collection.selection.criteria);
  // Picked stations are dropped because deletion shifts the numbers they would refer to.
  session_.currentStation.picked().clear();
  if (collection.stationCount == 0) collection.sortAndCondense(&session_.currentStation.station());
  // The full map pass renumbers the valid stations after the header file.
  if (id != cmd::DeleteCurrentStation || collection.stationCount == 0) return RedrawRequest{.map = true};
  // Drawn at once instead of returned: the map pass makes the first station current, so the
  // station wanted can be chosen only after it.
  ui_.drawChange({.map = true});
  // After deleting station 5 of 10, number 5 is the one that stood behind it. After deleting 7 of
  // 7, the minimum gives 6, the new last station.
  makeStationCurrent(std::min(following, collection.stationCount));
  return std::nullopt;
}

// The sort works in the current station's buffer. Once the collection is
// written anew its stations have other numbers: the picked stations go, as
// after a deletion, and a full map pass lists the valid ones again.
// Otherwise the current station is read back into the buffer.
std::optional<RedrawRequest> CollectionCommands::sortAndCondense() {
  if (session_.collection.sortAndCondense(&session_.currentStation.station()) == 0) {
    session_.currentStation.reload(session_.collection);
    return std::nullopt;
  }
  // Both results differ from those of the reload above: here the old station numbers no longer
  // hold.
  session_.currentStation.picked().clear();
  return RedrawRequest{.map = true};
}

void CollectionCommands::addLogComment() {
  DlgParamBlock.setCaption("Enter log-file comment");
  // DlgParamBlock is shared by the dialogs, so text left by an earlier one is cleared first.
  DlgParamBlock.setText("");
  {
    // The inner block destroys the dialog before its answer is read; the answer stays in
    // DlgParamBlock.
    smpleditDlg dialog(ui_.dialogParent());
    platform::prompter().runDialog(dialog);
  }
  // Cancel and an empty comment both leave the log untouched.
  if (DlgParamBlock.result != 1 || DlgParamBlock.text[0] == '\0') return;
  session_.collection.appendLog(std::string("COMMENT ") + DlgParamBlock.text);
}

void CollectionCommands::makeStationCurrent(int number) {
  // The position in the valid list is not the station number. Without a position above 0 the
  // current station stays, and one that is already current is not selected again.
  const int k = session_.collection.validListPosition(number);
  if (k > 0 && k != session_.currentStation.cursor().index) session_.currentStation.select(session_.collection, k, 0);
}

}  // namespace qel
