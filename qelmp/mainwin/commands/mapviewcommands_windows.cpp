// The map and view commands that open the dialogs of a window: axis
// ranges, axis variables, colour mapping, display options and isopycnals of
// the data window under the pointer, and the map's display options. Each
// takes a view snapshot, which goes again when the dialog changed nothing.
#include <QLabel>
#include <QWidget>
#include <optional>
#include <string>

#include "bromlet/colormap.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/mainwin/commands/commandui.h"
#include "qelmp/mainwin/commands/mapviewcommands.h"
#include "qelmp/mainwin/commands/viewchange.h"
#include "qelmp/mainwin/mapdialogfolders.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/dialogs/display_options.h"
#include "qelmp/views/dialogs/selaxvar.h"
#include "qelmp/views/dialogs/setaxrange.h"
#include "qelmp/views/dialogs/setcolmap.h"
#include "qelmp/views/dialogs/setisopycnals.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/geometry/z_variable.h"
#include "qelmp/views/map/dialogs/mapdoptdlg.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

// The data window under the pointer, 0 when the pointer is not over one
// of the view mode's windows.
int MapViewCommands::pointerDataWindow() const {
  const int window = ui_.pointerWindow();
  return isDataWindow(session_.runStatus.viewMode(), window) ? window : 0;
}

bool MapViewCommands::isDataWindow(int mode, int n) const {
  return mode >= kViewStation && mode <= kViewSurface && n >= 1 && n <= model_.windowCounts[mode];
}

// Runs the data window dialog Dialog over the parameter block: the windows
// it changed are owed a redraw, and its result says what else is redrawn.
template <class Dialog>
std::optional<RedrawRequest> MapViewCommands::runWindowDialog() {
  Dialog dialog(model_, ui_.dialogParent());
  platform::prompter().runDialog(dialog);
  views_.owe(dialog.changedWindows());
  return viewChange(session_, views_, DlgParamBlock.result, {.layout = true});
}

std::optional<RedrawRequest> MapViewCommands::setAxisRanges() {
  const int hitWindow = pointerDataWindow();
  if (hitWindow == 0) return std::nullopt;
  DlgParamBlock.window = hitWindow;
  DlgParamBlock.index = session_.runStatus.viewMode();
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.ptr2 = &model_.window(session_.runStatus.viewMode(), hitWindow);
  views_.viewUndo().push();
  return runWindowDialog<setaxrangeDlg>();
}

std::optional<RedrawRequest> MapViewCommands::selectAxisVariable(MenuCommandId id) {
  const int hitWindow = pointerDataWindow();
  if (hitWindow == 0) return std::nullopt;
  DlgParamBlock.index = session_.runStatus.viewMode();
  DlgParamBlock.mode = id;
  DlgParamBlock.window = hitWindow;
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.ptr2 = &model_.window(session_.runStatus.viewMode(), hitWindow);
  views_.viewUndo().push();
  return runWindowDialog<selaxvarDlg>();
}

std::optional<RedrawRequest> MapViewCommands::colourMapping() {
  const int hitWindow = pointerDataWindow();
  if (hitWindow == 0) return std::nullopt;
  const ViewModel& model = model_;
  int zVar = 0, absZVar = 0;
  float zMin = 0, zMax = 0;
  if (!getWindowAxisRange(model, session_.collection, session_.runStatus.viewMode(), hitWindow, 3, zVar, absZVar, zMin,
                          zMax) ||
      zVar == 0)
    return std::nullopt;
  const WindowSettings& window = model.window(session_.runStatus.viewMode(), hitWindow);
  std::string label = windowZVariable(session_.collection.variables(), session_.runStatus.viewMode(), zVar).label;
  label = label.substr(0, label.find('['));
  DlgParamBlock.index = session_.runStatus.viewMode();
  DlgParamBlock.window = hitWindow - 1;
  DlgParamBlock.setCaption(platform::cformat("%s Color Mapping", label.c_str()));
  float low = 0, high = 0;
  getWindowColorMapping(model, session_.runStatus.viewMode(), hitWindow, low, high);
  bromlet::CMapInitialize(zMin, zMax, low, high);
  LoadPaletteFile(getPaletteFilePath(session_.paths, window.palette).c_str());
  DlgParamBlock.ptr1 = ui_.progressField();
  views_.viewUndo().push();
  return runWindowDialog<setcolmapDlg>();
}

// Display Options over the map and Window Properties: Map open the map's
// display options; over data window n (1..20) those of the window.
std::optional<RedrawRequest> MapViewCommands::displayOptions(int n) {
  if (n == 0) return mapDisplayOptions();
  if (!isDataWindow(session_.runStatus.viewMode(), n)) return std::nullopt;
  views_.viewUndo().push();
  RedrawRequest changed;
  const int accepted = openDisplayOptions(ui_.dialogParent(), model_, session_.collection, session_.runStatus.viewMode(), n,
                                          getPaletteFilePath(session_.paths, ""), changed);
  views_.owe(changed);
  return viewChange(session_, views_, accepted, {.layout = true});
}

std::optional<RedrawRequest> MapViewCommands::isopycnals() {
  const int hitWindow = pointerDataWindow();
  if (hitWindow == 0) return std::nullopt;
  views_.viewUndo().push();
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.setCaption(platform::cformat("T/S Isopycnals - Window %d", hitWindow));
  DlgParamBlock.ptr2 = &model_.window(session_.runStatus.viewMode(), hitWindow);
  DlgParamBlock.setText2(getPaletteFilePath(session_.paths, ""));
  return runWindowDialog<setisopycnalsDlg>();
}

std::optional<RedrawRequest> MapViewCommands::mapDisplayOptions() {
  views_.viewUndo().push();
  DlgParamBlock.window = 0;
  DlgParamBlock.mode = session_.runStatus.viewMode();
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.result = 0;
  DlgParamBlock.setText2(session_.paths.coastDir);
  mapdoptDlg dialog(model_, mapDialogFolders(session_.paths), ui_.dialogParent());
  platform::prompter().runDialog(dialog);
  const int changed = DlgParamBlock.result;
  return viewChange(session_, views_, changed, {.map = changed != 0, .layout = true});
}

}  // namespace qel
