// The gazetteer settings of the station map, with the gazetteer loaded and
// marked afterwards.
#include <QPainter>
#include <string>

#include "bromlet/gazetteer.h"
#include "platform/prompter.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/mapdialogfolders.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/views/map/dialogs/setgazetteerdlg.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/views.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
// Lets the user edit the gazetteer settings and then brings the station map in line with them.
// After an accepted dialog the old gazetteer is freed and the map drawn afresh; only then is the
// chosen gazetteer loaded and its features marked on top.
void RAppWindow::gazetteerCommand() {
  // A popup may describe a feature that the new settings no longer mark.
  closePopupWindow();
  // DlgParamBlock is shared: it must be filled before the dialog is built and read after it has
  // run.
  DlgParamBlock.index = display_.gazetteerShown ? 1 : 0;
  {
    setgazetteerDlg dialog(views_->model(), mapDialogFolders(session_.paths), this);
    platform::prompter().runDialog(dialog);
  }
  display_.gazetteerShown = DlgParamBlock.index != 0;
  if (DlgParamBlock.result == 0) return;
  bromlet::Gazetteer& gazetteer = currentGazetteer();
  bromlet::GazetteerFree(&gazetteer);
  // Drawn before the test below, so switching the gazetteer off also renews the map.
  views_->stationMap().drawStationMap(canvas_->painter);
  if (!display_.gazetteerShown) return;
  applyGazetteerSettings(model_.gazetteer, gazetteer);
  const std::string path = getGazetteerPath(session_.paths, model_.gazetteer.gazetteerName);
  // Zero means the load failed; the flag is then cleared, since there is nothing to mark.
  if (bromlet::GazetteerLoad(path.c_str(), &gazetteer) == 0) {
    display_.gazetteerShown = false;
    return;
  }
  if (views_->stationMap().markGazetteerFeatures(canvas_->painter) == 0)
    platform::showMessage(platform::MessageIcon::Information, "Drawing Gazetteer Features ...",
                          "No valid feature inside map domain!");
  repaintCanvas();
}

}  // namespace qel
