#pragma once
// The commands of the program rather than of the collection shown: the
// collection opened and closed, batch command files, the macro and palette
// editors, help and the version box.
#include <optional>

#include "qelmp/mainwin/commands/commandgroup.h"
#include "qelmp/mainwin/commands/commandtable.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class CommandUi;
class ProgramSession;

class WindowCommands final : public CommandGroup {
 public:
  // windowRoutines: the commands of the group the window still runs itself.
  WindowCommands(ProgramSession& session, CommandUi& ui, CommandTable windowRoutines);

  bool handles(MenuCommandId id) const override;
  std::optional<RedrawRequest> run(MenuCommandId id) override;

 private:
  void invokeMacroEditor();
  void invokePaletteEditor();
  void showReference();
  void showVersion();

  ProgramSession& session_;
  CommandUi& ui_;
  CommandTable windowRoutines_;
};

}  // namespace qel
