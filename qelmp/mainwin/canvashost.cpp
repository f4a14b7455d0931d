/*
 * Passes what the canvas asks or reports on to the main window's parts: scroll bars, popup,
 * pointer state, views and the session's run status. The host keeps no state of its own, so a
 * hover key or a hit object set through one call is seen by whatever else reads the same pointer
 * state. Calls that plot, pick, zoom or drag are dropped, not queued, while nested events run;
 * scrolling and queries still go through.
 */
#include "qelmp/mainwin/canvashost.h"

#include <QPoint>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/nested_events.h"
#include "qelmp/mainwin/mainwindowui.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/info/rpopupwin.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/objects/object_commands.h"
#include "qelmp/views/views.h"

namespace qel {

RunStatus& MainWindowCanvasHost::runStatus() { return session_.runStatus; }
bool MainWindowCanvasHost::canvasScrollable() const { return ui_.display().canvasScrollable != 0; }

void MainWindowCanvasHost::scrollCanvasBy(int dx, int dy) {
  // Without a scroll view the request is ignored. QScrollBar limits each value to its range, so a
  // delta past the edge stops there.
  if (!ui_.scrollView()) return;
  QScrollBar* h = ui_.scrollView()->horizontalScrollBar();
  QScrollBar* v = ui_.scrollView()->verticalScrollBar();
  h->setValue(h->value() + dx);
  v->setValue(v->value() + dy);
}

int MainWindowCanvasHost::hitTest(int x, int y) { return ui_.hitTestCanvas(x, y); }
void MainWindowCanvasHost::openContextMenu(const QPoint& global) { ui_.openCanvasMenu(global); }

// Clicks that redraw or start a tool wait for no command: one that lets
// events through meanwhile is still changing what they would act on.
void MainWindowCanvasHost::plotPickedStation() {
  if (!platform::insideNestedEvents()) ui_.viewHooks().plotCurrentStation();
}
void MainWindowCanvasHost::pickAt(int x, int y, bool offerChoice) {
  if (!platform::insideNestedEvents()) ui_.pickOnCanvas(x, y, offerChoice);
}
void MainWindowCanvasHost::zoomWindowAt(int window) {
  if (!platform::insideNestedEvents()) ui_.zoomOnCanvas(window);
}
bool MainWindowCanvasHost::popupOpen() const { return ui_.popupWin() != nullptr; }
void MainWindowCanvasHost::closePopupWindow() { ui_.closePopupWindow(); }
bool MainWindowCanvasHost::gazetteerShown() const { return ui_.display().gazetteerShown; }
int MainWindowCanvasHost::hoverKey() const { return ui_.pointer().hoverKey; }
void MainWindowCanvasHost::setHoverKey(int key) { ui_.pointer().hoverKey = key; }
void MainWindowCanvasHost::showGazetteerPopup(int x, int y) { ui_.showGazetteerPopup(x, y); }

// A gazetteer popup names a feature, which the map shows highlighted.
void MainWindowCanvasHost::drawOverlay(QPainter& screen) {
  // A popup of another kind, or none, passes -1 as the feature.
  const bool naming = ui_.popupWin() && ui_.popupWin()->kind() == kPopupGazetteer;
  ui_.views().stationMap().drawOverlay(screen, naming ? ui_.popupWin()->feature() : -1);
}

bool MainWindowCanvasHost::pressOnGraphicsObject() {
  // False here means that no drag was begun. Otherwise the object and point come from the shared
  // pointer state, so they must have been set before this call.
  if (platform::insideNestedEvents()) return false;
  return ui_.views().objectCommands().dragObject(ui_.pointer().hitObject, ui_.pointer().hitPoint);
}

}  // namespace qel
