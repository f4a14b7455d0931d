// The main window's four command groups, built from the session, the views
// and the window's command side; the commands each group does not run
// itself yet go to the window's own routines.
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/commands/collectioncommands.h"
#include "qelmp/mainwin/commands/commandgroup.h"
#include "qelmp/mainwin/commands/commandtable.h"
#include "qelmp/mainwin/commands/inputoutputcommands.h"
#include "qelmp/mainwin/commands/mapviewcommands.h"
#include "qelmp/mainwin/commands/windowcommands.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/windowcommandui.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/views.h"

namespace qel {
namespace {

// A window routine that draws what it changes itself.
template <typename Routine>
CommandTable::Command drawnBy(Routine routine) {
  return [routine](MenuCommandId id) -> std::optional<RedrawRequest> {
    routine(id);
    return std::nullopt;
  };
}

}  // namespace

void RAppWindow::installCommandGroups() {
  CommandTable window;
  window.add({40001}, drawnBy([this](MenuCommandId) { newAppFile(); }));
  window.add({40002}, drawnBy([this](MenuCommandId) { openAppFile(0); }));
  window.add({40003}, drawnBy([this](MenuCommandId) { openAppFile(1); }));
  window.add({40004}, drawnBy([this](MenuCommandId) { openAppFileNCDODS(); }));
  window.add({40005}, drawnBy([this](MenuCommandId) { closeAppFile(false); }));
  // A recent file opens its file without asking.
  window.addRange(kCmdRecentFile0, kCmdRecentFile0 + 7, drawnBy([this](MenuCommandId) { openAppFile(0); }));
  window.add({kCmdExit}, drawnBy([](MenuCommandId) {}));  // Exit closes every window without the dispatcher
  window.add({40512}, drawnBy([this](MenuCommandId) { chooseCommandFile(); }));
  window.add({40601}, drawnBy([this](MenuCommandId) { helpBrowser_->showHelpTopic(""); }));

  CommandTable collection;
  collection.add({40207}, drawnBy([this](MenuCommandId) { generalSettings(); }));
  collection.add({40208}, drawnBy([this](MenuCommandId) { saveConfigurationAs(); }));
  collection.add({40209}, drawnBy([this](MenuCommandId) { loadConfigurationCommand(); }));
  collection.add({40502, 40503, 40504, 40510}, drawnBy([this](MenuCommandId id) { runUtilityTool(id); }));

  CommandTable inputOutput;
  inputOutput.add({40006}, drawnBy([this](MenuCommandId) { printScreen(); }));
  inputOutput.add({40007}, drawnBy([this](MenuCommandId) { saveScreenAs(); }));
  inputOutput.addRange(40305, 40335, drawnBy([this](MenuCommandId id) { importData(id); }));
  inputOutput.add({40405}, drawnBy([this](MenuCommandId) { expOA(0, 1); }));
  inputOutput.add({40509}, drawnBy([this](MenuCommandId) { expOA(1, 0); }));
  inputOutput.add({40962}, drawnBy([this](MenuCommandId) { copyWindowToClipboard(); }));

  CommandTable mapAndView;
  mapAndView.add({40929}, drawnBy([this](MenuCommandId) { selectStationByName(); }));
  mapAndView.add({40930}, drawnBy([this](MenuCommandId) { selectStationByNumber(); }));
  mapAndView.add({40201}, drawnBy([this](MenuCommandId) { selectionCriteriaCommand(); }));
  mapAndView.add({40995}, drawnBy([this](MenuCommandId) { gazetteerCommand(); }));

  commandUi_ = std::make_unique<WindowCommandUi>(*this, session_, [this](bool force) { return closeAppFile(force); });
  CommandUi& ui = *commandUi_;
  ViewModel& model = viewModel();
  auto slot = [this](CommandGroupKey key) -> std::unique_ptr<CommandGroup>& {
    return commandGroups_[static_cast<size_t>(key)];
  };
  slot(CommandGroupKey::MapAndView) = std::make_unique<MapViewCommands>(session_, *views_, model, ui, std::move(mapAndView));
  slot(CommandGroupKey::Window) = std::make_unique<WindowCommands>(session_, ui, std::move(window));
  slot(CommandGroupKey::Collection) =
      std::make_unique<CollectionCommands>(session_, *views_, model, ui, showTextFile, std::move(collection));
  slot(CommandGroupKey::InputOutput) =
      std::make_unique<InputOutputCommands>(session_, model, ui, showTextFile, std::move(inputOutput));
}

}  // namespace qel
