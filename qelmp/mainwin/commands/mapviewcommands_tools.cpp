// The map and view commands that work with the interactive tools of the
// canvas: the zoom commands of the window under the pointer, and Define
// Patch, a polygon clicked in it written as a patch definition file.
#include <QWidget>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/prompter.h"
#include "qelmp/collection/patch_definition.h"
#include "qelmp/collection/patch_files.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/commands/commandui.h"
#include "qelmp/mainwin/commands/mapviewcommands.h"
#include "qelmp/mainwin/commands/viewchange.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/views/zoom_commands.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"

namespace qel {
namespace {

constexpr int kPatchOutlineColour = 12;

}  // namespace

// The window number and the snapshot are taken before the zoom alters anything. Ids other than
// Zoom and ZoomOut go to zZoomWindow, and a result of 0 makes viewChange drop the snapshot again.
std::optional<RedrawRequest> MapViewCommands::zoom(MenuCommandId id) {
  const int hitWindow = ui_.pointerWindow();
  views_.viewUndo().push();
  int changed = 0;
  switch (id) {
    case cmd::Zoom: changed = views_.zoom().zoomIntoWindow(hitWindow, 1); break;
    case cmd::ZoomOut: changed = views_.zoom().zoomOutWindow(hitWindow); break;
    default: changed = views_.zoom().zZoomWindow(hitWindow); break;
  }
  return viewChange(session_, views_, changed, {.layout = true});
}

void MapViewCommands::definePatch() {
  const int hitWindow = ui_.pointerWindow();
  // Both tests come before model_.window is called, which takes the mode and the window number as
  // they are.
  if (session_.runStatus.viewMode() < kViewStation || hitWindow < 1 || hitWindow > kMaxWindows) return;
  const WindowSettings& w = model_.window(session_.runStatus.viewMode(), hitWindow);
  int xVar = w.xVar, yVar = w.yVar;
  // In surface mode the axis numbers index the isoVars list, so they are translated into the
  // underlying collection variables. The sign is dropped first: -3 and 3 both look up entry 3.
  if (session_.runStatus.viewMode() == kViewSurface) {
    xVar = session_.collection.variables().isoVars[static_cast<size_t>(std::abs(xVar))].variable;
    yVar = session_.collection.variables().isoVars[static_cast<size_t>(std::abs(yVar))].variable;
  }
  // Clicks have to be read in the axis units of this window, so its coordinates are set before
  // GetPoints.
  setWindowCoordinates(model_, session_.runStatus.viewMode(), hitWindow);
  // A definition holds kPatchPoints points, the closing one included.
  std::array<float, kPatchPoints> x{}, y{};
  // One place is held back so that the closing point added below always fits.
  int count = GetPoints(x.data(), y.data(), kPatchPoints - 1, 0, kPatchOutlineColour);
  if (count < 1) return;
  // Three distinct clicks become four points, the fourth a copy of the first. A polygon whose last
  // point already equals the first keeps its count.
  if (x[count - 1] != x[0] || y[count - 1] != y[0]) {
    x[count] = x[0];
    y[count] = y[0];
    ++count;
  }
  DlgParamBlock.setCaption("Enter Patch Name");
  DlgParamBlock.setText("");
  smpleditDlg dialog(ui_.dialogParent());
  if (platform::prompter().runDialog(dialog) == 0 || DlgParamBlock.result == 0 || DlgParamBlock.text[0] == '\0') return;
  // The path stays without extension for writePatchFile; ".ptc" is added only for the overwrite
  // question.
  const std::string path = session_.collection.paths.directory + DlgParamBlock.text;
  if (AllowFileWrite(toQPath(path + ".ptc")) != 1) return;
  writePatchFile(session_.collection, path, xVar, yVar, count, x.data(), y.data());
}

}  // namespace qel
