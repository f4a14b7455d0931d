// The dialogs of the station map: its display options (Window Properties:
// Map, and Display Options over the map) and the gazetteer settings, with
// the gazetteer loaded and marked afterwards.
#include <QPainter>
#include <string>

#include "bromlet/gazetteer.h"
#include "platform/prompter.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/filepaths.h"
#include "qelmp/views/map/dialogs/mapdoptdlg.h"
#include "qelmp/views/map/dialogs/setgazetteerdlg.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

MapDialogFolders mapDialogFolders(const AppPaths& paths) {
  MapDialogFolders folders;
  folders.paletteDir = getPaletteFilePath(paths, "");
  folders.coastDir = paths.coastDir;
  folders.gazetteerDir = getGazetteerPath(paths, "");
  return folders;
}

}  // namespace

int RAppWindow::openMapDisplayOptions() {
  DlgParamBlock.window = 0;
  DlgParamBlock.mode = session_.viewMode;
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.result = 0;
  DlgParamBlock.setText2(session_.paths.coastDir);
  mapdoptDlg dialog(mapDialogFolders(session_.paths), this);
  platform::prompter().runDialog(dialog);
  return DlgParamBlock.result;
}

void RAppWindow::mapDisplayOptionsCommand() {
  views_->viewUndo().push();
  const int changed = openMapDisplayOptions();
  finishViewCommand(changed, {.map = changed != 0, .layout = true});
}

void RAppWindow::gazetteerCommand() {
  // A popup may describe a feature that the new settings no longer mark.
  closePopupWindow();
  DlgParamBlock.index = gazetteerShown ? 1 : 0;
  {
    setgazetteerDlg dialog(mapDialogFolders(session_.paths), this);
    platform::prompter().runDialog(dialog);
  }
  gazetteerShown = DlgParamBlock.index != 0;
  if (DlgParamBlock.result == 0) return;
  bromlet::Gazetteer& gazetteer = currentGazetteer();
  bromlet::GazetteerFree(&gazetteer);
  views_->stationMap().drawStationMap(canvas->painter);
  if (!gazetteerShown) return;
  applyGazetteerSettings(viewModel().gazetteer, gazetteer);
  const std::string path = getGazetteerPath(session_.paths, viewModel().gazetteer.gazetteerName);
  if (bromlet::GazetteerLoad(path.c_str(), &gazetteer) == 0) {
    gazetteerShown = false;
    return;
  }
  if (views_->stationMap().markGazetteerFeatures(canvas->painter) == 0)
    platform::showMessage(platform::MessageIcon::Information, "Drawing Gazetteer Features ...",
                          "No valid feature inside map domain!");
  repaintCanvas();
}

}  // namespace qel
