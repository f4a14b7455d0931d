#pragma once
// A command group given as a table: each id names the routine that runs it.
// The command groups hold the commands that the main window still runs with
// its own routines this way.
#include <functional>
#include <initializer_list>
#include <optional>
#include <unordered_map>

#include "qelmp/mainwin/commands/commandgroup.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class CommandTable final : public CommandGroup {
 public:
  using Command = std::function<std::optional<RedrawRequest>(MenuCommandId id)>;

  // The ids run command, each with its own id.
  void add(std::initializer_list<MenuCommandId> ids, const Command& command);
  // The ids first..last run command.
  void addRange(MenuCommandId first, MenuCommandId last, const Command& command);

  bool handles(MenuCommandId id) const override { return commands_.count(id) != 0; }
  std::optional<RedrawRequest> run(MenuCommandId id) override;

 private:
  std::unordered_map<MenuCommandId, Command> commands_;
};

}  // namespace qel
