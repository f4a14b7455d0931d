// The commands of the main window that work with the interactive tools of
// the canvas: the zoom commands of a window.
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/views.h"

namespace qel {

void RAppWindow::zoomCommand(MenuCommandId id) {
  views_->pushViewUndo();
  int changed = 0;
  switch (id) {
    case 40916: changed = views_->zoomIntoWindow(hitWindow, 1); break;
    case 40937: changed = views_->zoomOutWindow(hitWindow); break;
    default: changed = views_->zZoomWindow(hitWindow); break;
  }
  finishViewCommand(changed, 0, 1);
}

}  // namespace qel
