// The main window's status bar: status text, hints, the collection label and
// the abort request of long operations.
#include <QLabel>
#include <QString>

#include "platform/latin1.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/views.h"

namespace qel {

// Keeps the status bar's message and collection label in step with the session. A hint number and
// the view mode give a text, which is put on a label, and settling after a command picks the hint
// that fits. Outdated hints are recognised by comparing the shown text with the hint's wording, so
// both must come from the same function. An abort request only sets a flag and stops nothing
// itself.
const char* viewModeWord(int viewMode) {
  static const char* const kWords[] = {"MAP", "STATION", "SCATTER", "SECTION", "SURFACE"};
  // The index is the mode plus one, so mode 0 takes kWords[1], STATION. The range test keeps other
  // values from reading outside the array.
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
    // A number without a case, such as 3, gives a null string, which blanks the label it is shown
    // on.
    default:
      return {};
  }
}

void RAppWindow::showStateHint(QLabel* label, int hint) {
  if (hint == 1 || hint == 4) {
    statusParts_.progressLabel->clear();
    statusParts_.windowLabel->clear();
  }
  const QString text = stateHintText(hint, session_.runStatus.viewMode());
  if (label == statusParts_.messageLabel) {
    session_.runStatus.setStatusText(platform::fromQString(text));
  } else {
    label->setText(text);
    label->repaint();
  }
  // Read back from the message label, so a hint sent to another label leaves the message's own
  // text recorded here.
  statusParts_.lastStatusText = statusParts_.messageLabel->text();
}

QString RAppWindow::collectionLabelText() const {
  QString directory, fileName;
  dcmpnam(toQPath(model_.configuration), &directory, &fileName);
  // The colon is there even without a configuration, so this text is never empty and an empty
  // window label cannot be mistaken for a current one.
  return QString(viewModeWord(session_.runStatus.viewMode())) + ": " + fileName;
}

void RAppWindow::updateCollectionLabel() {
  statusParts_.windowLabel->setText(collectionLabelText());
  statusParts_.windowLabel->repaint();
}

// Every way out of a command, an open given up on any of its steps
// included, ends here: what the status bar says follows from the state the
// command left, not from what its path wrote last.
void RAppWindow::settleStatusBar() {
  const int viewMode = session_.runStatus.viewMode();
  const QString chooseHint = stateHintText(1, viewMode);
  if (!session_.collection.isOpen) {
    // Both labels are compared first, so settling twice does not write or repaint them again.
    if (statusParts_.messageLabel->text() != chooseHint || !statusParts_.windowLabel->text().isEmpty())
      showStateHint(statusParts_.messageLabel, 1);
    return;
  }
  if (statusParts_.windowLabel->text() != collectionLabelText()) updateCollectionLabel();
  const QString message = statusParts_.messageLabel->text();
  // With a collection open, only the two hints that ask for one are replaced; other messages stay.
  // In station mode the new text offers to add the station if data windows are shown, otherwise to
  // plot it.
  if (message == chooseHint || message == stateHintText(4, viewMode))
    showStateHint(statusParts_.messageLabel, views_->showsDataWindows() ? 0 : 2);
}

void RAppWindow::repaintCanvas() { canvas_->repaint(); }

void RAppWindow::abortDlg() { session_.runStatus.setAbortFlag(true); }

}  // namespace qel
