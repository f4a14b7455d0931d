// Clipboard Copy: the points of the window under the pointer, or the
// station list of the map, as text on the clipboard.

#include <string>

#include "qelmp/collection/current_station.h"
#include "qelmp/common/run_status.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/plotvalues/clipboard_copy.h"
#include "qelmp/views/views.h"

namespace qel {

// The run state stays: nothing is drawn meanwhile, and the windows keep the
// current station while the identifier is asked and the copy is told.
void RAppWindow::copyWindowToClipboard() {
  const std::string savedText = session_.runStatus.statusText();
  session_.runStatus.setStatusText("Copying data to clipboard ...");
  copyToClipboard(session_.collection, session_.currentStation.picked(), views_->model(), session_.runStatus.viewMode(),
                  pointer_.hitWindow, this);
  repaintCanvas();
  session_.runStatus.setStatusText(savedText);
}

}  // namespace qel
