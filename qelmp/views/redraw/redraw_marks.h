#pragma once
// The redraw flags of the view model set from a redraw request: the one
// place where what a command changed becomes a flag, for the replot driver
// and the painters (an axis ranged while its window is drawn). The passes
// that draw the map or a window clear its flag; commands only hand their
// requests to the views.
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

struct ViewModel;

// Marks the map, the one window of viewMode and the marked windows of any
// view mode the request names; nothing is cleared.
void markForRedraw(ViewModel& model, const RedrawRequest& request, int viewMode);

// The windows of view mode 0..3 that show variable v on an axis.
WindowMarks windowsShowing(const ViewModel& model, int mode, int v);

}  // namespace qel
