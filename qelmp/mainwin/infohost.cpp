#include "qelmp/mainwin/infohost.h"

#include <QLabel>
#include <QMenu>
#include <QPoint>
#include <QScrollArea>
#include <QScrollBar>

#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/programsession.h"

namespace qel {

int MainWindowInfoHost::runState() const { return session_.runState; }
int MainWindowInfoHost::viewMode() const { return session_.viewMode; }
RCollection& MainWindowInfoHost::collection() { return session_.collection; }
RStation& MainWindowInfoHost::currentStation() { return session_.currentStation; }
bool MainWindowInfoHost::popupOpen() const { return window_.popupWin != nullptr; }
void MainWindowInfoHost::closePopupWindow() { window_.closePopupWindow(); }
void MainWindowInfoHost::openPopupWindow(int kind) { window_.openPopupWindow(kind); }
void MainWindowInfoHost::setHoverKey(int id) { window_.hoverKey = id; }
void MainWindowInfoHost::setHoverVariable(int variable) { window_.hoverVariable = variable; }

// The window under the pointer is none of the canvas's.
void MainWindowInfoHost::pointerOverTextStrip() {
  window_.hitWindow = -10;
  if (window_.progressLabel) window_.progressLabel->setText("Text Window ");
}

void MainWindowInfoHost::openTextStripMenu(const QPoint& global) {
  QMenu* popup = window_.menu(MenuKey::TxtWin);
  if (!popup || !session_.collection.isOpen) return;
  window_.enableMenu(MenuKey::TxtWin);
  window_.execPopupMenu(popup, global);
}

const RTxtWin& MainWindowInfoHost::textStrip() const { return *window_.txtWin; }
int MainWindowInfoHost::canvasWidth() const { return window_.canvasWidth; }
int MainWindowInfoHost::menuBarHeight() const { return window_.menuBarHeight; }

QPoint MainWindowInfoHost::canvasScrollOffset() const {
  if (!window_.scrollView) return {};
  return {window_.scrollView->horizontalScrollBar()->value(), window_.scrollView->verticalScrollBar()->value()};
}

void MainWindowInfoHost::repaintCanvas() { window_.repaintCanvas(); }

}  // namespace qel
