#pragma once
// The end of a command that may have changed the view: what to draw when
// it did; when it did not, the view snapshot the command took is taken back
// and the current station shown again, and nothing is drawn.
#include <optional>

#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class ProgramSession;
class Views;

std::optional<RedrawRequest> viewChange(ProgramSession& session, Views& views, int changed, const RedrawRequest& what);

}  // namespace qel
