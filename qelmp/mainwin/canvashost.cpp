#include "qelmp/mainwin/canvashost.h"

#include <QLabel>
#include <QPoint>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>

#include "platform/nested_events.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/programsession.h"
#include "qelmp/views/info/rpopupwin.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/objects/object_commands.h"
#include "qelmp/views/views.h"

namespace qel {

int MainWindowCanvasHost::runState() const { return session_.runState; }
void MainWindowCanvasHost::setRunState(int state) { window_.setRunState(state); }
int MainWindowCanvasHost::savedRunState() const { return session_.savedRunState; }
void MainWindowCanvasHost::setSavedRunState(int state) { session_.savedRunState = state; }
bool MainWindowCanvasHost::canvasScrollable() const { return window_.canvasScrollable != 0; }

QString MainWindowCanvasHost::messageText() const {
  return window_.messageLabel ? window_.messageLabel->text() : QString();
}

void MainWindowCanvasHost::setMessageText(const QString& text) {
  if (window_.messageLabel) window_.messageLabel->setText(text);
}

void MainWindowCanvasHost::scrollCanvasBy(int dx, int dy) {
  if (!window_.scrollView) return;
  QScrollBar* h = window_.scrollView->horizontalScrollBar();
  QScrollBar* v = window_.scrollView->verticalScrollBar();
  h->setValue(h->value() + dx);
  v->setValue(v->value() + dy);
}

int MainWindowCanvasHost::hitTest(int x, int y) { return window_.hitTestCanvas(x, y); }
void MainWindowCanvasHost::openContextMenu(const QPoint& global) { window_.openCanvasMenu(global); }

// Clicks that redraw or start a tool wait for no command: one that lets
// events through meanwhile is still changing what they would act on.
void MainWindowCanvasHost::plotPickedStation() {
  if (!platform::insideNestedEvents()) window_.plotCurrentStation();
}
void MainWindowCanvasHost::pickAt(int x, int y, bool offerChoice) {
  if (!platform::insideNestedEvents()) window_.pickOnCanvas(x, y, offerChoice);
}
void MainWindowCanvasHost::zoomWindowAt(int window) {
  if (!platform::insideNestedEvents()) window_.zoomOnCanvas(window);
}
bool MainWindowCanvasHost::popupOpen() const { return window_.popupWin != nullptr; }
void MainWindowCanvasHost::closePopupWindow() { window_.closePopupWindow(); }
bool MainWindowCanvasHost::gazetteerShown() const { return window_.gazetteerShown; }
int MainWindowCanvasHost::hoverKey() const { return window_.hoverKey; }
void MainWindowCanvasHost::setHoverKey(int key) { window_.hoverKey = key; }
void MainWindowCanvasHost::showGazetteerPopup(int x, int y) { window_.showGazetteerPopup(x, y); }

// A gazetteer popup names a feature, which the map shows highlighted.
void MainWindowCanvasHost::drawOverlay(QPainter& screen) {
  const bool naming = window_.popupWin && window_.popupWin->kind() == kPopupGazetteer;
  window_.views().stationMap().drawOverlay(screen, naming ? window_.popupWin->feature() : -1);
}

bool MainWindowCanvasHost::pressOnGraphicsObject() {
  if (platform::insideNestedEvents()) return false;
  return window_.views().objectCommands().dragObject(window_.hitObject, window_.hitPoint);
}

}  // namespace qel
