#pragma once
// The commands on the open collection's companion files: the inventory
// table written anew, the log, inventory and information files shown, and
// the variable ids reset. They need the session only, no window.
#include <functional>
#include <optional>
#include <string>

#include "qelmp/mainwin/commands/commandgroup.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class ProgramSession;

class CollectionFileCommands final : public CommandGroup {
 public:
  // showText: shows a text file to the user (the program's viewer).
  CollectionFileCommands(ProgramSession& session, std::function<int(const std::string& path)> showText);

  bool handles(MenuCommandId id) const override;
  std::optional<RedrawRequest> run(MenuCommandId id) override;

 private:
  // Tells where the table went, or that it could not be written there (a
  // write-protected collection keeps the table it had).
  void writeInventoryTable();

  ProgramSession& session_;
  std::function<int(const std::string& path)> showText_;
};

}  // namespace qel
