// Menu commands that open the collection store's dialogs on the collection
// and the current station.
#include <algorithm>
#include <cstdlib>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/dialogs/colvardefdlg.h"
#include "qelmp/collection/dialogs/defisovardlg.h"
#include "qelmp/collection/dialogs/defvarsettingsdlg.h"
#include "qelmp/collection/dialogs/editdatadlg.h"
#include "qelmp/collection/dialogs/editheaderdlg.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/window_display_ranges.h"
#include "qelmp/views/windows/window_management.h"
#include "qelmp/views/windows/window_variable_labels.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

void RAppWindow::editStationHeader() {
  DlgParamBlock.ptr1 = &session_.currentStation;
  editheaderDlg dialog(this);
  platform::prompter().runDialog(dialog);
  if (!DlgParamBlock.result) return;
  const StationHeader& h = session_.currentStation.header;
  // A header that did not reach the collection (the failure was told) is not logged.
  if (session_.collection.writeStationHeader(session_.currentStation.number, &h, session_.currentStation.count) != 0) return;
  session_.collection.appendLog(platform::cformat("EDITHEADER <%s %s %s>", h.cruise, h.station, h.type));
  session_.collection.cruiseCount = session_.collection.checkInventory(1);
  // The dot moves and the valid-station list follows the header; the
  // edited station stays current.
  const int edited = session_.currentStation.number;
  views_->redraw({.map = true});
  makeStationCurrent(edited);
}

// The editor sees every value and flag of the station: the criteria let all
// pass while it runs, and the station is read again afterwards under the
// user's criteria.
void RAppWindow::editStationData() {
  const int v = hoverVariable;
  const SelectionCriteria saved = session_.collection.criteria;
  session_.collection.resetSelectionCriteria(session_.collection.criteria);
  session_.collection.criteria.qualityLimit = 8;
  session_.collection.readStation(session_.currentStation.number, &session_.currentStation, 0);
  DlgParamBlock.setCaption(platform::cformat("Edit Data - %s", session_.collection.vars[static_cast<size_t>(v)].plainLabel));
  DlgParamBlock.index = v;
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.ptr2 = &session_.currentStation;
  editdataDlg dialog(this);
  platform::prompter().runDialog(dialog);
  // The log tells what the files hold: an edit that was not written is not logged.
  const bool written =
      DlgParamBlock.result && session_.collection.writeStation(session_.currentStation.number, &session_.currentStation, 0) == kStationWritten;
  if (written) session_.collection.logEdit(&session_.currentStation, dialog.edit());
  session_.collection.criteria = saved;
  session_.collection.reloadCurrentStation();
  // The windows that show the variable are drawn again; not in the MAP
  // mode, nor in the SCATTER mode over 250 or more stations, where a replot
  // after each edit takes too long. (The SURFACE mode offers no edit.)
  const bool slow = session_.viewMode == kViewScatter && session_.collection.validCount >= 250;
  if (written && session_.viewMode != kViewMap && !slow) views_->redraw({.variable = v});
}

// Changed definitions change what the windows may show and make the cached
// surface values stale: they are computed again, and every SURFACE window
// shows the new ones, an axis that shows another variable now (one after a
// deleted one moved down) over that variable's range. So after Cancel too,
// which keeps the changes made: the view snapshot is not taken back over them.
void RAppWindow::editIsoSurfaceVariables() {
  views_->viewUndo().push();
  const WindowVariableLabels shown(viewModel(), session_.collection);
  DlgParamBlock.ptr1 = &session_.collection;
  defisovarDlg dialog(this);
  platform::prompter().runDialog(dialog);
  const int changed = DlgParamBlock.result || dialog.changed() ? 1 : 0;
  if (changed) {
    RedrawRequest fitted = validateWindowVariables(viewModel(), session_.collection);
    shown.resetChangedRanges(viewModel(), session_.collection, fitted);
    views_->owe(fitted);
    if (session_.viewMode == kViewSurface && viewModel().isoSurfaces.valid) {
      viewModel().isoSurfaces.clear();
      for (int n = 1; n <= kMaxWindows; ++n) viewModel().window(kViewSurface, n).redraw = 1;
    }
  }
  finishViewCommand(changed, {.layout = true});
}

// The variable of the strip's field last pointed at, 1 when none: in the
// SURFACE mode the fields show iso-surface variables, and the variable
// behind the field's iso-surface variable is meant.
int RAppWindow::stripFieldVariable() const {
  int v = hoverVariable;
  if (session_.viewMode == kViewSurface) {
    const bool iso = v >= 0 && v < std::min(session_.collection.isoVarCount, kIsoSurfaceSlots);
    v = iso ? session_.collection.isoVars[static_cast<size_t>(v)].variable : 0;
  }
  return v >= 1 && v <= session_.collection.varCount ? v : 1;
}

// The display ranges the dialog shows and changes are those of the windows
// of the current layout; Cancel takes them back with the view snapshot.
void RAppWindow::editVariableSettings() {
  WindowDisplayRanges displayRanges([this](const RedrawRequest& changed) { views_->owe(changed); });
  views_->viewUndo().push();
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.ptr2 = &displayRanges;
  DlgParamBlock.index = stripFieldVariable();
  DlgParamBlock.mode = session_.viewMode;
  defvarsettingsDlg dialog(this);
  platform::prompter().runDialog(dialog);
  if (DlgParamBlock.result && session_.collection.writable == 1 && session_.collection.writeVarFile(session_.collection.basePath) != 0)
    platform::showMessage(platform::MessageIcon::Warning, session_.collection.basePath,
                          describeFileFailure(lastFileFailure()) + ".\n\nThe variable settings are not saved.");
  // Cancel takes back the variable records but not the ranges the windows got.
  finishViewCommand(DlgParamBlock.result || dialog.rangesApplied() ? 1 : 0, {.layout = true});
}

// The rewrite read other stations into the current station's buffer.
void RAppWindow::addDeleteVariables() {
  DlgParamBlock.setText3("IDH_QELADDVARS");
  DlgParamBlock.ptr1 = &session_.collection;
  colvardefDlg dialog(this);
  platform::prompter().runDialog(dialog);
  const bool changed =
      DlgParamBlock.result && session_.collection.changeVariableSet(&session_.currentStation, dialog.variables().data(), dialog.count());
  session_.collection.reloadCurrentStation();
  if (changed) replotViews();
}

}  // namespace qel
