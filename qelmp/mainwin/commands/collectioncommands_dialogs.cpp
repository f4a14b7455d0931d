// The collection commands that open the collection store's dialogs on the
// collection, its variables and the current station.
#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <optional>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/dialogs/colvardefdlg.h"
#include "qelmp/collection/dialogs/defdrvvar.h"
#include "qelmp/collection/dialogs/defisovardlg.h"
#include "qelmp/collection/dialogs/defvarsettingsdlg.h"
#include "qelmp/collection/dialogs/editdatadlg.h"
#include "qelmp/collection/dialogs/editheaderdlg.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_write_result.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/commands/collectioncommands.h"
#include "qelmp/mainwin/commands/commandui.h"
#include "qelmp/mainwin/commands/viewchange.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/iso_surfaces.h"
#include "qelmp/views/windows/window_display_ranges.h"
#include "qelmp/views/windows/window_ranges.h"
#include "qelmp/views/windows/window_variables_shown.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

// Data windows 1 to count of the view mode, each drawn again where it is.
RedrawRequest windowsUpTo(int mode, int count, const RedrawRequest& request) {
  RedrawRequest windows = request;
  windows.windows.markAll(mode, count);
  return windows;
}

}  // namespace

std::optional<RedrawRequest> CollectionCommands::editStationHeader() {
  DlgParamBlock.ptr1 = &session_.currentStation.station();
  editheaderDlg dialog(ui_.dialogParent());
  platform::prompter().runDialog(dialog);
  if (!DlgParamBlock.result) return std::nullopt;
  RCollection& collection = session_.collection;
  const StationHeader& h = session_.currentStation.station().header;
  // A header that did not reach the collection (the failure was told) is not logged.
  if (collection.writeStationHeader(session_.currentStation.station().number, &h,
                                    session_.currentStation.station().count) != 0)
    return std::nullopt;
  collection.appendLog(platform::cformat("EDITHEADER <%s %s %s>", h.cruise, h.station, h.type));
  collection.cruiseCount = collection.checkInventory(1);
  // The dot moves and the valid-station list follows the header; the
  // edited station stays current.
  const int edited = session_.currentStation.station().number;
  views_.redraw({.map = true});
  makeStationCurrent(edited);
  return std::nullopt;
}

// The editor sees every value and flag of the station: the criteria let all
// pass while it runs, and the station is read again afterwards under the
// user's criteria.
std::optional<RedrawRequest> CollectionCommands::editStationData() {
  RCollection& collection = session_.collection;
  const int v = ui_.stripVariable();
  const SelectionCriteria saved = collection.selection.criteria;
  collection.resetSelectionCriteria(collection.selection.criteria);
  collection.selection.criteria.qualityLimit = 8;
  collection.readStation(session_.currentStation.station().number, &session_.currentStation.station(), 0);
  DlgParamBlock.setCaption(
      platform::cformat("Edit Data - %s", collection.variables().vars[static_cast<size_t>(v)].plainLabel));
  DlgParamBlock.index = v;
  DlgParamBlock.ptr1 = &collection;
  DlgParamBlock.ptr2 = &session_.currentStation.station();
  editdataDlg dialog(ui_.dialogParent());
  platform::prompter().runDialog(dialog);
  // The log tells what the files hold: an edit that was not written is not logged.
  RStation& station = session_.currentStation.station();
  const bool written = DlgParamBlock.result && collection.writeStation(station.number, &station, 0) == kStationWritten;
  if (written) collection.logEdit(&station, dialog.edit());
  collection.selection.criteria = saved;
  session_.currentStation.reload(collection);
  // The windows that show the variable are drawn again; not in the MAP
  // mode, nor in the SCATTER mode over 250 or more stations, where a replot
  // after each edit takes too long. (The SURFACE mode offers no edit.)
  const bool slow = session_.runStatus.viewMode() == kViewScatter && collection.selection.validCount >= 250;
  if (written && session_.runStatus.viewMode() != kViewMap && !slow) views_.redraw({.variable = v});
  return std::nullopt;
}

// Changed definitions change what the windows may show and make the cached
// surface values stale: they are computed again, and every SURFACE window
// shows the new ones, each axis the iso-surface variable it showed under its
// new number, or, where that one is gone, another over its own range. So
// after Cancel too, which keeps the changes made: the view snapshot is not
// taken back over them.
std::optional<RedrawRequest> CollectionCommands::editIsoSurfaceVariables() {
  views_.viewUndo().push();
  const WindowVariablesShown shown(model_, session_.collection.variables());
  DlgParamBlock.ptr1 = &session_.collection;
  defisovarDlg dialog(ui_.dialogParent());
  platform::prompter().runDialog(dialog);
  const int changed = DlgParamBlock.result || dialog.changed() ? 1 : 0;
  RedrawRequest what{.layout = true};
  if (changed) {
    what |= shown.follow(model_, session_.collection.variables());
    if (session_.runStatus.viewMode() == kViewSurface && model_.isoSurfaces.valid) {
      model_.isoSurfaces.clear();
      what = windowsUpTo(kViewSurface, kMaxWindows, what);
    }
  }
  return viewChange(session_, views_, changed, what);
}

// The variable of the strip's field last pointed at, 1 when none: in the
// SURFACE mode the fields show iso-surface variables, and the variable
// behind the field's iso-surface variable is meant.
int CollectionCommands::stripFieldVariable() const {
  const RCollection& collection = session_.collection;
  int v = ui_.stripVariable();
  if (session_.runStatus.viewMode() == kViewSurface) {
    const bool iso = v >= 0 && v < std::min(collection.variables().isoVarCount, kIsoSurfaceSlots);
    v = iso ? collection.variables().isoVars[static_cast<size_t>(v)].variable : 0;
  }
  return v >= 1 && v <= collection.variables().varCount ? v : 1;
}

// The display ranges the dialog shows and changes are those of the windows
// of the current layout; Cancel takes them back with the view snapshot.
std::optional<RedrawRequest> CollectionCommands::editVariableSettings() {
  WindowDisplayRanges displayRanges(model_, [this](const RedrawRequest& changed) { views_.owe(changed); });
  RCollection& collection = session_.collection;
  views_.viewUndo().push();
  DlgParamBlock.ptr1 = &collection;
  DlgParamBlock.ptr2 = &displayRanges;
  DlgParamBlock.index = stripFieldVariable();
  DlgParamBlock.mode = session_.runStatus.viewMode();
  defvarsettingsDlg dialog(ui_.dialogParent());
  platform::prompter().runDialog(dialog);
  if (DlgParamBlock.result && collection.writable == 1 && collection.writeVarFile(collection.paths.basePath) != 0)
    platform::showMessage(platform::MessageIcon::Warning, collection.paths.basePath,
                          describeFileFailure(lastFileFailure()) + ".\n\nThe variable settings are not saved.");
  // Cancel takes back the variable records but not the ranges the windows got.
  return viewChange(session_, views_, DlgParamBlock.result || dialog.rangesApplied() ? 1 : 0, {.layout = true});
}

// The rewrite read other stations into the current station's buffer. After
// it every window shows the variable it showed, under its new number, and
// the stations left: the station lists, the surface values and every window
// are made anew.
std::optional<RedrawRequest> CollectionCommands::addDeleteVariables() {
  const WindowVariablesShown shown(model_, session_.collection.variables());
  DlgParamBlock.setText3("IDH_QELADDVARS");
  DlgParamBlock.ptr1 = &session_.collection;
  colvardefDlg dialog(ui_.dialogParent());
  platform::prompter().runDialog(dialog);
  const bool changed =
      DlgParamBlock.result && session_.collection.changeVariableSet(&session_.currentStation.station(),
                                                                    dialog.variables().data(), dialog.count());
  session_.currentStation.reload(session_.collection);
  if (!changed) return std::nullopt;
  RedrawRequest what = shown.follow(model_, session_.collection.variables());
  what |= {.map = true, .allWindows = true, .layout = true};
  model_.isoSurfaces.clear();
  for (int mode = kViewStation; mode <= kViewSurface; ++mode) what.windows.markAll(mode);
  return what;
}

// Deleting a derived variable renumbers the ones after it: each window's
// axis names its variable under its new number, one whose variable is gone
// takes the range of the one it shows now, and every window of the view
// mode is drawn again. So after Cancel too, which keeps what was added and deleted:
// taking the view snapshot back would bring a deleted variable's
// definition back without its values. Derived variables live in the
// configuration, which closing then offers to save.
std::optional<RedrawRequest> CollectionCommands::defineDerivedVariables() {
  views_.viewUndo().push();
  const WindowVariablesShown shown(model_, session_.collection.variables());
  DlgParamBlock.ptr1 = &session_.collection;
  defdrvvarDlg dialog(ui_.dialogParent());
  platform::prompter().runDialog(dialog);
  const int changed = DlgParamBlock.result == 1 || dialog.changed() ? 1 : 0;
  RedrawRequest what{.layout = true};
  if (changed) {
    what |= shown.follow(model_, session_.collection.variables());
    if (session_.runStatus.viewMode() == kViewSurface)
      what |= calcIsoSurfaceVars(session_.collection, model_, session_.currentStation, session_.runStatus,
                                 session_.currentStation.station());
    else
      findVariableRanges(session_.collection, session_.currentStation, session_.runStatus, model_.isoSurfaces,
                         session_.currentStation.station(),
                         session_.runStatus.viewMode() == kViewSection ? 2.7f : 12.5f);
    if (session_.runStatus.viewMode() >= kViewStation)
      what = windowsUpTo(session_.runStatus.viewMode(), model_.windowCounts[session_.runStatus.viewMode()], what);
  }
  return viewChange(session_, views_, changed, what);
}

}  // namespace qel
