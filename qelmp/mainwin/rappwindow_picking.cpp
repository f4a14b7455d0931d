// The main window's side of the current station: showing it after every
// change, picking it on the canvas and by name or number, and the popup
// information window.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <utility>

#include "bromlet/lifecycle.h"
#include "platform/prompter.h"
#include "qelmp/collection/dialogs/selstatnamedlg.h"
#include "qelmp/collection/dialogs/selstatnumberdlg.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/commands/mapviewcommands.h"
#include "qelmp/mainwin/infohost.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/info/gazetteer_hover.h"
#include "qelmp/views/info/rpopupwin.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/views/zoom_commands.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

void RAppWindow::installStationPicking() {
  infoHost_ = std::make_unique<MainWindowInfoHost>(*this, session_);
  session_.currentStation.addListener(*this);
  // The field of the text strip under the pointer is the one Edit Data edits.
  viewHooks_.selectedStripVariable = [this] { return pointer_.hoverVariable; };
  viewHooks_.togglePopupWindow = [this] {
    if (popupWin_)
      closePopupWindow();
    else
      openPopupWindow(kPopupNone);
  };
}

void RAppWindow::showCurrentStation() {
  closePopupWindow();
  if (txtWin_) {
    txtWin_->setStationText(&session_.collection, &session_.currentStation.station());
    txtWin_->showText();
  }
  if (!canvas_ || !views_) return;
  views_->stationMap().placeMarkers();
  canvas_->repaint();
  // The hover handling starts again for the new station where the pointer is.
  QWidget* target = pointer_.hoverKey == kCanvasHover ? static_cast<QWidget*>(canvas_) : txtWin_;
  if (!target) return;
  const QPointF at(bromlet::CM_Xpos, bromlet::CM_Ypos);
  QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &move);
}

void RAppWindow::pickOnCanvas(int x, int y, bool offerChoice) {
  mapViewCommands_->pickAt(x, y, offerChoice);
}

void RAppWindow::zoomOnCanvas(int window) {
  if (pointer_.hitObject >= 0) return;
  views_->viewUndo().push();
  finishViewCommand(views_->zoom().zoomIntoWindow(window, 0), {.layout = true});
}

void RAppWindow::closePopupWindow() {
  // The popup's going repaints the canvas, without the highlight it named.
  delete std::exchange(popupWin_, nullptr);
}

void RAppWindow::openPopupWindow(int kind, int feature) {
  delete std::exchange(popupWin_, nullptr);
  popupWin_ = new RPopupWin(this, infoHost_.get(), views_->model(), kind, feature);
  if (kind == kPopupGazetteer) canvas_->update();
}

void RAppWindow::showGazetteerPopup(int x, int y) {
  if (session_.runStatus.runState() != kRunIdle || popupWin_) return;
  // While a menu or a dialog is up the pointer rests on it, not on the map.
  if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return;
  const int feature = nearestGazetteerFeature(currentGazetteer(), x, y);
  if (feature < 0) return;
  openPopupWindow(kPopupGazetteer, feature);
}

void RAppWindow::selectStationByName() {
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.ptr2 = &session_.currentStation.station();
  selstatnameDlg dialog(this);
  platform::prompter().runDialog(dialog);
  // Marking a cruise redrew the map under the section's outline.
  if (views_->sections().ready()) {
    writePSSectionOutline(canvas_->painter, nullptr, model_, true);
    canvas_->update();
  }
}

void RAppWindow::selectStationByNumber() {
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.ptr2 = &session_.currentStation.station();
  selstatnumberDlg dialog(this);
  platform::prompter().runDialog(dialog);
}

}  // namespace qel
