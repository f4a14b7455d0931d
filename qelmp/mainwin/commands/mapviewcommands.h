#pragma once
// The commands of the station map and the data windows: the view modes,
// ranges, zooms and redraws, the window dialogs, the sections, the layout
// templates and the graphics objects. They draw through the views and
// return what they changed. Picking on the canvas is theirs too.
#include <cstdint>
#include <optional>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/commands/commandgroup.h"
#include "qelmp/mainwin/commands/commandtable.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class CommandUi;
class ObjectTools;
class ProgramSession;
struct ViewModel;
class Views;

class MapViewCommands final : public CommandGroup {
 public:
  // windowRoutines: the commands of the group the window still runs itself.
  MapViewCommands(ProgramSession& session, Views& views, ViewModel& model, CommandUi& ui, CommandTable windowRoutines);

  bool handles(MenuCommandId id) const override;
  std::optional<RedrawRequest> run(MenuCommandId id) override;

  // A click at canvas pixel (x, y) in the window under the pointer: on the
  // map the station drawn nearest becomes current, in a data window the
  // nearest sample of a picked station. With offerChoice (Shift held) the
  // user chooses among stations drawn on that one map pixel.
  void pickAt(int x, int y, bool offerChoice);

 private:
  // The chooser of stations drawn on one map pixel (valid-list positions,
  // in list order): the chosen position, 0 when the user chose none.
  int chooseStation(const std::vector<int32_t>& positions);
  // Redraw, Reset, Undo, Full Domain, Global Map, Define as Full Domain
  // and the view modes.
  std::optional<RedrawRequest> viewCommand(MenuCommandId id);
  // Full Range of the window under the pointer, or of every window.
  std::optional<RedrawRequest> fullRange();
  // The statistics dialog of the window under the pointer.
  void showWindowStatistics();
  std::optional<RedrawRequest> applyLayoutTemplate(MenuCommandId id);
  // The dialogs of the data window under the pointer: Set Ranges, X-, Y-
  // and Z-Variable, Color Mapping, Isopycnals; the display options of
  // window n (0 the map), and the map's display options.
  int pointerDataWindow() const;
  bool isDataWindow(int mode, int n) const;
  std::optional<RedrawRequest> setAxisRanges();
  std::optional<RedrawRequest> selectAxisVariable(MenuCommandId id);
  std::optional<RedrawRequest> colourMapping();
  std::optional<RedrawRequest> displayOptions(int n);
  std::optional<RedrawRequest> isopycnals();
  std::optional<RedrawRequest> mapDisplayOptions();
  template <class Dialog>
  std::optional<RedrawRequest> runWindowDialog();
  // The Define Section menu: a spine clicked on the map, the section's
  // characteristics (false when cancelled), section files loaded and saved.
  void defineSectionSpine();
  bool changeSectionCharacteristics();
  void loadSection();
  void saveSectionAs();
  // Zoom, Zoom Out and Z-Zoom of the window under the pointer.
  std::optional<RedrawRequest> zoom(MenuCommandId id);
  // Define Patch: a polygon clicked in the data window under the pointer
  // written as a patch definition file.
  void definePatch();
  // The graphics objects of the canvas menus, with the tools that place
  // them on the canvas; and the layout view entered, changed and left.
  std::optional<RedrawRequest> objectCommand(MenuCommandId id);
  ObjectTools objectTools();
  void importObjectFile();
  void exportObjectFile();
  void layoutCommand(MenuCommandId id);

  ProgramSession& session_;
  Views& views_;
  ViewModel& model_;
  CommandUi& ui_;
  CommandTable windowRoutines_;
};

}  // namespace qel
