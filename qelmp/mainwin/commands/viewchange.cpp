/*
 * Passes the redraw request through after a change and otherwise pops the undo snapshot, which the
 * caller must therefore have pushed beforehand.
 */
#include "qelmp/mainwin/commands/viewchange.h"

#include <optional>

#include "qelmp/session/programsession.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"

namespace qel {

std::optional<RedrawRequest> viewChange(ProgramSession& session, Views& views, int changed, const RedrawRequest& what) {
  if (changed) return what;
  views.viewUndo().pop(0);
  session.currentStation.changed();
  return std::nullopt;
}

}  // namespace qel
