// The window commands that open the dialogs of a data window: axis ranges,
// axis variables, colour mapping, display options and isopycnals. Each takes
// a view-undo snapshot and finishes through finishViewCommand, which puts
// the snapshot back when the dialog changed nothing.
#include <QLabel>
#include <string>

#include "bromlet/colormap.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/filepaths.h"
#include "qelmp/views/dialogs/display_options.h"
#include "qelmp/views/dialogs/selaxvar.h"
#include "qelmp/views/dialogs/setaxrange.h"
#include "qelmp/views/dialogs/setcolmap.h"
#include "qelmp/views/dialogs/setisopycnals.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/geometry/z_variable.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

// Window 0 has no data-window settings to edit, so displayOptionsCommand passes this id to
// runCommand instead.
constexpr MenuCommandId kMapDisplayOptions = 40250;

}  // namespace

// The gate of the commands below. The background (-1) and the map (0) fail it; with four data
// windows, 1 to 4 pass.
bool RAppWindow::hitDataWindow() const {
  return session_.viewMode >= kViewStation && hitWindow >= 1 && hitWindow <= dataWindowCount(session_.viewMode);
}

// Input and result both travel through the shared DlgParamBlock: the fields are filled before the
// dialog is made, and result is read after it has run. The other dialog commands here follow the
// same pattern, except displayOptionsCommand.
void RAppWindow::setAxisRangesCommand() {
  if (!hitDataWindow()) return;
  DlgParamBlock.window = hitWindow;
  DlgParamBlock.index = session_.viewMode;
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.ptr2 = &viewModel().window(session_.viewMode, hitWindow);
  // Taken before the dialog runs, since ptr2 gives the dialog the live window settings; a later
  // snapshot could already hold its edits.
  views_->viewUndo().push();
  setaxrangeDlg dialog(this);
  platform::prompter().runDialog(dialog);
  // Passed on before finishViewCommand, which may draw straight away.
  views_->owe(dialog.changedWindows());
  finishViewCommand(DlgParamBlock.result, {.layout = true});
}

void RAppWindow::selectAxisVariableCommand(MenuCommandId id) {
  if (!hitDataWindow()) return;
  DlgParamBlock.index = session_.viewMode;
  // The command id goes to the dialog in mode, so that one dialog can serve several menu commands.
  DlgParamBlock.mode = id;
  DlgParamBlock.window = hitWindow;
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.ptr2 = &viewModel().window(session_.viewMode, hitWindow);
  views_->viewUndo().push();
  selaxvarDlg dialog(this);
  platform::prompter().runDialog(dialog);
  views_->owe(dialog.changedWindows());
  finishViewCommand(DlgParamBlock.result, {.layout = true});
}

// Every early return comes before the push, so a window without a z variable leaves no snapshot
// behind.
void RAppWindow::colourMappingCommand() {
  if (!hitDataWindow()) return;
  const ViewModel& model = viewModel();
  int zVar = 0, absZVar = 0;
  float zMin = 0, zMax = 0;
  // Axis 3 is z; a zVar of 0 means there is nothing to map to colours.
  if (!getWindowAxisRange(model, session_.collection, session_.viewMode, hitWindow, 3, zVar, absZVar, zMin, zMax) || zVar == 0) return;
  const WindowSettings& window = model.window(session_.viewMode, hitWindow);
  std::string label = windowZVariable(session_.collection, session_.viewMode, zVar).label;
  // Cuts the label at the bracket that opens the unit. Without a bracket, find returns npos and
  // substr keeps the whole label.
  label = label.substr(0, label.find('['));
  DlgParamBlock.index = session_.viewMode;
  // This dialog gets the window counted from 0, unlike the others here: window 3 is passed as 2.
  DlgParamBlock.window = hitWindow - 1;
  DlgParamBlock.setCaption(platform::cformat("%s Color Mapping", label.c_str()));
  float low = 0, high = 0;
  getWindowColorMapping(model, session_.viewMode, hitWindow, low, high);
  // The colour map and palette are loaded from this window's settings before the dialog is made,
  // so it starts from them.
  bromlet::CMapInitialize(zMin, zMax, low, high);
  LoadPaletteFile(getPaletteFilePath(session_.paths, window.palette).c_str());
  // Here ptr1 carries the progress label, not the collection as in the other commands.
  DlgParamBlock.ptr1 = progressLabel;
  views_->viewUndo().push();
  setcolmapDlg dialog(this);
  platform::prompter().runDialog(dialog);
  views_->owe(dialog.changedWindows());
  finishViewCommand(DlgParamBlock.result, {.layout = true});
}

// Display Options over the map and Window Properties: Map open the map's
// display options; over data window n (1..20) those of the window.
void RAppWindow::displayOptionsCommand(int n) {
  if (n == 0) {
    runCommand(kMapDisplayOptions);
    return;
  }
  if (session_.viewMode < kViewStation || n < 1 || n > dataWindowCount(session_.viewMode)) return;
  views_->viewUndo().push();
  RedrawRequest changed;
  // The outcome comes back as the return value and through changed, not through DlgParamBlock.
  const int accepted = openDisplayOptions(this, session_.collection, session_.viewMode, n, getPaletteFilePath(session_.paths, ""), changed);
  views_->owe(changed);
  finishViewCommand(accepted, {.layout = true});
}

void RAppWindow::isopycnalsCommand() {
  if (!hitDataWindow()) return;
  views_->viewUndo().push();
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.setCaption(platform::cformat("T/S Isopycnals - Window %d", hitWindow));
  // Points at the live settings, so the snapshot above has to come first.
  DlgParamBlock.ptr2 = &viewModel().window(session_.viewMode, hitWindow);
  DlgParamBlock.setText2(getPaletteFilePath(session_.paths, ""));
  setisopycnalsDlg dialog(this);
  platform::prompter().runDialog(dialog);
  views_->owe(dialog.changedWindows());
  finishViewCommand(DlgParamBlock.result, {.layout = true});
}

}  // namespace qel
