// The page follows the window: whenever the window's size leaves the canvas
// another view, the canvas and its page are sized for that view again and
// everything is drawn at the new scale. A user dragging the window's edge
// sends many sizes; the canvas is fitted once they have settled, and not
// while a command, a tool, a long operation or an open menu runs.
#include <QApplication>

#include "platform/nested_events.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/canvaslayout.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/windowcommandui.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

bool RAppWindow::fitCanvasToView() {
  const CanvasLayout fitted = canvasLayoutFor(screen_, size());
  if (fitted.canvasWidth == layout_.canvasWidth && fitted.canvasHeight == layout_.canvasHeight) return false;
  layout_ = fitted;
  applyCanvasLayout();
  return true;
}

void RAppWindow::refitCanvas() {
  const int state = session_.runStatus.runState();
  const bool steady = state == kRunNoCollection || state == kRunIdle || state == kRunLayoutView;
  if (!steady || mCGS.idle == 0 || menuState_.contextMenuActive || platform::insideNestedEvents() ||
      QApplication::activePopupWidget()) {
    canvasFit_.start();
    return;
  }
  if (!fitCanvasToView()) return;
  closePopupWindow();
  if (!session_.collection.isOpen) {
    showLogo();
    return;
  }
  // Every pixel position changed: the map's station list with them.
  commandUi_->drawChange({.map = true, .keepCurrentStation = true});
}

}  // namespace qel
