// Clipboard Copy: the points of the window under the pointer, or the
// station list of the map, as text on the clipboard.
#include <QLabel>
#include <QString>

#include "qelmp/common/runstate.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/plotvalues/clipboard_copy.h"
#include "qelmp/views/views.h"

namespace qel {

void RAppWindow::copyWindowToClipboard() {
  const int savedState = session_.runState;
  const QString savedText = statusParts_.messageLabel->text();
  setRunState(kRunLongOperation);
  setStatusText("Copying data to clipboard ...");
  copyToClipboard(session_.collection, views_->model(), session_.viewMode, pointer_.hitWindow, this);
  repaintCanvas();
  setStatusText(savedText);
  setRunState(savedState);
}

}  // namespace qel
