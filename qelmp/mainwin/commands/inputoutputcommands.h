#pragma once
// The commands that bring data in and take it out: the imports, the
// exports of the selected stations and of plot values, printing, picture
// files and the clipboard.
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "qelmp/mainwin/commands/commandgroup.h"
#include "qelmp/mainwin/commands/commandtable.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class CommandUi;
class ProgramSession;
class RCollection;
class RStation;
struct ViewModel;

class InputOutputCommands final : public CommandGroup {
 public:
  // showText: shows a text file to the user (the program's viewer);
  // windowRoutines: the commands of the group the window still runs itself.
  InputOutputCommands(ProgramSession& session, ViewModel& model, CommandUi& ui,
                      std::function<int(const std::string& path)> showText, CommandTable windowRoutines);

  bool handles(MenuCommandId id) const override;
  std::optional<RedrawRequest> run(MenuCommandId id) override;

 private:
  // Export menu: the selected stations as a new collection, as the
  // version-3 and version-4 exchange listings, and as a spreadsheet.
  void exportAsCollection();
  void exportAsQ3x();
  void exportAsQ4x();
  void exportAsSpreadsheet();
  // Asks for the export file starting from file and runs exporter on it.
  void runExport(QString file, const char* caption, const char* filter, const char* extension,
                 int (*exporter)(RCollection&, const std::string&, RStation*));
  // Export > Geostrophic Flows: the station pairs of the section.
  void exportGeostrophicFlows();

  ProgramSession& session_;
  ViewModel& model_;
  CommandUi& ui_;
  std::function<int(const std::string& path)> showText_;
  CommandTable windowRoutines_;
};

}  // namespace qel
