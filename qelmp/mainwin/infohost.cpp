/*
 * Answers the text strip and the popup window out of two sources: the session gives the run
 * status, collection and current station, the window gives its widgets, pointer record and
 * measures. Nothing is cached here, so each call sees the present state. Hover and hit results go
 * into the window's shared pointer record.
 */
#include "qelmp/mainwin/infohost.h"

#include <QLabel>
#include <QMenu>
#include <QPoint>
#include <QScrollArea>
#include <QScrollBar>

#include "qelmp/mainwin/mainwindowui.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/session/programsession.h"

namespace qel {

const RunStatus& MainWindowInfoHost::runStatus() const { return session_.runStatus; }
RCollection& MainWindowInfoHost::collection() { return session_.collection; }
CurrentStation& MainWindowInfoHost::currentStation() { return session_.currentStation; }
bool MainWindowInfoHost::popupOpen() const { return ui_.popupWin() != nullptr; }
void MainWindowInfoHost::closePopupWindow() { ui_.closePopupWindow(); }
// The popup is opened for no particular feature, hence -1.
void MainWindowInfoHost::openPopupWindow(int kind) { ui_.openPopupWindow(kind, -1); }
void MainWindowInfoHost::setHoverKey(int id) { ui_.pointer().hoverKey = id; }
void MainWindowInfoHost::setHoverVariable(int variable) { ui_.pointer().hoverVariable = variable; }

// The window under the pointer is none of the canvas's.
void MainWindowInfoHost::pointerOverTextStrip() {
  ui_.pointer().hitWindow = -10;
  if (ui_.statusParts().progressLabel) ui_.statusParts().progressLabel->setText("Text Window ");
}

void MainWindowInfoHost::openTextStripMenu(const QPoint& global) {
  QMenu* popup = ui_.menu(MenuKey::TxtWin);
  // Without an open collection the strip has no menu to offer.
  if (!popup || !session_.collection.isOpen) return;
  // The items are set before the menu is shown, since execPopupMenu displays them as they stand.
  ui_.enableMenu(MenuKey::TxtWin);
  ui_.execPopupMenu(popup, global);
}

// The strip must exist by the time this is called: the pointer is dereferenced without a test.
const RTxtWin& MainWindowInfoHost::textStrip() const { return *ui_.txtWin(); }
int MainWindowInfoHost::canvasWidth() const { return ui_.canvasLayout().canvasWidth; }
int MainWindowInfoHost::menuBarHeight() const { return ui_.screenMetrics().menuBarHeight; }

QPoint MainWindowInfoHost::canvasScrollOffset() const {
  // Without a scroll view the canvas counts as unscrolled, offset (0, 0).
  if (!ui_.scrollView()) return {};
  return {ui_.scrollView()->horizontalScrollBar()->value(), ui_.scrollView()->verticalScrollBar()->value()};
}

void MainWindowInfoHost::repaintCanvas() { ui_.repaintCanvas(); }

}  // namespace qel
