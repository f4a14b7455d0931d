#include "qelmp/mainwin/canvashost.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/views.h"

namespace qel {

int MainWindowCanvasHost::runState() const { return window_.runState; }
void MainWindowCanvasHost::setRunState(int state) { window_.runState = state; }
int MainWindowCanvasHost::savedRunState() const { return window_.savedRunState; }
void MainWindowCanvasHost::setSavedRunState(int state) { window_.savedRunState = state; }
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
void MainWindowCanvasHost::plotPickedStation() { window_.plotCurrentStation(); }
bool MainWindowCanvasHost::pressOnGraphicsObject() {
  return window_.views().dragObject(window_.hitObject, window_.hitPoint);
}

}  // namespace qel
