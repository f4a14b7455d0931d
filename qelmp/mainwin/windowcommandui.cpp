/*
 * Gives the menu commands their access to the main window. The pointer queries read the window's
 * current PointerState, so a command sees the latest hit test and hover values. Drawing requests
 * go to the views at once or are left as owed, depending on the run state, and closing the
 * collection goes through the function handed to the constructor.
 */
#include "qelmp/mainwin/windowcommandui.h"

#include <QLabel>
#include <QWidget>

#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/mainwin/mainwindowui.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/views.h"

namespace qel {

int WindowCommandUi::pointerWindow() const { return window_.pointer().hitWindow; }

int WindowCommandUi::stripVariable() const { return window_.pointer().hoverVariable; }

int WindowCommandUi::pointerObject() const { return window_.pointer().hitObject; }

int WindowCommandUi::menuWindow() const { return window_.pointer().menuWindow; }

RCanvas& WindowCommandUi::canvas() { return *window_.canvas(); }

bool WindowCommandUi::displayCleared() const { return window_.display().canvasCleared != 0; }

void WindowCommandUi::clearCanvas() { window_.clearDisplay(); }

QWidget* WindowCommandUi::dialogParent() { return &window_.widget(); }

QLabel* WindowCommandUi::progressField() { return window_.statusParts().progressLabel; }

void WindowCommandUi::drawChange(const RedrawRequest& request) {
  const int runState = session_.runStatus.runState();
  // Redrawing at once is limited to these two states. In any other state the map and windows parts
  // of the request are noted with owe.
  if (runState == kRunIdle || runState == kRunLayoutView)
    window_.views().redraw(request);
  else
    window_.views().owe({.map = request.map, .windows = request.windows});
  // Done whether the drawing happened or is still owed, so a layout change counts as unsaved at
  // once.
  if (request.layout) window_.views().model().configChange = ConfigChange::Unsaved;
}

int WindowCommandUi::closeCollection(bool force) { return closeCollection_(force); }

}  // namespace qel
