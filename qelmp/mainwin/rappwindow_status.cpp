// The main window's status bar: status text, hints, the collection label and
// the progress display of long operations with its abort request.
#include <QLabel>
#include <QProgressBar>
#include <QString>

#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/filepaths.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/model/view_model.h"

namespace qel {

const char* viewModeWord(int viewMode) {
  static const char* const kWords[] = {"MAP", "STATION", "SCATTER", "SECTION", "SURFACE"};
  return viewMode >= kViewMap && viewMode <= kViewSurface ? kWords[viewMode + 1] : "";
}

QString stateHintText(int hint, int viewMode) {
  switch (hint) {
    case 0:
      return viewMode == kViewStation ? "Press 'p' to add current station to the plot." : "Ready";
    case 1:
      return "Choose File>Open to open or File>New to create a collection.";
    case 2:
      if (viewMode == kViewMap) return "Ready";
      return viewMode == kViewStation ? "Press 'p' to plot current station."
                                      : "Press 'p' or double-click on the map to plot.";
    case 4:
      return "Select a collection";
    case 5:
      return "Change Layout:  R-MSE-CLICK menu ...";
    default:
      return {};
  }
}

void RAppWindow::setStatusText(const QString& text) {
  statusParts_.messageLabel->setText(text);
  statusParts_.messageLabel->repaint();
}

void RAppWindow::showStateHint(QLabel* label, int hint) {
  if (hint == 1 || hint == 4) {
    statusParts_.progressLabel->clear();
    statusParts_.windowLabel->clear();
  }
  label->setText(stateHintText(hint, session_.viewMode));
  label->repaint();
  statusParts_.lastStatusText = statusParts_.messageLabel->text();
}

void RAppWindow::updateCollectionLabel() {
  QString directory, fileName;
  dcmpnam(toQPath(viewModel().configuration), &directory, &fileName);
  statusParts_.windowLabel->setText(QString(viewModeWord(session_.viewMode)) + ": " + fileName);
  statusParts_.windowLabel->repaint();
}

void RAppWindow::repaintCanvas() { canvas_->repaint(); }

void RAppWindow::abortDlg() { session_.abortFlag = true; }

QProgressBar* RAppWindow::startProgress(const QString& message, QString* savedText, int* savedState) {
  *savedText = statusParts_.messageLabel->text();
  *savedState = session_.runState;
  setStatusText(message);
  txtWin_->repaint();
  canvas_->repaint();
  session_.abortFlag = false;
  setRunState(kRunLongOperation);
  auto* bar = new QProgressBar(statusParts_.progressLabel);
  bar->setRange(0, 100);
  bar->setAlignment(Qt::AlignCenter);
  bar->reset();
  bar->setGeometry(2, 2, statusParts_.progressLabel->width() - 4, statusParts_.progressLabel->height() - 4);
  bar->show();
  setCursor(Qt::WaitCursor);
  return bar;
}

void RAppWindow::endProgress(QProgressBar* bar, const QString& savedText, int savedState) {
  if (bar) {
    delete bar;
    setStatusText(savedText);
    setRunState(savedState);
  }
  // A nested display gives the cursor back to the operation around it.
  setCursor(bar && savedState == kRunLongOperation ? Qt::WaitCursor : Qt::ArrowCursor);
}

}  // namespace qel
