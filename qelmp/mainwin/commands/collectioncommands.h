#pragma once
// The commands on the open collection: copied, renamed and deleted, its
// stations deleted, sorted and edited, its variables and derived variables
// defined, a comment logged, its companion files written and shown, and
// its configuration.
#include <functional>
#include <optional>
#include <string>

#include "qelmp/mainwin/commands/collectionfilecommands.h"
#include "qelmp/mainwin/commands/commandgroup.h"
#include "qelmp/mainwin/commands/commandtable.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class CommandUi;
class ProgramSession;
struct ViewModel;
class Views;

class CollectionCommands final : public CommandGroup {
 public:
  // showText: shows a text file to the user (the program's viewer);
  // windowRoutines: the commands of the group the window still runs itself.
  CollectionCommands(ProgramSession& session, Views& views, ViewModel& model, CommandUi& ui,
                     std::function<int(const std::string& path)> showText, CommandTable windowRoutines);

  bool handles(MenuCommandId id) const override;
  std::optional<RedrawRequest> run(MenuCommandId id) override;

 private:
  void copyCollectionAs();
  void renameCollectionAs();
  void deleteCollectionFiles();
  std::optional<RedrawRequest> deleteStations(MenuCommandId id);
  // Sort and Condense, and the views brought to the stations' new numbers.
  std::optional<RedrawRequest> sortAndCondense();
  void addLogComment();
  // The dialogs on the current station, the variables and the derived and
  // iso-surface variables.
  std::optional<RedrawRequest> editStationHeader();
  std::optional<RedrawRequest> editStationData();
  std::optional<RedrawRequest> editIsoSurfaceVariables();
  std::optional<RedrawRequest> editVariableSettings();
  int stripFieldVariable() const;
  // Add/Delete Variables: the variable list edited, then every station rewritten for it.
  std::optional<RedrawRequest> addDeleteVariables();
  std::optional<RedrawRequest> defineDerivedVariables();
  // After a full map pass: station number becomes current again when the
  // selection holds it (the pass makes the first station current).
  void makeStationCurrent(int number);

  ProgramSession& session_;
  Views& views_;
  ViewModel& model_;
  CommandUi& ui_;
  CollectionFileCommands files_;
  CommandTable windowRoutines_;
};

}  // namespace qel
