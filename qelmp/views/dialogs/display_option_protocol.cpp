/*
 * Applies a dialog's values to one window or a whole view mode, marking for redraw only windows
 * whose visit reports a change.
 */
#include "qelmp/views/dialogs/display_option_protocol.h"

#include <cstdio>

#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

int storeTextIfDiffers(char* field, size_t size, const std::string& text) {
  if (text == field) return 0;
  std::snprintf(field, size, "%s", text.c_str());
  return 1;
}

int updateTargetWindows(ViewModel& model, int mode, int index, bool all, RedrawRequest& changedWindows,
                        const std::function<int(WindowSettings&, int n)>& visit) {
  // index counts from 0, windows from 1: index 2 alone gives 3..3, all with a count of 4 gives
  // 1..4, and a count of 0 visits nothing.
  const int first = all ? 1 : index + 1;
  const int last = all ? model.windowCounts[mode] : index + 1;
  int changed = 0;
  for (int n = first; n <= last; ++n) {
    WindowSettings& w = model.window(mode, n);
    if (visit(w, n) == 0) continue;
    changedWindows.windows.mark(mode, n);
    ++changed;
  }
  return changed;
}

}  // namespace qel
