#pragma once
// A family of menu commands: the dispatcher finds a command's group in the
// menu table, lets the group run it and draws what the group says the
// command changed.
#include <optional>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class CommandGroup {
 public:
  virtual ~CommandGroup() = default;
  virtual bool handles(MenuCommandId id) const = 0;
  // Runs the command of id; what it changed in the views, for the window to
  // draw. None when nothing is to be drawn, or when the command drew what it
  // changed itself before going on.
  virtual std::optional<RedrawRequest> run(MenuCommandId id) = 0;
};

}  // namespace qel
