// The main window's four command groups, built from the session, the views
// and the window's command side; the commands each group does not run
// itself yet go to the window's own routines.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/commands/collectioncommands.h"
#include "qelmp/mainwin/commands/commandgroup.h"
#include "qelmp/mainwin/commands/commandtable.h"
#include "qelmp/mainwin/commands/inputoutputcommands.h"
#include "qelmp/mainwin/commands/mapviewcommands.h"
#include "qelmp/mainwin/commands/windowcommands.h"
#include "qelmp/mainwin/menucommands.h"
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
  // The routine is captured by value, so the command keeps its own copy after drawnBy has
  // returned.
  return [routine](MenuCommandId id) -> std::optional<RedrawRequest> {
    routine(id);
    // An empty result makes runCommand skip drawChange; a routine that leaves its drawing undone
    // would show no change.
    return std::nullopt;
  };
}

}  // namespace

// Fills one table per group, then builds the groups around them. runCommand looks only in the
// group that commandGroupOf names for an id, so an entry put in another group's table is not
// reached. views_ must exist by now, since its model is taken below; helpBrowser_ is read only
// when its command runs. While a routine runs from the menu, menuState_.selectedId still holds the
// chosen id.
void RAppWindow::installCommandGroups() {
  CommandTable window;
  window.add({cmd::NewCollection}, drawnBy([this](MenuCommandId) { newAppFile(); }));
  window.add({cmd::OpenCollection}, drawnBy([this](MenuCommandId) { openAppFile(0); }));
  window.add({cmd::OpenNetCdfFile}, drawnBy([this](MenuCommandId) { openAppFile(1); }));
  window.add({cmd::OpenRemoteFile}, drawnBy([this](MenuCommandId) { openAppFileNCDODS(); }));
  window.add({cmd::CloseCollection}, drawnBy([this](MenuCommandId) { closeAppFile(false); }));
  // A recent file opens its file without asking.
  window.addRange(cmd::RecentFile, cmd::RecentFile + 7, drawnBy([this](MenuCommandId) { openAppFile(0); }));
  // The empty routine keeps the id handled: an id its group does not handle ends in the "not yet
  // implemented" message.
  window.add({cmd::Exit}, drawnBy([](MenuCommandId) {}));  // Exit closes every window without the dispatcher
  window.add({cmd::ExecuteBatchFile}, drawnBy([this](MenuCommandId) { chooseCommandFile(); }));
  window.add({cmd::HelpTopics}, drawnBy([this](MenuCommandId) { helpBrowser_->showHelpTopic(""); }));

  CommandTable collection;
  collection.add({cmd::GeneralSettings}, drawnBy([this](MenuCommandId) { generalSettings(); }));
  collection.add({cmd::SaveConfigurationAs}, drawnBy([this](MenuCommandId) { saveConfigurationAs(); }));
  collection.add({cmd::LoadConfiguration}, drawnBy([this](MenuCommandId) { loadConfigurationCommand(); }));
  // Four ids share one routine, which therefore gets the id to tell them apart.
  collection.add({cmd::TemporalDistributionPlot, cmd::FindRedundantStations, cmd::DataRetrieval, cmd::FindOutliers},
                 drawnBy([this](MenuCommandId id) { runUtilityTool(id); }));

  CommandTable inputOutput;
  inputOutput.add({cmd::Print}, drawnBy([this](MenuCommandId) { printScreen(); }));
  inputOutput.add({cmd::SaveAs}, drawnBy([this](MenuCommandId) { saveScreenAs(); }));
  // The range goes by the numeric order of the ids: an id placed between these two is sent to
  // importData as well.
  inputOutput.addRange(cmd::ImportWoa94File, cmd::ImportWoceProfilingFloatList,
                       drawnBy([this](MenuCommandId id) { importData(id); }));
  // This command and the next run the same routine with the two flags swapped: (0, 1) exports the
  // plot values, (1, 0) defines the reference.
  inputOutput.add({cmd::ExportPlotValues}, drawnBy([this](MenuCommandId) { expOA(0, 1); }));
  inputOutput.add({cmd::DefineAsReference}, drawnBy([this](MenuCommandId) { expOA(1, 0); }));
  inputOutput.add({cmd::ClipboardCopy}, drawnBy([this](MenuCommandId) { copyWindowToClipboard(); }));

  CommandTable mapAndView;
  mapAndView.add({cmd::SelectStationByName}, drawnBy([this](MenuCommandId) { selectStationByName(); }));
  mapAndView.add({cmd::SelectStationByNumber}, drawnBy([this](MenuCommandId) { selectStationByNumber(); }));
  mapAndView.add({cmd::EditSelectionCriteria}, drawnBy([this](MenuCommandId) { selectionCriteriaCommand(); }));
  mapAndView.add({cmd::GazetteerChoice}, drawnBy([this](MenuCommandId) { gazetteerCommand(); }));

  // Made before the groups, because each of them is handed this object by reference below.
  commandUi_ = std::make_unique<WindowCommandUi>(*this, session_, [this](bool force) { return closeAppFile(force); });
  CommandUi& ui = *commandUi_;
  ViewModel& model = views_->model();
  // The return type is spelled out so that the slot itself comes back and can be assigned; plain
  // auto would try to copy the unique_ptr. The index is the key's value, as in runsCommand and
  // runCommand.
  auto slot = [this](CommandGroupKey key) -> std::unique_ptr<CommandGroup>& {
    return commandGroups_[static_cast<size_t>(key)];
  };
  const auto showText = [](const std::string& path) { return showTextFile(path); };
  auto mapView = std::make_unique<MapViewCommands>(session_, *views_, model, ui, std::move(mapAndView));
  // Taken before the move, which leaves mapView null. The pointer does not own the group and holds
  // only as long as the slot keeps it.
  mapViewCommands_ = mapView.get();
  slot(CommandGroupKey::MapAndView) = std::move(mapView);
  slot(CommandGroupKey::Window) = std::make_unique<WindowCommands>(session_, ui, std::move(window));
  slot(CommandGroupKey::Collection) =
      std::make_unique<CollectionCommands>(session_, *views_, model, ui, showText, std::move(collection));
  // Each table is given away with std::move, so new entries belong above, before their group is
  // built.
  slot(CommandGroupKey::InputOutput) =
      std::make_unique<InputOutputCommands>(session_, model, ui, showText, std::move(inputOutput));
}

}  // namespace qel
