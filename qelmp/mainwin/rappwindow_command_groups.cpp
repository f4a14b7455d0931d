// The main window's command groups: the dispatcher runs each menu command
// through the group that handles its id.
#include <memory>
#include <utility>

#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/commands/collectionfilecommands.h"
#include "qelmp/mainwin/commands/commandtable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/views.h"

namespace qel {

void RAppWindow::installCommandGroups() {
  commandGroups_.push_back(std::make_unique<CollectionFileCommands>(session_, showTextFile));

  auto file = std::make_unique<CommandTable>();
  file->add({40001}, [this](MenuCommandId) { newAppFile(); });
  file->add({40002}, [this](MenuCommandId) { openAppFile(0); });
  file->add({40003}, [this](MenuCommandId) { openAppFile(1); });
  file->add({40004}, [this](MenuCommandId) { openAppFileNCDODS(); });
  file->add({40005}, [this](MenuCommandId) { closeAppFile(false); });
  file->add({40006}, [this](MenuCommandId) { printScreen(); });
  file->add({40007}, [this](MenuCommandId) { saveScreenAs(); });
  // A recent file opens its file without asking.
  file->addRange(kCmdRecentFile0, kCmdRecentFile0 + 7, [this](MenuCommandId) { openAppFile(0); });
  file->add({kCmdExit}, [](MenuCommandId) {});  // Exit closes every window without the dispatcher
  commandGroups_.push_back(std::move(file));

  auto collection = std::make_unique<CommandTable>();
  collection->add({40101}, [this](MenuCommandId) { copyCollectionAs(); });
  collection->add({40102}, [this](MenuCommandId) { renameCollectionAs(); });
  collection->add({40103}, [this](MenuCommandId) { deleteCollectionFiles(); });
  collection->add({40104}, [this](MenuCommandId) { sortAndCondense(); });
  collection->add({40105}, [this](MenuCommandId) { addDeleteVariables(); });
  collection->add({40106, 40107, 40108}, [this](MenuCommandId id) { deleteStations(id); });
  collection->add({40929}, [this](MenuCommandId) { selectStationByName(); });
  collection->add({40930}, [this](MenuCommandId) { selectStationByNumber(); });
  collection->add({40969}, [this](MenuCommandId) { editStationHeader(); });
  collection->add({40970}, [this](MenuCommandId) { editStationData(); });
  commandGroups_.push_back(std::move(collection));

  auto configuration = std::make_unique<CommandTable>();
  configuration->add({40202}, [this](MenuCommandId) { defineDerivedVariables(); });
  configuration->add({40203}, [this](MenuCommandId) { editIsoSurfaceVariables(); });
  configuration->add({40205}, [this](MenuCommandId) { editVariableSettings(); });
  configuration->add({40207}, [this](MenuCommandId) { generalSettings(); });
  configuration->add({40208}, [this](MenuCommandId) { saveConfigurationAs(); });
  configuration->add({40209}, [this](MenuCommandId) { loadConfigurationCommand(); });
  commandGroups_.push_back(std::move(configuration));

  auto inputOutput = std::make_unique<CommandTable>();
  inputOutput->addRange(40305, 40335, [this](MenuCommandId id) { importData(id); });
  inputOutput->add({40401}, [this](MenuCommandId) { expQEL30List(); });
  inputOutput->add({40402}, [this](MenuCommandId) { expQEL4xList(); });
  inputOutput->add({40403}, [this](MenuCommandId) { expSpreadSheet(); });
  inputOutput->add({40404}, [this](MenuCommandId) { expCollection(); });
  inputOutput->add({40405}, [this](MenuCommandId) { expOA(0, 1); });
  inputOutput->add({40508}, [this](MenuCommandId) { expGeostrophicFlows(); });
  inputOutput->add({40509}, [this](MenuCommandId) { expOA(1, 0); });
  commandGroups_.push_back(std::move(inputOutput));

  auto utilities = std::make_unique<CommandTable>();
  utilities->add({40502, 40503, 40504, 40510}, [this](MenuCommandId id) { runUtilityTool(id); });
  utilities->add({40505}, [this](MenuCommandId) { addLogComment(); });
  utilities->add({40512}, [this](MenuCommandId) { chooseCommandFile(); });
  utilities->add({40997}, [this](MenuCommandId) { invokeMacroEditor(); });
  utilities->add({40998}, [this](MenuCommandId) { invokePaletteEditor(); });
  utilities->add({40601}, [this](MenuCommandId) { helpBrowser_->showHelpTopic(""); });
  utilities->add({40602}, [this](MenuCommandId) { showReference(); });
  utilities->add({40603}, [this](MenuCommandId) { showVersion(); });
  commandGroups_.push_back(std::move(utilities));

  auto mapAndView = std::make_unique<CommandTable>();
  mapAndView->add({40918}, [this](MenuCommandId) { fullRangeCommand(); });
  mapAndView->add({40916, 40937, 40919}, [this](MenuCommandId id) { zoomCommand(id); });
  mapAndView->add({40201}, [this](MenuCommandId) { selectionCriteriaCommand(); });
  mapAndView->add({40980}, [this](MenuCommandId) { definePatchCommand(); });
  mapAndView->add({40994}, [this](MenuCommandId) { showWindowStatistics(); });
  mapAndView->add({40962}, [this](MenuCommandId) { copyWindowToClipboard(); });
  mapAndView->add({40250}, [this](MenuCommandId) { mapDisplayOptionsCommand(); });
  mapAndView->add({40995}, [this](MenuCommandId) { gazetteerCommand(); });
  mapAndView->add({40917}, [this](MenuCommandId) { setAxisRangesCommand(); });
  mapAndView->add({40921, 40944, 40945}, [this](MenuCommandId id) { selectAxisVariableCommand(id); });
  mapAndView->add({40959}, [this](MenuCommandId) { colourMappingCommand(); });
  mapAndView->add({40960}, [this](MenuCommandId) { displayOptionsCommand(pointer_.hitWindow); });
  mapAndView->addRange(kCmdWindowProperties + 1, kCmdWindowProperties + 20,
                       [this](MenuCommandId id) { displayOptionsCommand(id - kCmdWindowProperties); });
  mapAndView->add({40986}, [this](MenuCommandId) { isopycnalsCommand(); });
  mapAndView->add({40940, 40999, 40981, 40936, 40961, 40932}, [this](MenuCommandId id) { runViewCommand(id); });
  mapAndView->addRange(40700, 40704, [this](MenuCommandId id) { runViewCommand(id); });
  commandGroups_.push_back(std::move(mapAndView));

  auto sections = std::make_unique<CommandTable>();
  sections->add({40851}, [this](MenuCommandId) { defineSectionSpine(); });
  sections->add({40852}, [this](MenuCommandId) { changeSectionCharacteristics(); });
  sections->add({40853}, [this](MenuCommandId) { loadSectionCommand(); });
  sections->add({40854}, [this](MenuCommandId) { saveSectionAsCommand(); });
  sections->add({40855}, [this](MenuCommandId) { views_->sections().undefine(); });
  commandGroups_.push_back(std::move(sections));

  auto layout = std::make_unique<CommandTable>();
  layout->addRange(40220, 40233, [this](MenuCommandId id) { applyLayoutTemplateCommand(id); });
  layout->add({40801, 40802, 40803, 40804, 40805, 40806, 40807, 40809, 40811, 40821, 40822, 40823, 40824},
              [this](MenuCommandId id) { runObjectCommand(id); });
  layout->add({40204, 40922, 40923, 40924, 40946, 40947}, [this](MenuCommandId id) { runLayoutCommand(id); });
  commandGroups_.push_back(std::move(layout));
}

}  // namespace qel
